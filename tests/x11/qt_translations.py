"""Opens the focused edit's context menu with the menu key and reads its items through the
AT-SPI accessibility tree, from the item that takes the focus, as a screen reader does; Qt's own
strings must be Russian. Exits 1 with the items read when not."""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

EXPECTED = ["Отменить действие", "Вставить"]
items = []


def on_focus(event):
    if event.detail1 != 1 or event.source.getRoleName() != "menu item":
        return
    menu = event.source.parent
    # An item's name is its text, then a tab and its shortcut, if it has one.
    items[:] = [child.name.split("\t")[0] for child in menu if child is not None]
    pyatspi.Registry.stop()


def press_keys():
    # The menu key opens the menu; Down moves into it, so an item takes the focus.
    subprocess.run(["xdotool", "key", "--delay", "200", "Menu", "Down"], check=True)
    return False


def main():
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(500, press_keys)
    GLib.timeout_add_seconds(20, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    if all(name in items for name in EXPECTED):
        print("the context menu reads " + ", ".join(items))
        return 0
    print(f"the context menu read {items}, expected among them {EXPECTED}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
