#include "application/StartFailure.h"

#include <QRegularExpression>
#include <QStringList>

#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

struct HeldMessage {
    HeldQtMessage message;
    QByteArray file;
    int line;
    QByteArray function;
};

// The report's state while it lives; Qt's handler is a plain function, which other threads may
// call too.
std::mutex heldLock;
QtMessageHandler passOn = nullptr;
QList<HeldMessage> held;
StartContext reportedStart;

QList<HeldQtMessage> HeldTexts() {
    QList<HeldQtMessage> texts;
    for (const HeldMessage& m : held)
        texts.append(m.message);
    return texts;
}

void PassOn(const HeldMessage& m) {
    const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                     m.message.category.constData());
    passOn(m.message.type, context, m.message.text);
}

// The value of option name (given as -name or --name) among argv, or null.
const char* OptionValue(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        const char* option = argv[i];
        if (std::strncmp(option, "--", 2) == 0)
            ++option;
        if (option[0] == '-' && std::strcmp(option + 1, name) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

QString MemoryLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return {};
    return QStringLiteral("address space limited to %1 MiB").arg(limit.rlim_cur >> 20);
}

// Qt goes on without a thread it could not start, such as the xcb plugin's reader of the
// display's events, and would then wait for good: that ends the start as a fatal message does.
bool EndsTheStart(QtMsgType type, const QString& text) {
    return type == QtFatalMsg ||
           text.startsWith(QLatin1String("QThread::start: Thread creation")) ||
           SaysConnectionLostForMemory(text);
}

void HoldOrReport(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldLock);
    if (!EndsTheStart(type, text)) {
        held.append({{type, QByteArray(context.category), text},
                     QByteArray(context.file),
                     context.line,
                     QByteArray(context.function)});
        return;
    }
    const StartFailureCause cause = SaysConnectionLostForMemory(text)
                                        ? StartFailureCause::Memory
                                        : FailureCause(HeldTexts(), AddressSpaceShort());
    for (const HeldMessage& m : held) {
        if (cause == StartFailureCause::Platform ||
            !m.message.text.contains("even though it was found"))
            PassOn(m);
    }
    const QString line = StartFailureLine(reportedStart, cause, text);
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
    // _Exit, as exit()'s destructors would meet a half-made QApplication, and nothing else
    // exists yet.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

StartContext StartContextOf(const char* program, int argc, char** argv) {
    StartContext start{QString::fromLocal8Bit(program), {}, {}, MemoryLimit()};
    // Qt's xcb plugin takes -display over DISPLAY.
    if (const char* display = OptionValue(argc, argv, "display"))
        start.displayTried = "-display " + QString::fromLocal8Bit(display);
    else if (const char* display = std::getenv("DISPLAY"))
        start.displayTried = "DISPLAY=" + QString::fromLocal8Bit(display);
    else
        start.displayTried = QStringLiteral("DISPLAY is not set");
    const char* platform = OptionValue(argc, argv, "platform");
    start.platform = platform != nullptr ? QString::fromLocal8Bit(platform)
                                         : qEnvironmentVariable("QT_QPA_PLATFORM");
    return start;
}

bool AddressSpaceShort() {
    // A new thread takes an 8 MiB stack and its heap arena reserves 64 MiB.
    constexpr std::size_t needed = std::size_t{72} << 20;
    void* probe =
        mmap(nullptr, needed, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return true;
    munmap(probe, needed);
    return false;
}

bool SaysConnectionLostForMemory(const QString& text) {
    // Qt 6 words it "The X11 connection broke: Out of memory (code 3)" where it finds the
    // connection closed, and "The X11 connection broke (error 3). Did the X11 server die?" where
    // its event loop does.
    return text.startsWith(QLatin1String("The X11 connection broke")) &&
           (text.contains(QLatin1String("(code 3)")) || text.contains(QLatin1String("(error 3)")));
}

StartFailureCause FailureCause(const QList<HeldQtMessage>& messages, bool addressSpaceShort) {
    if (addressSpaceShort)
        return StartFailureCause::Memory;
    for (const HeldQtMessage& m : messages) {
        if (m.category == "qt.qpa.xcb" && m.text.startsWith("could not connect to display"))
            return StartFailureCause::Display;
    }
    return StartFailureCause::Platform;
}

namespace {

QString MemoryLine(const StartContext& start) {
    const QString line = start.program + ": not enough memory to start";
    return start.memoryLimit.isEmpty() ? line : line + " (" + start.memoryLimit + ")";
}

QString PluginNamed(const StartContext& start) {
    return start.platform.isEmpty() ? QStringLiteral("the Qt platform plugin")
                                    : "the Qt platform plugin \"" + start.platform + "\"";
}

} // namespace

QString StartFailureLine(const StartContext& start, StartFailureCause cause,
                         const QString& fatalText) {
    if (cause == StartFailureCause::Memory)
        return MemoryLine(start);
    if (cause == StartFailureCause::Display)
        return start.program + ": no display could be opened (" + start.displayTried + ")";
    static const QRegularExpression list(
        QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
    const QRegularExpressionMatch found = list.match(fatalText);
    if (found.hasMatch())
        return start.program + ": " + PluginNamed(start) +
               " could not be started; the platform plugins there are: " + found.captured(1);
    return start.program + ": " + PluginNamed(start) +
           " could not be started: " + fatalText.simplified();
}

QString StartHangLine(const StartContext& start, bool addressSpaceShort, int seconds) {
    if (addressSpaceShort)
        return MemoryLine(start);
    const QString within = QStringLiteral(" within %1 s").arg(seconds);
    if (start.platform.isEmpty() || start.platform == QLatin1String("xcb"))
        return start.program + ": the display did not answer" + within + " (" + start.displayTried +
               ")";
    return start.program + ": " + PluginNamed(start) + " did not start" + within;
}

StartFailureReport::StartFailureReport(const StartContext& start) {
    reportedStart = start;
    passOn = qInstallMessageHandler(HoldOrReport);
}

StartFailureReport::~StartFailureReport() {
    qInstallMessageHandler(passOn);
    const std::lock_guard lock(heldLock);
    for (const HeldMessage& m : held)
        PassOn(m);
    held.clear();
}
