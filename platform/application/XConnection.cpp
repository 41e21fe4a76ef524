/*
 * Turns atom names into atoms and back by a blocking round trip to the X server, caching nothing,
 * and gives a failed reply as an empty result.
 */
#include "application/XConnection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

xcb_connection_t* XConnection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")
               ? x11->connection()
               : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

QByteArray AtomName(xcb_connection_t* connection, xcb_atom_t atom) {
    // None names no atom, so asking would cost a round trip only to get an error.
    if (atom == XCB_ATOM_NONE)
        return {};
    xcb_get_atom_name_reply_t* reply =
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
    QByteArray name;
    // The name in the reply has no terminating null, so its length is passed; QByteArray copies
    // the bytes before the reply is freed.
    if (reply != nullptr)
        name = QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    std::free(reply);
    return name;
}
