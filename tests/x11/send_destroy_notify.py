"""Sends the client that made the window named by its id a DestroyNotify for that window with
SendEvent, as any X client can, while the window stays where it is. With no event mask the
server hands it to that client alone, so the window manager does not see it.
    send_destroy_notify.py WINDOW_ID"""
import sys

from Xlib import X, display
from Xlib.protocol import event

connection = display.Display()
window = connection.create_resource_object("window", int(sys.argv[1], 0))
window.send_event(event.DestroyNotify(event=window, window=window), event_mask=X.NoEventMask)
connection.sync()
