#include "application/StartFailure.h"

#include <QRegularExpression>
#include <QStringList>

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
QString programName;
QString requestedPlatform;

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

// What Qt itself reads: the -platform argument, or else QT_QPA_PLATFORM.
QString RequestedPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

void HoldOrReport(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldLock);
    if (type != QtFatalMsg) {
        held.append({{type, QByteArray(context.category), text},
                     QByteArray(context.file),
                     context.line,
                     QByteArray(context.function)});
        return;
    }
    const bool displayFailed = DisplayFailed(HeldTexts());
    for (const HeldMessage& m : held) {
        if (!displayFailed || !m.message.text.contains("even though it was found"))
            PassOn(m);
    }
    const QString line = StartFailureLine(programName, displayFailed, std::getenv("DISPLAY"),
                                          requestedPlatform, text);
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
    // _Exit, as exit()'s destructors would meet a half-made QApplication, and nothing else
    // exists yet.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

bool DisplayFailed(const QList<HeldQtMessage>& messages) {
    for (const HeldQtMessage& m : messages) {
        if (m.category == "qt.qpa.xcb" && m.text.startsWith("could not connect to display"))
            return true;
    }
    return false;
}

QString StartFailureLine(const QString& program, bool displayFailed, const char* display,
                         const QString& platform, const QString& fatalText) {
    if (displayFailed) {
        const QString which = display == nullptr ? QStringLiteral("DISPLAY is not set")
                                                 : "DISPLAY=" + QString::fromLocal8Bit(display);
        return program + ": no display could be opened (" + which + ")";
    }
    const QString plugin = platform.isEmpty() ? QStringLiteral("the Qt platform plugin")
                                              : "the Qt platform plugin \"" + platform + "\"";
    static const QRegularExpression list(
        QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
    const QRegularExpressionMatch found = list.match(fatalText);
    if (found.hasMatch())
        return program + ": " + plugin +
               " could not be started; the platform plugins there are: " + found.captured(1);
    return program + ": " + plugin + " could not be started: " + fatalText.simplified();
}

StartFailureReport::StartFailureReport(const char* program, int argc, char** argv) {
    programName = QString::fromLocal8Bit(program);
    requestedPlatform = RequestedPlatform(argc, argv);
    passOn = qInstallMessageHandler(HoldOrReport);
}

StartFailureReport::~StartFailureReport() {
    qInstallMessageHandler(passOn);
    const std::lock_guard lock(heldLock);
    for (const HeldMessage& m : held)
        PassOn(m);
    held.clear();
}
