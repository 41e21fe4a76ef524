#include "controls/PastedText.h"

#include "text/CompoundText.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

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
        loop_.quit();
        return true;
    }

    bool answered = false;

private:
    const xcb_window_t window_;
    QEventLoop& loop_;
};

// Whether the X client owning the selection answers a request for its TARGETS in time; true
// off X, with no owner, or when the program owns it itself.
bool OwnerAnswers(QClipboard::Mode mode) {
    // Only Qt's xcb platform talks to an X server; the offscreen one has an X11 interface
    // without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") ||
        (mode == QClipboard::Clipboard && clipboard->ownsClipboard()) ||
        (mode == QClipboard::Selection && clipboard->ownsSelection()))
        return true;
    const xcb_atom_t selection = mode == QClipboard::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY}
                                                               : Atom(connection, "CLIPBOARD");
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    if (!owned)
        return true;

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
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return watch.answered;
}

} // namespace

std::optional<QString> PastedText(QClipboard::Mode mode) {
    if (!OwnerAnswers(mode))
        return std::nullopt;
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData(mode);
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
