"""Reads the program's focus through the AT-SPI accessibility tree: the grid must have it when the
window opens, and the tenth Tab must bring it to the выход button, which must then lie wholly on
the screen. The window's client area, as X has it in device pixels, ties the tree's coordinates to
the screen's, whatever unit Qt gives the tree. Roles are compared by value, not by name, which
at-spi2-core 2.56 changed for a push button ("push button" before, "button" since). Exits 1 with
what was read when not.
    small_screen.py SCREEN_WIDTH SCREEN_HEIGHT CLIENT_X CLIENT_Y CLIENT_WIDTH"""
import subprocess
import sys
import time

import pyatspi

# The grid, the four fields and the five buttons, in the tab order: выход is the tenth stop
# after the grid.
TABS_TO_EXIT = 10


def window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "monitor-stack" and app.childCount > 0:
            return app[0]
    return None


def focused_control(window):
    """The outermost object under window that has the focus (a table before its cell), or None."""
    stack = [window]
    while stack:
        node = stack.pop(0)
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
        stack.extend(child for child in node if child is not None)
    return None


def described(node):
    return "nothing" if node is None else f"{node.getRoleName()} {node.name!r}"


def wait_for_focus(unlike=None, seconds=10):
    """Waits until something has the focus, and (with unlike) something other than that, and
    returns the window and it; the focus stays None where it never comes."""
    focus = None
    for _ in range(int(seconds / 0.1)):
        win = window()
        focus = focused_control(win) if win is not None else None
        if focus is not None and (unlike is None or (focus.getRole(), focus.name) != unlike):
            return win, focus
        time.sleep(0.1)
    return win, None


def main():
    screen_w, screen_h, client_x, client_y, client_w = map(int, sys.argv[1:6])
    win, focus = wait_for_focus()
    if focus is None or focus.getRole() != pyatspi.ROLE_TABLE:
        print(f"FAIL: {described(focus)} has the focus when the window opens, not the grid",
              file=sys.stderr)
        return 1
    for tab in range(1, TABS_TO_EXIT + 1):
        before = (focus.getRole(), focus.name)
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        win, focus = wait_for_focus(unlike=before)
        if focus is None:
            print(f"FAIL: Tab {tab} took the focus from {before[1]!r} to nothing else",
                  file=sys.stderr)
            return 1
    if focus.getRole() != pyatspi.ROLE_PUSH_BUTTON or focus.name != "выход":
        print(f"FAIL: Tab {TABS_TO_EXIT} brought the focus to {described(focus)}, not to выход",
              file=sys.stderr)
        return 1
    # The focused button is scrolled into view as it takes the focus; its place settles then.
    seen = ""
    for _ in range(30):
        w = win.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        b = focus.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        ratio = client_w / w.width
        left = client_x + round((b.x - w.x) * ratio)
        top = client_y + round((b.y - w.y) * ratio)
        right, bottom = left + round(b.width * ratio), top + round(b.height * ratio)
        seen = f"выход with the focus, from {left}, {top} to {right}, {bottom} on the screen"
        if left >= 0 and top >= 0 and right <= screen_w and bottom <= screen_h:
            print(f"{seen}, within {screen_w} x {screen_h}")
            return 0
        time.sleep(0.3)
    print(f"FAIL: {seen}; expected it within {screen_w} x {screen_h}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
