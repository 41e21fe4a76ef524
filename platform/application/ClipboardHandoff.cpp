#include "application/ClipboardHandoff.h"

#include "application/XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>

namespace {

// Ends loop when the manager answers window, and restarts silence at each step of its reading.
class ManagerWatch : public QAbstractNativeEventFilter {
public:
    ManagerWatch(xcb_window_t window, QEventLoop& loop, QTimer& silence)
        : window_(window), loop_(loop), silence_(silence) {
        // The base class's destructor removes the filter again.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_NOTIFY:
            if (static_cast<const xcb_selection_notify_event_t*>(message)->requestor != window_)
                return false;
            answered = true;
            loop_.quit();
            return true;
        // The manager asks Qt's clipboard for the formats and the data, and takes a large one
        // in parts, deleting each; Qt answers them as usual.
        case XCB_SELECTION_REQUEST:
            silence_.start();
            return false;
        case XCB_PROPERTY_NOTIFY:
            if (static_cast<const xcb_property_notify_event_t*>(message)->state ==
                XCB_PROPERTY_DELETE)
                silence_.start();
            return false;
        default:
            return false;
        }
    }

    bool answered = false;

private:
    const xcb_window_t window_;
    QEventLoop& loop_;
    QTimer& silence_;
};

bool HasOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace

void HandClipboardToManager() {
    xcb_connection_t* connection = XConnection();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (connection == nullptr)
        return;
    if (clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
    const xcb_atom_t manager = Atom(connection, "CLIPBOARD_MANAGER");
    if (!clipboard->ownsClipboard() || !HasOwner(connection, manager))
        return;

    // A window of its own for the answer, so that Qt's clipboard does not take it.
    const xcb_window_t window = xcb_generate_id(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(otherClientWaitMs);
    QObject::connect(&silence, &QTimer::timeout, &loop, &QEventLoop::quit);
    ManagerWatch watch(window, loop, silence);
    xcb_convert_selection(connection, window, manager, Atom(connection, "SAVE_TARGETS"),
                          Atom(connection, "MONITOR_STACK_SAVED"), XCB_CURRENT_TIME);
    xcb_flush(connection);
    silence.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!watch.answered)
        clipboard->clear(QClipboard::Clipboard);
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
}
