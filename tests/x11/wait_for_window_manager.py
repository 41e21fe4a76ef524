"""Waits for the window manager, with windows of its own that it is asked about. Exits 1 after
10 s (times X11_WAIT_SCALE).
    wait_for_window_manager.py manages  until it manages the windows mapped from now on: one
        that has just taken the screen may still be starting, and a window mapped then may
        never be managed. A small window is mapped until the manager gives it a WM_STATE, a
        new one each second.
    wait_for_window_manager.py handled  until it has handled every event it was sent before:
        it answers a request for a new window's frame extents in turn."""
import os
import sys
import time

from Xlib import X, display
from Xlib.protocol import event

connection = display.Display()
root = connection.screen().root
limit = time.monotonic() + 10 * int(os.environ.get("X11_WAIT_SCALE", "1"))


def property_appears(window, name, until):
    atom = connection.intern_atom(name)
    while time.monotonic() < until:
        if window.get_full_property(atom, X.AnyPropertyType) is not None:
            return True
        time.sleep(0.02)
    return False


def manages():
    while time.monotonic() < limit:
        probe = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        probe.map()
        managed = property_appears(probe, "WM_STATE", min(limit, time.monotonic() + 1))
        probe.destroy()
        connection.sync()
        if managed:
            return True
    print("the window manager managed no window mapped", file=sys.stderr)
    return False


def handled():
    probe = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    request = event.ClientMessage(window=probe,
                                  client_type=connection.intern_atom("_NET_REQUEST_FRAME_EXTENTS"),
                                  data=(32, [0] * 5))
    root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    answered = property_appears(probe, "_NET_FRAME_EXTENTS", limit)
    probe.destroy()
    connection.sync()
    if not answered:
        print("the window manager did not answer a request for frame extents", file=sys.stderr)
    return answered


if __name__ == "__main__":
    sys.exit(0 if {"manages": manages, "handled": handled}[sys.argv[1]]() else 1)
