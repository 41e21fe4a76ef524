"""Waits until no client holds the pointer grabbed. A window manager that grabs the buttons
holds a click, with the pointer frozen, until it has handled it, while keys pass on; once the
pointer is free again the click has reached the window under it, before any key sent later.
Exits 1 after 10 s (times X11_WAIT_SCALE).
    wait_for_pointer.py"""
import os
import sys
import time

from Xlib import X, display, error

connection = display.Display()


def deepest_window_under_pointer():
    """The grab is tried there, so that it moves the pointer out of no window and the client
    there sees no crossing event."""
    window = connection.screen().root
    while True:
        child = window.query_pointer().child
        if child == X.NONE:
            return window
        window = child


limit = time.monotonic() + 10 * int(os.environ.get("X11_WAIT_SCALE", "1"))
while True:
    try:
        status = deepest_window_under_pointer().grab_pointer(
            True, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE, X.CurrentTime)
    except error.BadWindow:  # the window went, as a click on Exit closes it
        status = None
    if status == X.GrabSuccess:
        connection.ungrab_pointer(X.CurrentTime)
        connection.sync()
        sys.exit(0)
    if time.monotonic() > limit:
        break
    time.sleep(0.02)
reasons = {X.AlreadyGrabbed: "another client holds it", X.GrabFrozen: "it is frozen"}
print(f"the pointer stayed grabbed: {reasons.get(status, status)}", file=sys.stderr)
sys.exit(1)
