"""Reads, through the AT-SPI accessibility tree as a screen reader does, the frequency field and
the error box's message, and checks that each shows the control characters it holds as their
pictures with all that follows them. Exits 1 with what was read when not."""
import sys
import time

import pyatspi

FIELD = "частота"
SHOWN = "1\u24002\u241b3"
MESSAGE = "'" + SHOWN + "' is not a valid integer value"


def nodes_of(application):
    stack = [application]
    while stack:
        node = stack.pop()
        yield node
        stack.extend(child for child in node if child is not None)


def read():
    """(the field's text, the texts of the labels) of the running program, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "monitor-stack":
            continue
        field, labels = None, []
        for node in nodes_of(app):
            if node.getRoleName() == "text" and node.name == FIELD:
                text = node.queryText()
                field = text.getText(0, text.characterCount)
            elif node.getRoleName() == "label":
                labels.append(node.name)
        return field, labels
    return None


def main():
    seen = None
    for _ in range(100):
        seen = read()
        if seen and seen[0] == SHOWN and MESSAGE in seen[1]:
            print(f"the field reads {seen[0]!r}; the box reads {MESSAGE!r}")
            return 0
        time.sleep(0.1)
    print(f"read {seen!r}, expected the field {SHOWN!r} and a label {MESSAGE!r}",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
