"""Finds the window on one Weston output in a picture of the X screen.

Weston's x11 backend draws each output into an X window, and every window on
it is drawn over a plain blue background, so the window is the one block of
rows and columns that are not blue. A row or column counts only with more than
a few such pixels, which leaves out the pointer.

Usage: screen.py LEFT TOP WIDTH HEIGHT   -> prints "x y width height" or "none"
"""
import subprocess
import sys

BACKGROUND = (0, 0, 255)


def grab():
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    magic, size, _, pixels = data.split(b"\n", 3)
    assert magic == b"P6", magic
    width, height = map(int, size.split())
    return width, pixels


def window_in(left, top, width, height):
    screen_width, pixels = grab()
    rows = [0] * height
    columns = [0] * width
    for y in range(height):
        start = ((top + y) * screen_width + left) * 3
        line = pixels[start:start + width * 3]
        for x in range(width):
            if tuple(line[x * 3:x * 3 + 3]) != BACKGROUND:
                rows[y] += 1
                columns[x] += 1
    ys = [y for y, n in enumerate(rows) if n > 40]
    xs = [x for x, n in enumerate(columns) if n > 40]
    if not xs or not ys:
        return None
    return left + xs[0], top + ys[0], xs[-1] - xs[0] + 1, ys[-1] - ys[0] + 1


if __name__ == "__main__":
    found = window_in(*map(int, sys.argv[1:5]))
    print(" ".join(map(str, found)) if found else "none")
