#pragma once

// What the program says, and how it ends, when Qt's platform plugin cannot start.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// One of Qt's messages, held back while the QApplication is made.
struct HeldQtMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// What a start was given, as the lines about its failure name it.
struct StartContext {
    QString program;
    // "-display NAME" when that argument is given, else "DISPLAY=NAME" or "DISPLAY is not set".
    QString displayTried;
    // The platform plugin asked for; empty when none was named.
    QString platform;
    // "address space limited to N MiB" under such a limit, else empty.
    QString memoryLimit;
};

enum class StartFailureCause { Memory, Display, Platform };

// The context from the QApplication's arguments and the environment, as Qt itself reads them.
StartContext StartContextOf(const char* program, int argc, char** argv);

// Whether less address space is left than a thread's stack and its heap arena take: then a
// start that failed or hung failed for want of memory.
bool AddressSpaceShort();

// Whether one of Qt's messages says that its connection to the X server broke for want of
// memory (xcb's error 3), after which Qt ends the program itself.
bool SaysConnectionLostForMemory(const QString& text);

// The cause of a platform plugin's failure: memory when it ran short, else the display when
// Qt's messages say it could not be opened, else the plugin.
StartFailureCause FailureCause(const QList<HeldQtMessage>& messages, bool addressSpaceShort);

// The line that says what failed, from Qt's fatal text: for the display, the one tried; for
// the plugin, the one asked for and the plugins there are.
QString StartFailureLine(const StartContext& start, StartFailureCause cause,
                         const QString& fatalText);

// The line that says why a start that did not finish within seconds was given up: memory,
// or the display or platform that did not answer.
QString StartHangLine(const StartContext& start, bool addressSpaceShort, int seconds);

// While it lives, Qt's messages are held back and then passed on. Qt ends a program whose
// platform plugin cannot start with a fatal message that suggests reinstalling it; instead the
// program prints Qt's messages and what failed, and exits with status 1. A thread Qt could not
// start ends the start the same way. When the display or memory is what failed, Qt's note that
// the plugin "was found" but could not be loaded is left out. A connection to the X server lost
// for want of memory ends the start with the line about memory.
class StartFailureReport {
public:
    explicit StartFailureReport(const StartContext& start);
    ~StartFailureReport();
    StartFailureReport(const StartFailureReport&) = delete;
    StartFailureReport& operator=(const StartFailureReport&) = delete;
};
