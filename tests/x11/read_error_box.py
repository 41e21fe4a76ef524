"""Reads the running program through the AT-SPI accessibility tree, as a screen reader does when
a box opens: the texts of the labels, the error box's among them, and the number of rows of the
grid.

    read_error_box.py TEXT   waits until a label reads TEXT, prints the grid's rows; exits 1
                             when no label does within 10 s
    read_error_box.py        prints the grid's rows
    read_error_box.py --no-window TEXT
                             waits until a label reads TEXT where the program has no main
                             window, and so no grid; exits 1 when no label does within 10 s"""
import sys
import time

import pyatspi


def nodes_of(application):
    """Every object but the grid's cells, which a screen reader reads only as it moves to them."""
    stack = [application]
    while stack:
        node = stack.pop()
        yield node
        if node.getRoleName() != "table":
            stack.extend(child for child in node if child is not None)


def read():
    """(the labels' texts, the grid's rows) of the running program, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "monitor-stack":
            continue
        labels, rows = [], None
        for node in nodes_of(app):
            role = node.getRoleName()
            if role == "label":
                labels.append(node.name)
            elif role == "table":
                rows = node.queryTable().nRows
        return labels, rows
    return None


def main():
    arguments = sys.argv[1:]
    windowless = arguments[:1] == ["--no-window"]
    if windowless:
        arguments = arguments[1:]
    expected = arguments[0] if arguments else None
    seen = None
    for _ in range(100):
        seen = read()
        if seen and (seen[1] is None) == windowless and (expected is None or expected in seen[0]):
            if not windowless:
                print(seen[1])
            return 0
        time.sleep(0.1)
    grid = "no grid" if windowless else "the grid"
    print(f"read {seen!r}, expected a label {expected!r} and {grid}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
