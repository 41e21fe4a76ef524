"""Takes the CLIPBOARD selection and keeps it until killed: mute never answers a request for
it; compound answers TARGETS with COMPOUND_TEXT alone and then gives BYTES (hex) as that,
refusing every other format. Prints "owner" once it owns the selection; ends when another
client takes it.
    clipboard_owner.py mute
    clipboard_owner.py compound BYTES"""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

connection = display.Display()
window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clipboard = connection.intern_atom("CLIPBOARD")
targets = connection.intern_atom("TARGETS")
compound = connection.intern_atom("COMPOUND_TEXT")
window.set_selection_owner(clipboard, X.CurrentTime)
connection.sync()
if connection.get_selection_owner(clipboard) != window:
    sys.exit("could not take the clipboard")
print("owner", flush=True)

while True:
    request = connection.next_event()
    if request.type == X.SelectionClear:
        sys.exit(0)
    if request.type != X.SelectionRequest or sys.argv[1] == "mute":
        continue
    property = request.property
    if request.target == targets:
        request.requestor.change_property(property, Xatom.ATOM, 32, [targets, compound])
    elif request.target == compound:
        request.requestor.change_property(property, compound, 8, bytes.fromhex(sys.argv[2]))
    else:
        property = X.NONE
    request.requestor.send_event(
        event.SelectionNotify(time=request.time, requestor=request.requestor,
                              selection=request.selection, target=request.target,
                              property=property), event_mask=0)
    connection.flush()
