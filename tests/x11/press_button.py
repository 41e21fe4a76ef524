"""Presses the program's button named by the first argument through the AT-SPI accessibility
tree, as assistive technology does. Exits 1 when the tree shows no such button."""
import sys
import time

import pyatspi
from gi.repository import GLib


def button_named(application, name):
    stack = [application]
    while stack:
        node = stack.pop()
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
            return node
        stack.extend(child for child in node if child is not None)
    return None


def main():
    for _ in range(100):
        try:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "monitor-stack":
                    button = button_named(app, sys.argv[1])
                    if button is not None:
                        button.queryAction().doAction(0)
                        return 0
        except GLib.GError:
            pass  # a busy program answers late; ask again
        time.sleep(0.1)
    print(f"no button {sys.argv[1]} in the accessibility tree", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
