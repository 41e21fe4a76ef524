#pragma once

// DestroyedWindowWatch, which notices a window that another X client destroyed.

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <functional>

// While it lives, calls onDestroyed from the event loop once the X server reports that the
// widget's window was destroyed by another client (for instance `xdotool windowclose`). An event
// that a client forged with SendEvent is ignored: only the server's own says the window is gone.
// Other platforms have no such event, so there it does nothing.
class DestroyedWindowWatch : public QAbstractNativeEventFilter {
public:
    DestroyedWindowWatch(QWidget* widget, std::function<void()> onDestroyed);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QPointer<QWidget> widget_;
    const std::function<void()> onDestroyed_;
};
