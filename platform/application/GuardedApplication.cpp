/*
 * Wraps event delivery in a catch-all; an event whose handler threw counts as not handled.
 */
#include "application/GuardedApplication.h"

#include "application/TApplication.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Application->HandleException();
        return false;
    }
}
