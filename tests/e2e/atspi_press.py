#!/usr/bin/python3
"""Presses a push button of a running program through the AT-SPI bus, as a
screen reader does, and says whether it could.

usage: atspi_press.py PROGRAM BUTTON [SECONDS]

Waits up to SECONDS (default 60) for the program to appear on the bus with an
enabled push button of that name, then runs the button's first action (press).
Exits 0 once pressed, 1 when no such button came in time.
"""
import sys
import time

import pyatspi


def find_button(node, name):
    if node is None:
        return None
    try:
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
            if node.getState().contains(pyatspi.STATE_ENABLED):
                return node
        for index in range(node.childCount):
            found = find_button(node.getChildAtIndex(index), name)
            if found is not None:
                return found
    except Exception:  # a window may go while it is read
        pass
    return None


def main():
    program, button = sys.argv[1], sys.argv[2]
    deadline = time.monotonic() + (float(sys.argv[3]) if len(sys.argv) > 3 else 60)
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == program:
                found = find_button(application, button)
                if found is not None:
                    found.queryAction().doAction(0)
                    return 0
        time.sleep(0.2)
    print(f"no enabled button {button!r} of {program!r} on the AT-SPI bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
