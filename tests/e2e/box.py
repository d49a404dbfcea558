"""The program's message box as AT-SPI sees it, waiting up to 30 s for one.

    box.py text   prints the box's text (nothing if no box comes)
    box.py ok     presses the box's OK button; fails if no box comes

Pressing OK through AT-SPI needs neither the box's place on the screen nor
the keyboard focus, which a compositor may give elsewhere after a remap.
"""
import sys
import time

import pyatspi
from gi.repository import GLib


def children(accessible, role):
    found = (accessible.getChildAtIndex(i) for i in range(accessible.childCount))
    return [child for child in found if child is not None and child.getRole() == role]


def descendants(accessible, role):
    found = []
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRole() == role:
            found.append(child)
        found += descendants(child, role)
    return found


def the_box():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "yuanfen":
            boxes = children(app, pyatspi.ROLE_ALERT)
            if boxes:
                return boxes[0]
    return None


def text(box):
    labels = children(box, pyatspi.ROLE_LABEL)
    if not labels:
        return None
    sys.stdout.write(labels[0].name)
    return True


def ok(box):
    for button in descendants(box, pyatspi.ROLE_PUSH_BUTTON):
        if button.name == "OK":
            action = button.queryAction()
            for i in range(action.nActions):
                if action.getName(i) == "Press":
                    return action.doAction(i)
    return None


def main():
    act = {"text": text, "ok": ok}[sys.argv[1]]
    end = time.time() + 30
    while time.time() < end:
        try:
            box = the_box()
            if box is not None and act(box):
                return 0
        except GLib.GError:  # an object went while it was being read
            pass
        time.sleep(0.1)
    return 1


if __name__ == "__main__":
    sys.exit(main())
