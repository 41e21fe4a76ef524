"""Takes the CLIPBOARD selection, or the one named, and keeps it until killed: mute never answers
a request for it; offer answers TARGETS with FORMAT alone and then gives BYTES (hex) as that,
refusing every other format. Prints "owner" once it owns the selection; ends when another
client takes it.
    clipboard_owner.py mute [CLIPBOARD|PRIMARY]
    clipboard_owner.py offer FORMAT BYTES"""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

mode = sys.argv[1]
connection = display.Display()
window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
selection_name = sys.argv[2] if mode == "mute" and len(sys.argv) > 2 else "CLIPBOARD"
selection = connection.intern_atom(selection_name)
targets = connection.intern_atom("TARGETS")
offered = connection.intern_atom(sys.argv[2]) if mode == "offer" else None
window.set_selection_owner(selection, X.CurrentTime)
connection.sync()
if connection.get_selection_owner(selection) != window:
    sys.exit("could not take the " + selection_name)
print("owner", flush=True)

while True:
    request = connection.next_event()
    if request.type == X.SelectionClear:
        sys.exit(0)
    if request.type != X.SelectionRequest or mode == "mute":
        continue
    property = request.property
    if request.target == targets:
        request.requestor.change_property(property, Xatom.ATOM, 32, [targets, offered])
    elif request.target == offered:
        request.requestor.change_property(property, offered, 8, bytes.fromhex(sys.argv[3]))
    else:
        property = X.NONE
    request.requestor.send_event(
        event.SelectionNotify(time=request.time, requestor=request.requestor,
                              selection=request.selection, target=request.target,
                              property=property), event_mask=0)
    connection.flush()
