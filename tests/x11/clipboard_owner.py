"""Takes the CLIPBOARD selection, or the one named, and keeps it until killed: mute never answers
a request for it; offer answers TARGETS with FORMAT alone and then gives BYTES (hex) as that,
refusing every other format; silent answers TARGETS with the FORMATs and never gives any; stall
answers a request for FORMAT with the start of a large transfer (INCR) and never sends its parts.
Prints "owner" once it owns the selection; ends when another client takes it.
    clipboard_owner.py mute [SELECTION]
    clipboard_owner.py offer FORMAT BYTES
    clipboard_owner.py silent SELECTION FORMAT...
    clipboard_owner.py stall FORMAT"""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

mode = sys.argv[1]
connection = display.Display()
window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
selection_name = sys.argv[2] if mode == "silent" or (mode == "mute" and len(sys.argv) > 2) \
    else "CLIPBOARD"
selection = connection.intern_atom(selection_name)
targets = connection.intern_atom("TARGETS")
named = {"offer": sys.argv[2:3], "stall": sys.argv[2:3], "silent": sys.argv[3:]}.get(mode, [])
offered = [connection.intern_atom(name) for name in named]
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
        request.requestor.change_property(property, Xatom.ATOM, 32, [targets] + offered)
    elif mode == "silent":
        continue
    elif request.target in offered and mode == "stall":
        request.requestor.change_property(property, connection.intern_atom("INCR"), 32, [1 << 20])
    elif request.target in offered:
        request.requestor.change_property(property, offered[0], 8, bytes.fromhex(sys.argv[3]))
    else:
        property = X.NONE
    request.requestor.send_event(
        event.SelectionNotify(time=request.time, requestor=request.requestor,
                              selection=request.selection, target=request.target,
                              property=property), event_mask=0)
    connection.flush()
