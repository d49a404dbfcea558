#!/usr/bin/env python3
"""Writes the inputs jsonl_identical.sh gives both programs: every UTF-16 code
unit, escaped and raw, and a corpus of generated lines, fixed by its seed.
Usage: make_inputs.py UNITS_FILE CORPUS_FILE"""
import json
import random
import sys


def units(path):
    with open(path, "wb") as out:
        for unit in range(0x10000):
            escaped = "\\u%04x" % unit
            out.write(('{"boy":"%s","girl":"%s"}\n' % (escaped, escaped)).encode())
            if not 0xD800 <= unit < 0xE000:
                raw = chr(unit).encode("utf-8")
                out.write(b'{"boy":"' + raw + '三","girl":"李四"}\n'.encode())


def hanzi(rng):
    # A GB2312 character, from the table's rows of Chinese characters.
    while True:
        try:
            return bytes([rng.randint(0xB0, 0xF7), rng.randint(0xA1, 0xFE)]).decode("gb2312")
        except UnicodeDecodeError:
            pass


def name(rng, kinds):
    pools = [
        lambda: hanzi(rng),
        lambda: rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
        lambda: rng.choice("abcdefghijklmnopqrstuvwxyz"),
        lambda: rng.choice(" 0123456789.,-_'!?()·、。，"),
        lambda: rng.choice(["é", "ß", "ǅ", "Ａ", "ｚ", "😀", "𠀀", "€", "\t", "\u200e", "\u00a0"]),
    ]
    return "".join(pools[rng.choice(kinds)]() for _ in range(rng.randint(0, 12)))


def pair(rng):
    # Mostly names the calculation gets to the end of: Chinese with Chinese,
    # Latin with Latin, with a mark now and then; the rest anything.
    pick = rng.random()
    kinds = [0] * 6 + [3] if pick < 0.4 else [1, 2] * 3 + [3] if pick < 0.75 else [0, 1, 2, 3, 4]
    return name(rng, kinds), name(rng, kinds)


def corpus(path, lines=10000):
    rng = random.Random(20270102)
    with open(path, "wb") as out:
        out.write(b"\xef\xbb\xbf")
        for _ in range(lines):
            pick = rng.random()
            if pick < 0.9:
                boy, girl = pair(rng)
                line = json.dumps({"boy": boy, "girl": girl}, ensure_ascii=rng.random() < 0.3)
            elif pick < 0.95:
                line = rng.choice(['{"boy":"TOM"}', "[1,2]", "not json", "", " ",
                                   '{"boy":"A","girl":"B"} x', '{"boy":"\\ud800","girl":"A"}'])
            else:
                boy, girl = pair(rng)
                line = '{"girl":%s,"boy":%s,"n":%d}' % (json.dumps(girl), json.dumps(boy),
                                                       rng.randint(-9, 9))
            out.write(line.encode("utf-8") + (b"\r\n" if rng.random() < 0.2 else b"\n"))


units(sys.argv[1])
corpus(sys.argv[2])
