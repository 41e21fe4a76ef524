"""Sends the client that made the window named by its id input events with SendEvent, as any X
client can: a click of the first button at X, Y in the window, or a press and release of the
key for a character, with pointer motion before either. With no event mask the server hands
them to that client alone.
    send_input.py WINDOW_ID click X Y
    send_input.py WINDOW_ID key CHARACTER"""
import sys

from Xlib import X, XK, display
from Xlib.protocol import event

connection = display.Display()
window = connection.create_resource_object("window", int(sys.argv[1], 0))
root = connection.screen().root
origin = window.translate_coords(root, 0, 0)
x, y = (int(sys.argv[3]), int(sys.argv[4])) if sys.argv[2] == "click" else (1, 1)


def pointer_event(kind, detail):
    return kind(time=X.CurrentTime, root=root, window=window, child=X.NONE,
                root_x=x - origin.x, root_y=y - origin.y, event_x=x, event_y=y,
                state=0, same_screen=1, detail=detail)


def send(forged):
    window.send_event(forged, event_mask=X.NoEventMask)


send(pointer_event(event.MotionNotify, 0))
if sys.argv[2] == "click":
    send(pointer_event(event.ButtonPress, 1))
    send(pointer_event(event.ButtonRelease, 1))
else:
    keycode = connection.keysym_to_keycode(XK.string_to_keysym(sys.argv[3]))
    send(pointer_event(event.KeyPress, keycode))
    send(pointer_event(event.KeyRelease, keycode))
connection.sync()
