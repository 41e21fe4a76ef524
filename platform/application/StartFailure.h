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

// Whether the platform plugin failed because it could not open its display, as Qt's messages
// say.
bool DisplayFailed(const QList<HeldQtMessage>& messages);

// The line that says what failed, from Qt's fatal text: with displayFailed, the display
// (display is DISPLAY, null when unset); otherwise the platform plugin asked for (platform,
// empty when none was named) and the plugins there are.
QString StartFailureLine(const QString& program, bool displayFailed, const char* display,
                         const QString& platform, const QString& fatalText);

// While it lives, Qt's messages are held back and then passed on. Qt ends a program whose
// platform plugin cannot start with a fatal message that suggests reinstalling it; instead the
// program prints Qt's messages and what failed, and exits with status 1. When the display is
// what failed, Qt's note that the plugin "was found" but could not be loaded is left out.
class StartFailureReport {
public:
    // argv are the arguments the QApplication gets, which may name a platform.
    StartFailureReport(const char* program, int argc, char** argv);
    ~StartFailureReport();
    StartFailureReport(const StartFailureReport&) = delete;
    StartFailureReport& operator=(const StartFailureReport&) = delete;
};
