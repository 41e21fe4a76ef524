#include "application/DestroyedWindowWatch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <xcb/xproto.h>

#include <utility>

DestroyedWindowWatch::DestroyedWindowWatch(QWidget* widget, std::function<void()> onDestroyed)
    : widget_(widget), onDestroyed_(std::move(onDestroyed)) {
    // The base class's destructor removes the filter again.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t" || widget_.isNull()) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Compared whole: an event a client sent with SendEvent has the type's high bit set, so a
    // forged DestroyNotify does not match.
    if (event->response_type != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->window == widget_->internalWinId()) {
        // Queued, so it runs from the event loop and not inside Qt's X event handling; dropped
        // if the widget is gone by then.
        QMetaObject::invokeMethod(
            widget_.data(), [call = onDestroyed_] { call(); }, Qt::QueuedConnection);
    }
    return false;
}
