"""Waits, reading the AT-SPI accessibility tree, until the program's edit with the given
accessible name has the focus, or shows the given text. Exits 1 with what it read after 10 s
(times X11_WAIT_SCALE).
    wait_for_field.py NAME focused
    wait_for_field.py NAME shows TEXT"""
import os
import sys
import time

import pyatspi


def field_named(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "monitor-stack":
            continue
        stack = [app]
        while stack:
            node = stack.pop()
            if node.getRoleName() == "text" and node.name == name:
                return node
            stack.extend(child for child in node if child is not None)
    return None


def state_of(field):
    """(whether it has the focus, the text it shows)"""
    text = field.queryText()
    return field.getState().contains(pyatspi.STATE_FOCUSED), text.getText(0, text.characterCount)


def main(name, wanted, shown=None):
    limit = time.monotonic() + 10 * int(os.environ.get("X11_WAIT_SCALE", "1"))
    seen = None
    while time.monotonic() < limit:
        field = field_named(name)
        seen = state_of(field) if field is not None else None
        if seen and (seen[0] if wanted == "focused" else seen[1] == shown):
            return 0
        time.sleep(0.05)
    print(f"the field {name!r} (focused, shown) is {seen!r}, expected {wanted} {shown or ''}",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
