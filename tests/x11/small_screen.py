"""Presses Tab until the program's выход button, read through the AT-SPI accessibility tree, has
the focus, and checks that it then lies wholly on the screen. The window's client area, as X has it in device
pixels, ties the tree's coordinates to the screen's, whatever unit Qt gives the tree. Exits 1
with what was read when not.
    small_screen.py SCREEN_WIDTH SCREEN_HEIGHT CLIENT_X CLIENT_Y CLIENT_WIDTH"""
import subprocess
import sys
import time

import pyatspi


def window_and_exit_button():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "monitor-stack" or app.childCount == 0:
            continue
        window = app[0]
        stack = [window]
        while stack:
            node = stack.pop()
            if node.getRoleName() == "push button" and node.name == "выход":
                return window, node
            stack.extend(child for child in node if child is not None)
    return None, None


def main():
    screen_w, screen_h, client_x, client_y, client_w = map(int, sys.argv[1:6])
    seen = "no выход button"
    # The grid, the four fields and the five buttons: ten steps round at most, then time to
    # see each arrive.
    for step in range(60):
        window, button = window_and_exit_button()
        if button is not None:
            w = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            b = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            ratio = client_w / w.width
            left = client_x + round((b.x - w.x) * ratio)
            top = client_y + round((b.y - w.y) * ratio)
            right, bottom = left + round(b.width * ratio), top + round(b.height * ratio)
            focused = button.getState().contains(pyatspi.STATE_FOCUSED)
            seen = (f"выход {'with' if focused else 'without'} the focus, from {left}, {top} "
                    f"to {right}, {bottom} on the screen")
            if focused and left >= 0 and top >= 0 and right <= screen_w and bottom <= screen_h:
                print(f"{seen}, within {screen_w} x {screen_h}")
                return 0
            if not focused and step < 12:
                subprocess.run(["xdotool", "key", "Tab"], check=True)
        time.sleep(0.3)
    print(f"FAIL: {seen}; expected it focused within {screen_w} x {screen_h}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
