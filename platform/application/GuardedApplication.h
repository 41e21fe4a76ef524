#pragma once

// The program's QApplication, through which no exception crosses Qt's event dispatch.

#include <QApplication>

// Every event of the GUI thread goes through notify: what an event handler throws (a paste
// that finds no memory, say) is shown by Application->HandleException and the loop goes on.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};
