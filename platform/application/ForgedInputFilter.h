#pragma once

// Keeps input that another X client forged away from the program's windows.

#include <QAbstractNativeEventFilter>

// While it lives, key, button, pointer-motion and crossing events that a client sent with
// SendEvent are dropped before Qt sees them: only the server's own come from the user. Other
// sent events (client messages, selection replies, a window manager's synthetic
// ConfigureNotify) pass, as X clients rely on them. Other platforms have no such events.
class ForgedInputFilter : public QAbstractNativeEventFilter {
public:
    ForgedInputFilter();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};
