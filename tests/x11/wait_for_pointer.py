"""Waits until no client holds the pointer grabbed. A window manager that grabs the buttons
holds a click, with the pointer frozen, until it has handled it, while keys pass on; once the
pointer is free again the click has reached the window under it, before any key sent later.
Exits 1 after 10 s (times X11_WAIT_SCALE).
    wait_for_pointer.py"""
import os
import sys
import time

from Xlib import X, display

connection = display.Display()
# The grab is tried on the deepest window under the pointer, so that it moves the pointer out
# of no window and the client there sees no crossing event.
window = connection.screen().root
while True:
    child = window.query_pointer().child
    if child == X.NONE:
        break
    window = child

limit = time.monotonic() + 10 * int(os.environ.get("X11_WAIT_SCALE", "1"))
while True:
    status = window.grab_pointer(True, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE,
                                 X.CurrentTime)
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
