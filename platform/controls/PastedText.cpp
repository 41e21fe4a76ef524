#include "controls/PastedText.h"

#include "text/CompoundText.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The connection to the X server, or null: only Qt's xcb platform talks to one, and the
// offscreen platform has an X11 interface without a connection.
xcb_connection_t* XConnection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")
               ? x11->connection()
               : nullptr;
}

// The formats a paste reads text from: those Qt's clipboard reads as text/plain, then
// COMPOUND_TEXT.
constexpr const char* textTargets[] = {
    "UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8", "text/plain", "COMPOUND_TEXT",
};

// More formats than an owner names in practice; the rest of a longer list is not read.
constexpr std::uint32_t longestTargetList = 1024;

// Sees the SelectionNotify that answers a request made for window.
class SelectionAnswerWatch : public QAbstractNativeEventFilter {
public:
    SelectionAnswerWatch(xcb_window_t window, QEventLoop& loop) : window_(window), loop_(loop) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_selection_notify_event_t*>(message);
        // Owners send it with SendEvent, so the flag in its type is set.
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY || event->requestor != window_)
            return false;
        answered = true;
        property = event->property;
        loop_.quit();
        return true;
    }

    bool answered = false;
    // Where the owner put its answer; none where it refused.
    xcb_atom_t property = XCB_ATOM_NONE;

private:
    const xcb_window_t window_;
    QEventLoop& loop_;
};

// What the X client owning a selection said when asked for its TARGETS.
struct OwnerAnswer {
    // False off X, with no owner, or when the program owns the selection itself: Qt's clipboard
    // then reads it without waiting.
    bool foreign = false;
    bool answered = false;
    // The formats it named; empty where it answered without naming them.
    std::vector<xcb_atom_t> targets;
};

// The atoms the owner's answer left in property of window, which is deleted.
std::vector<xcb_atom_t> TakeTargets(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 1, window, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, longestTargetList),
                               nullptr);
    std::vector<xcb_atom_t> targets;
    // A list of atoms; an INCR transfer, or anything else, is not one.
    if (reply != nullptr && reply->format == 32 &&
        (reply->type == XCB_ATOM_ATOM || reply->type == Atom(connection, "TARGETS"))) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        targets.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return targets;
}

// Asks the X client owning the selection for its TARGETS, waiting at most
// selectionOwnerWaitMs.
OwnerAnswer AskOwner(xcb_connection_t* connection, QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (connection == nullptr || (mode == QClipboard::Clipboard && clipboard->ownsClipboard()) ||
        (mode == QClipboard::Selection && clipboard->ownsSelection()))
        return {};
    const xcb_atom_t selection = mode == QClipboard::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY}
                                                               : Atom(connection, "CLIPBOARD");
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    if (!owned)
        return {};

    // A window of its own for the answer, so that Qt's clipboard does not take it.
    const xcb_window_t window = xcb_generate_id(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t property = Atom(connection, "MONITOR_STACK_TARGETS");
    QEventLoop loop;
    SelectionAnswerWatch watch(window, loop);
    xcb_convert_selection(connection, window, selection, Atom(connection, "TARGETS"), property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection);
    QTimer::singleShot(selectionOwnerWaitMs, &loop, &QEventLoop::quit);
    if (!watch.answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    OwnerAnswer answer{true, watch.answered, {}};
    if (watch.property != XCB_ATOM_NONE)
        answer.targets = TakeTargets(connection, window, watch.property);
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return answer;
}

// The text a paste takes from what the selection offers.
std::optional<QString> ReadableText(const QMimeData* offered) {
    if (offered == nullptr)
        return std::nullopt;
    const QString text = offered->text();
    if (!text.isEmpty())
        return text;
    if (offered->hasFormat(QStringLiteral("COMPOUND_TEXT"))) {
        const auto compound = FromCompoundText(offered->data(QStringLiteral("COMPOUND_TEXT")));
        if (compound && !compound->isEmpty())
            return compound;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> PastedText(QClipboard::Mode mode) {
    const OwnerAnswer answer = AskOwner(XConnection(), mode);
    if (answer.foreign && !answer.answered)
        return std::nullopt;
    return ReadableText(QGuiApplication::clipboard()->mimeData(mode));
}

std::optional<bool> OffersText(QClipboard::Mode mode) {
    xcb_connection_t* connection = XConnection();
    const OwnerAnswer answer = AskOwner(connection, mode);
    if (!answer.foreign)
        return ReadableText(QGuiApplication::clipboard()->mimeData(mode)).has_value();
    if (answer.targets.empty())
        return std::nullopt;
    return std::ranges::any_of(textTargets, [&](const char* name) {
        return std::ranges::find(answer.targets, Atom(connection, name)) != answer.targets.end();
    });
}
