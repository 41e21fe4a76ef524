#include "controls/SelectionTransfer.h"

#include "application/XConnection.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

// How much of a property one request reads, in 32-bit units: 64 KiB. libxcb drops the
// connection when it cannot allocate a reply, so its replies stay small, and where memory runs
// out it is the text's own buffer, which can fail cleanly, that cannot grow.
constexpr std::uint32_t readUnits = 1 << 14;

SelectionData WithOutcome(SelectionData::Outcome outcome) {
    SelectionData data;
    data.outcome = outcome;
    return data;
}

// How long events are handled after the round trip that ends a wait.
constexpr int lastLookMs = 50;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

} // namespace

SelectionTransfer::SelectionTransfer(xcb_connection_t* connection, xcb_atom_t selection, int waitMs)
    : connection_(connection), selection_(selection), waitMs_(waitMs),
      window_(xcb_generate_id(connection)), property_(Atom(connection, "MONITOR_STACK_SELECTION")),
      incr_(Atom(connection, "INCR")) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Property changes tell when each part of an INCR transfer has come.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    // The base class's destructor removes the filter again.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

SelectionTransfer::~SelectionTransfer() {
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
}

SelectionData SelectionTransfer::Convert(xcb_atom_t target) {
    awaitedTarget_ = target;
    answered_ = false;
    written_ = false;
    xcb_delete_property(connection_, window_, property_);
    xcb_convert_selection(connection_, window_, selection_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    if (!WaitFor(answered_))
        return {};
    std::optional<SelectionData> answer;
    if (answerProperty_ != XCB_ATOM_NONE)
        answer = TakeProperty();
    if (!answer)
        return WithOutcome(SelectionData::Outcome::Refused);
    if (answer->type != incr_)
        return *answer;

    // An INCR transfer: the answer's deletion asked for the first part, each part's deletion
    // asks for the next, and an empty part ends it.
    SelectionData whole = WithOutcome(SelectionData::Outcome::Given);
    for (;;) {
        if (!WaitFor(written_))
            return {};
        // The notice may be of a value already read, such as the answer itself.
        std::optional<SelectionData> part = TakeProperty();
        if (!part)
            continue;
        if (part->data.isEmpty()) {
            whole.type = part->type;
            whole.format = part->format;
            return whole;
        }
        whole.data.append(part->data);
    }
}

std::optional<SelectionData> SelectionTransfer::TakeProperty() {
    SelectionData taken = WithOutcome(SelectionData::Outcome::Given);
    std::uint32_t offset = 0;
    for (;;) {
        const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window_, property_,
                                                    XCB_GET_PROPERTY_TYPE_ANY, offset, readUnits),
                                   nullptr));
        if (reply == nullptr || reply->type == XCB_ATOM_NONE)
            return std::nullopt;
        const int length = xcb_get_property_value_length(reply.get());
        taken.type = reply->type;
        taken.format = reply->format;
        taken.data.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0)
            break;
        offset += static_cast<std::uint32_t>(length) / 4;
    }
    xcb_delete_property(connection_, window_, property_);
    xcb_flush(connection_);
    return taken;
}

bool SelectionTransfer::WaitFor(bool& flag) {
    RunEvents(flag, waitMs_);
    if (!flag) {
        // The program itself may not have run for much of the wait, with the owner's answer
        // already on its way: a round trip brings in what the server sent before it.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        RunEvents(flag, lastLookMs);
    }
    const bool set = flag;
    flag = false;
    return set;
}

void SelectionTransfer::RunEvents(bool& flag, int ms) {
    if (flag)
        return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(ms);
    waiting_ = &loop;
    awaited_ = &flag;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiting_ = nullptr;
    awaited_ = nullptr;
}

bool SelectionTransfer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Owners send SelectionNotify with SendEvent, which sets the type's top bit.
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY: {
        const auto* answer = static_cast<const xcb_selection_notify_event_t*>(message);
        if (answer->requestor != window_)
            return false;
        // An answer to an earlier request is dropped.
        if (answer->target == awaitedTarget_ && answer->selection == selection_) {
            answered_ = true;
            answerProperty_ = answer->property;
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window != window_)
            return false;
        if (change->atom == property_ && change->state == XCB_PROPERTY_NEW_VALUE)
            written_ = true;
        break;
    }
    default:
        return false;
    }
    if (waiting_ != nullptr && *awaited_)
        waiting_->quit();
    return true;
}
