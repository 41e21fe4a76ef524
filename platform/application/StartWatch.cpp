#include "application/StartWatch.h"

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// The memory line of the live watch, for the abort handler.
const std::string* abortLine = nullptr;
// How a library ends where an allocation failed: GLib's fatal errors trap, its recursive ones
// abort, and Qt's xcb plugin faults on the null it got.
constexpr int endingSignals[] = {SIGTRAP, SIGABRT, SIGSEGV};
struct sigaction signalsBefore[std::size(endingSignals)]{};
// The memory line while a lost connection ends the start; read on whichever thread Qt reports.
std::atomic<const std::string*> connectionLine = nullptr;
QtMessageHandler messagesBefore = nullptr;

// Writes line without taking memory, and ends the program.
[[noreturn]] void EndWithLine(const std::string& line) {
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    written = write(STDERR_FILENO, "\n", 1);
    _exit(EXIT_FAILURE);
}

// A library that ends so ends the start with the memory line instead, when memory is what ran
// out.
void OnAbort(int signal) {
    if (abortLine != nullptr && AddressSpaceShort())
        EndWithLine(*abortLine);
    for (std::size_t i = 0; i < std::size(endingSignals); ++i)
        if (endingSignals[i] == signal)
            sigaction(signal, &signalsBefore[i], nullptr);
    std::raise(signal);
}

// Qt would exit after its line, which asks whether the X server died.
void EndOnConnectionLost(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string* line = connectionLine.load();
    if (line != nullptr && SaysConnectionLostForMemory(text))
        EndWithLine(*line);
    messagesBefore(type, context, text);
}

void GiveUp(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // _Exit: the main thread is stuck inside Qt, whose objects no destructor may touch.
    std::_Exit(EXIT_FAILURE);
}

void EndConnectionWatch() {
    if (connectionLine.exchange(nullptr) != nullptr)
        qInstallMessageHandler(messagesBefore);
}

// Ends the watch on the connection once the window it filters has been exposed.
class ExposureFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            EndConnectionWatch();
        }
        return false;
    }
};

} // namespace

StartWatch::StartWatch(const StartContext& start)
    : memoryLine_(StartHangLine(start, true, limitSeconds).toStdString()),
      hangLine_(StartHangLine(start, false, limitSeconds).toStdString()) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Far less than the default 8 MiB, so the watch starts where the start itself would not.
    pthread_attr_setstacksize(&attributes, 256 << 10);
    const int failed = pthread_create(&thread_, &attributes, &StartWatch::Watch, this);
    pthread_attr_destroy(&attributes);
    if (failed != 0)
        GiveUp(memoryLine_);
    abortLine = &memoryLine_;
    struct sigaction onAbort {};
    onAbort.sa_handler = OnAbort;
    for (std::size_t i = 0; i < std::size(endingSignals); ++i)
        sigaction(endingSignals[i], &onAbort, &signalsBefore[i]);
    connectionLine = &memoryLine_;
    messagesBefore = qInstallMessageHandler(EndOnConnectionLost);
}

StartWatch::~StartWatch() {
    EndHangWatch();
    EndConnectionWatch();
}

void StartWatch::EventLoopRuns(QWindow* mainWindow) {
    EndHangWatch();
    if (mainWindow->isExposed()) {
        EndConnectionWatch();
        return;
    }
    exposureFilter_ = std::make_unique<ExposureFilter>();
    mainWindow->installEventFilter(exposureFilter_.get());
}

void StartWatch::EndHangWatch() {
    if (joined_)
        return;
    for (std::size_t i = 0; i < std::size(endingSignals); ++i)
        sigaction(endingSignals[i], &signalsBefore[i], nullptr);
    abortLine = nullptr;
    {
        const std::lock_guard guard(lock_);
        done_ = true;
    }
    finished_.notify_one();
    pthread_join(thread_, nullptr);
    joined_ = true;
}

void* StartWatch::Watch(void* self) {
    auto& watch = *static_cast<StartWatch*>(self);
    std::unique_lock guard(watch.lock_);
    if (!watch.finished_.wait_for(guard, std::chrono::seconds(limitSeconds),
                                  [&watch] { return watch.done_; }))
        GiveUp(AddressSpaceShort() ? watch.memoryLine_ : watch.hangLine_);
    return nullptr;
}
