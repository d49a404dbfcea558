#!/usr/bin/env python3
"""Writes a Windows cursor (.cur) from an XPM drawing, at build time.

The cursor is 16-colour (4 bits a pixel) with a transparency mask, the form
every Windows release reads; its hot spot is the one the XPM's values line
gives, so the drawing stays the one place that says where the hand clicks.
Usage: xpm_to_cur.py IN.xpm OUT.cur
"""

import re
import struct
import sys


def read_xpm(path):
    """The width, height, hot spot, colour per pixel character and rows."""
    with open(path, encoding="ascii") as f:
        strings = re.findall(r'"([^"]*)"', f.read())
    values = strings[0].split()
    width, height, colours, per_pixel = (int(v) for v in values[:4])
    if len(values) < 6:
        sys.exit(f"{path}: the values line gives no hot spot")
    hot = (int(values[4]), int(values[5]))
    table = {}
    for line in strings[1 : 1 + colours]:
        key, rest = line[:per_pixel], line[per_pixel:].split()
        if "c" not in rest:
            sys.exit(f"{path}: colour {key!r} has no c value")
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            table[key] = None
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            table[key] = tuple(int(value[i : i + 2], 16) for i in (1, 3, 5))
        else:
            sys.exit(f"{path}: colour {value!r} is neither None nor #RRGGBB")
    rows = strings[1 + colours : 1 + colours + height]
    if len(rows) != height or any(len(r) != width * per_pixel for r in rows):
        sys.exit(f"{path}: the pixel rows do not match {width} x {height}")
    pixels = [[table[r[i : i + per_pixel]] for i in range(0, len(r), per_pixel)] for r in rows]
    return width, height, hot, pixels


def cursor(width, height, hot, pixels):
    palette = sorted({p for row in pixels for p in row if p is not None})
    if len(palette) > 16:
        sys.exit("more than 16 colours do not fit a 16-colour cursor")
    palette += [(0, 0, 0)] * (16 - len(palette))
    index = {c: i for i, c in enumerate(palette)}
    # Rows go bottom up; each is padded to four bytes.
    xor_stride = (width * 4 + 31) // 32 * 4
    and_stride = (width + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, p in enumerate(row):
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                line[x // 2] |= index[p] << (4 if x % 2 == 0 else 0)
        xor += line
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(xor) + len(mask),
                         0, 0, 16, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    image = header + colours + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, hot[0], hot[1], len(image),
                        len(directory) + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: xpm_to_cur.py IN.xpm OUT.cur")
    data = cursor(*read_xpm(sys.argv[1]))
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
