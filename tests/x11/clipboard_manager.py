"""A clipboard manager: when the clipboard's owner asks it to save the clipboard (SAVE_TARGETS),
it reads the owner's TARGETS and UTF8_STRING, pausing PAUSE seconds before each step and before
its answer, then owns the clipboard itself and gives the saved text. Prints "manager" once it
owns CLIPBOARD_MANAGER and "saved N bytes" once it has saved.
    clipboard_manager.py PAUSE"""
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

pause = float(sys.argv[1])
connection = display.Display()
window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
manager, clipboard, targets, utf8, save_targets, saved_property = (
    connection.intern_atom(name) for name in
    ("CLIPBOARD_MANAGER", "CLIPBOARD", "TARGETS", "UTF8_STRING", "SAVE_TARGETS", "SAVED"))
window.set_selection_owner(manager, X.CurrentTime)
connection.sync()
if connection.get_selection_owner(manager) != window:
    sys.exit("could not take CLIPBOARD_MANAGER")
print("manager", flush=True)


def answer(request, property):
    request.requestor.send_event(
        event.SelectionNotify(time=request.time, requestor=request.requestor,
                              selection=request.selection, target=request.target,
                              property=property), event_mask=0)
    connection.flush()


# The clipboard in target's format, or None where its owner refuses it.
def read_clipboard(target):
    time.sleep(pause)
    window.convert_selection(clipboard, target, saved_property, X.CurrentTime)
    connection.flush()
    while True:
        notice = connection.next_event()
        if notice.type == X.SelectionNotify and notice.target == target:
            break
    if notice.property == X.NONE:
        return None
    value = window.get_full_property(saved_property, X.AnyPropertyType)
    window.delete_property(saved_property)
    return value


saved = None
while True:
    request = connection.next_event()
    if request.type != X.SelectionRequest:
        continue
    if request.selection == manager and request.target == save_targets:
        offered = read_clipboard(targets)
        if offered is not None and utf8 in offered.value:
            saved = read_clipboard(utf8).value
            window.set_selection_owner(clipboard, X.CurrentTime)
            print("saved", len(saved), "bytes", flush=True)
        time.sleep(pause)
        request.requestor.change_property(request.property, connection.intern_atom("NULL"), 32, [])
        answer(request, request.property)
    elif request.selection == clipboard and saved is not None and request.target == targets:
        request.requestor.change_property(request.property, Xatom.ATOM, 32, [targets, utf8])
        answer(request, request.property)
    elif request.selection == clipboard and saved is not None and request.target == utf8:
        request.requestor.change_property(request.property, utf8, 8, saved)
        answer(request, request.property)
    else:
        answer(request, X.NONE)
