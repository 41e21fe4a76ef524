"""Reads the window's edits through the AT-SPI accessibility tree, as a screen reader does.

Each edit must be named by the label that faces it; the search price has a name of its own. Exits 1 with the edits seen when not."""
import sys
import time

import pyatspi

# (name, initial text) of each edit, in the window's order.
EXPECTED = [("фирма", "AMD"), ("марка", "Athlon"), ("частота", "3000"), ("цена", "200"),
            ("цена для поиска", "700")]


def edits_of(application):
    found = []
    stack = [application]
    while stack:
        node = stack.pop()
        if node.getRoleName() == "text":
            text = node.queryText()
            found.append((node.name, text.getText(0, text.characterCount)))
        stack.extend(reversed([child for child in node if child is not None]))
    return found


def main():
    seen = []
    for _ in range(100):
        apps = [app for app in pyatspi.Registry.getDesktop(0)
                if app is not None and app.name == "monitor-stack"]
        if apps:
            seen = edits_of(apps[0])
            if len(seen) == len(EXPECTED):
                break
        time.sleep(0.1)
    if seen != EXPECTED:
        print(f"edits read as {seen}, expected {EXPECTED}", file=sys.stderr)
        return 1
    print("edits read as " + ", ".join(f"{name} ({text})" for name, text in seen))
    return 0


if __name__ == "__main__":
    sys.exit(main())
