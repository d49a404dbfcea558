"""Prints the text of the program's message box as AT-SPI reads it, waiting up
to 10 s for the box; prints nothing if none comes.

Usage: box_text.py
"""
import sys
import time

import pyatspi
from gi.repository import GLib


def box_text():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "yuanfen":
            continue
        for i in range(app.childCount):
            box = app.getChildAtIndex(i)
            if box is None or box.getRole() != pyatspi.ROLE_ALERT:
                continue
            for j in range(box.childCount):
                child = box.getChildAtIndex(j)
                if child is not None and child.getRole() == pyatspi.ROLE_LABEL:
                    return child.name
    return None


end = time.time() + 10
while time.time() < end:
    try:
        text = box_text()
    except GLib.GError:  # an object went while it was being read
        text = None
    if text is not None:
        sys.stdout.write(text)
        break
    time.sleep(0.1)
