"""Prints how many records the window's grid lists, read through the AT-SPI accessibility tree.

The grid's table has one row per record and one blank row below them; the last record's row must
hold text and the blank row none. Exits 1, saying what it saw, when the tree shows no such grid.
Call it once the program is idle: a busy one answers too late."""
import sys
import time

import pyatspi
from gi.repository import GLib


def grid_of(application):
    stack = [application]
    while stack:
        node = stack.pop()
        if node.getRoleName() == "table":
            return node.queryTable()
        stack.extend(child for child in node if child is not None)
    return None


# The name the grid gives an empty cell, so that a screen reader says it is blank.
BLANK_CELL_NAME = "незаполнено"


def cell_text(table, row, column):
    cell = table.getAccessibleAt(row, column)
    return "" if cell is None or cell.name == BLANK_CELL_NAME else cell.name


def main():
    table = None
    for _ in range(100):
        try:
            apps = [app for app in pyatspi.Registry.getDesktop(0)
                    if app is not None and app.name == "monitor-stack"]
            if apps:
                table = grid_of(apps[0])
                if table is not None:
                    break
        except GLib.GError:
            pass  # a busy program answers late; ask again
        time.sleep(0.1)
    if table is None:
        print("no grid in the accessibility tree", file=sys.stderr)
        return 1
    rows = table.nRows
    records = rows - 1
    if rows < 1 or cell_text(table, rows - 1, 0) != "" or (
            records > 0 and cell_text(table, records - 1, 0) == ""):
        print(f"the grid's {rows} rows do not end in one blank row", file=sys.stderr)
        return 1
    print(records)
    return 0


if __name__ == "__main__":
    sys.exit(main())
