#include "DestroyedWindowWatch.h"

#include "TForm.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <xcb/xproto.h>

DestroyedWindowWatch::DestroyedWindowWatch(TForm* form) : form_(form) {
    // The base class's destructor removes the filter again.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only marks an event that a client sent with SendEvent.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->window == form_->internalWinId()) {
        // Queued, so the form closes from the event loop and not inside Qt's X event handling.
        QMetaObject::invokeMethod(form_, &TForm::Close, Qt::QueuedConnection);
    }
    return false;
}
