#include "application/ForgedInputFilter.h"

#include <QCoreApplication>

#include <xcb/xproto.h>

namespace {

// The flag the server sets in the type of an event that a client sent with SendEvent.
constexpr std::uint8_t sentEventFlag = 0x80;

} // namespace

ForgedInputFilter::ForgedInputFilter() {
    // The base class's destructor removes the filter again.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool ForgedInputFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                          qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto type = static_cast<const xcb_generic_event_t*>(message)->response_type;
    if ((type & sentEventFlag) == 0)
        return false;
    switch (type & ~sentEventFlag) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        return true;
    default:
        return false;
    }
}
