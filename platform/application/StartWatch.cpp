#include "application/StartWatch.h"

#include "application/XConnection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iterator>
#include <new>
#include <utility>

namespace {

// The memory line of the live watch, for the abort handler.
const std::string* abortLine = nullptr;
// How a library ends where an allocation failed: GLib's fatal errors trap, its recursive ones
// abort, and Qt's xcb plugin faults on the null it got.
constexpr int endingSignals[] = {SIGTRAP, SIGABRT, SIGSEGV};
struct sigaction signalsBefore[std::size(endingSignals)]{};
// The memory line until the main window is painted; read on whichever thread reports.
std::atomic<const std::string*> startLine = nullptr;
QtMessageHandler messagesBefore = nullptr;
std::terminate_handler terminateBefore = nullptr;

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
    const std::string* line = startLine.load();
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

// An exception no thread caught.
void OnTerminate() {
    StartWatch::EndIfOutOfMemory();
    terminateBefore();
}

void EndStart() {
    if (startLine.exchange(nullptr) == nullptr)
        return;
    for (std::size_t i = 0; i < std::size(endingSignals); ++i)
        sigaction(endingSignals[i], &signalsBefore[i], nullptr);
    abortLine = nullptr;
    qInstallMessageHandler(messagesBefore);
    std::set_terminate(terminateBefore);
}

// Ends the start once the main window has been painted, unless that broke the connection to
// the X server for want of memory: the first paint takes the largest allocations of the start.
void EndStartOncePainted() {
    const std::string* line = startLine.load();
    if (line == nullptr)
        return;
    xcb_connection_t* connection = XConnection();
    if (connection != nullptr &&
        xcb_connection_has_error(connection) == XCB_CONN_CLOSED_MEM_INSUFFICIENT)
        EndWithLine(*line);
    EndStart();
}

// Ends the start once the window it filters has been exposed, and so painted.
class ExposureFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Handling the expose paints the window.
            QTimer::singleShot(0, &EndStartOncePainted);
        }
        return false;
    }
};

// Calls onExposed once any window of the program has been exposed.
class AnyWindowExposure : public QObject {
public:
    explicit AnyWindowExposure(std::function<void()> onExposed)
        : onExposed_(std::move(onExposed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed() && onExposed_) {
            QCoreApplication::instance()->removeEventFilter(this);
            std::exchange(onExposed_, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> onExposed_;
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
    startLine = &memoryLine_;
    messagesBefore = qInstallMessageHandler(EndOnConnectionLost);
    terminateBefore = std::set_terminate(OnTerminate);
}

StartWatch::~StartWatch() {
    EndHangWatch();
    EndStart();
}

void StartWatch::EventLoopRuns(QWindow* mainWindow) {
    EndHangWatch();
    if (mainWindow->isExposed()) {
        EndStartOncePainted();
        return;
    }
    exposureFilter_ = std::make_unique<ExposureFilter>();
    mainWindow->installEventFilter(exposureFilter_.get());
}

void StartWatch::WatchUntilAWindowIsExposed() {
    if (joined_ || boxExposureFilter_)
        return;
    boxExposureFilter_ = std::make_unique<AnyWindowExposure>([this] { EndHangWatch(); });
    QCoreApplication::instance()->installEventFilter(boxExposureFilter_.get());
}

void StartWatch::EndIfOutOfMemory() noexcept {
    const std::string* line = startLine.load();
    const std::exception_ptr current = std::current_exception();
    if (line == nullptr || !current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        EndWithLine(*line);
    } catch (...) {
    }
}

void StartWatch::EndHangWatch() {
    if (joined_)
        return;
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
