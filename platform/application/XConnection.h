#pragma once

// The program's connection to the X server, for what Qt's xcb platform does not do itself.

#include <xcb/xcb.h>

#include <QByteArray>

// The longest wait, in milliseconds, for another X client to answer the program, or to go on
// with an exchange it has begun.
constexpr int otherClientWaitMs = 500;

// The connection, or null: only Qt's xcb platform talks to an X server, and the offscreen
// platform has an X11 interface without a connection.
xcb_connection_t* XConnection();

// The atom named name, made if the server has none yet; none if the server does not answer.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// The name of atom; empty for none or an atom the server does not know.
QByteArray AtomName(xcb_connection_t* connection, xcb_atom_t atom);
