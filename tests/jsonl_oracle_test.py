#!/usr/bin/env python3
"""Holds the --jsonl line reading against Python's json module, a parser of
its own: on tricky lines and on many random ones, both must agree on which
lines are JSON, which are objects with two string names, and on the names'
UTF-16 code units, lone surrogates included.

Usage: jsonl_oracle_test.py JSONL_NAMES   (the program tests/support/jsonl_names.cpp)
"""

import json
import math
import random
import subprocess
import sys

BOM = b"\xef\xbb\xbf"

FIXED = [
    b'{"boy":"TOM","girl":"MARY"}',
    b'{"boy":"\\u554a\\uD800","girl":"\\uDC00\\uD800"}',
    b'{"boy":"\\uD83D\\uDE00","girl":"\\uD83D\\uD83D\\uDE00"}',
    b'{"boy":"\\u0000","girl":"a\\"\\\\\\/\\b\\f\\n\\r\\tb"}',
    b'{"b\\u006fy":"A","girl":"B","boy":"C"}',
    b'{"boy":"A","girl":"B","x":[1,-0,0.5e-3,1E+2,18446744073709551616,1e-400]}',
    b'{"boy":"A","girl":"B","x":1e400}',
    b'{"boy":"A","girl":"B","x":1e-99999999999999999999}',
    b'{"boy":"A","girl":"B","x":1e-9999999999999999999}',
    b'{"boy":"A","girl":"B","x":1e+00000000000000000001}',
    b'{"boy":"A","girl":"B","x":0e0000000000000000001}',
    b'{"boy":"A","girl":"B","x":01}',
    b'{"boy":"A","girl":"B","x":NaN}',
    b'{"boy":"A","girl":"B","x":tru}',
    b'{"boy":"A","girl":"B"} ',
    b'{"boy":"A","girl":"B"}x',
    b'{"boy":"A","girl":"B"}{}',
    b'{"boy":"A","girl":"B"}\x00',
    b'{"boy":"A\x00","girl":"B"}',
    b'{"boy":"A\t","girl":"B"}',
    b'{"boy":"A\x7f","girl":"B"}',
    b'{"boy":"\xe5\xbc\xa0\xf0\x9f\x98\x80","girl":"\xc3\xa9"}',
    b'{"boy":"\xed\xa0\x80","girl":"B"}',
    b'{"boy":"\xc0\x80","girl":"B"}',
    b'{"boy":"A","girl":"B"' + b"]",
    BOM + b'{"boy":"A","girl":"B"}',
    b' ' + BOM + b'{"boy":"A","girl":"B"}',
    b"[1,2]",
    b'"TOM"',
    b"",
    b"   ",
    b"{}",
    b'{"boy":1,"girl":"B"}',
    b'{"boy":"A","girl":["B"]}',
    b'{"boy":"A","girl":"B","x":' + b"[" * 40 + b"{}" + b"]" * 40 + b"}",
]

PIECES = [b"{", b"}", b"[", b"]", b":", b",", b'"', b"\\", b"u", b"d", b"D", b"8", b"c", b"0",
          b"e", b"-", b".", b"1", b" ", b"\t", b"\r", b"\x00", b"\x01", b"\x7f", b"\xc3",
          b"\xa9", b"\xed", b"\xa0", b"\x80", b"\xff", b"\xef\xbb\xbf", b"null", b"true", b"x"]


def random_string(rng):
    parts = []
    for _ in range(rng.randrange(6)):
        kind = rng.randrange(7)
        if kind == 0:
            parts.append("\\u%04x" % rng.choice([rng.randrange(0x10000), rng.randrange(0xD800, 0xE000)]))
        elif kind == 1:
            parts.append(rng.choice(['\\"', "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t"]))
        elif kind == 2:
            parts.append(rng.choice(["张", "三", "é", "😀", "\u3000", "？", "\u7fff"]))
        else:
            parts.append(rng.choice(["A", "b", "TOM", "Mary", " ", "!", "3"]))
    return '"' + "".join(parts) + '"'


def random_value(rng, depth=0):
    kind = rng.randrange(8 if depth < 5 else 5)
    if kind == 0:
        return random_string(rng)
    if kind == 1:
        return rng.choice(["0", "-0", "7", "-12.5", "1e3", "2E-2", "0.1e+1", "123456789012345678901234"])
    if kind == 2:
        return rng.choice(["true", "false", "null"])
    if kind in (3, 4):
        return random_string(rng)
    if kind == 5:
        return "[" + ",".join(random_value(rng, depth + 1) for _ in range(rng.randrange(4))) + "]"
    fields = [random_string(rng) + ":" + random_value(rng, depth + 1) for _ in range(rng.randrange(4))]
    return "{" + ",".join(fields) + "}"


def random_line(rng):
    fields = []
    for name in rng.sample(["boy", "girl", "note", "boy"], rng.randrange(1, 5)):
        value = random_string(rng) if rng.random() < 0.8 else random_value(rng)
        fields.append('"%s":%s' % (name, value))
    line = ("{" + rng.choice(["", " "]) + ",".join(fields) + "}").encode("utf-8", "surrogatepass")
    for _ in range(rng.choice([0, 0, 1, 1, 2, 3])):
        at = rng.randrange(len(line) + 1)
        mutation = rng.randrange(3)
        if mutation == 0:
            line = line[:at] + line[at + 1:]
        elif mutation == 1:
            line = line[:at] + rng.choice(PIECES) + line[at:]
        else:
            line = line[:at] + rng.choice(PIECES) + line[at + 1:]
    return line


def finite(text):
    # The batch's own limit, simdjson's: no exponent of more than 19 digits.
    if len(text.lower().partition("e")[2].lstrip("+-")) > 19:
        raise ValueError("exponent too long")
    number = float(text)
    if not math.isfinite(number):
        raise ValueError("out of range")
    return number


def refuse(text):
    raise ValueError(text)


def units(text):
    raw = text.encode("utf-16-le", "surrogatepass")
    return "".join("%04x" % (raw[i] | raw[i + 1] << 8) for i in range(0, len(raw), 2)) or "-"


def expected(line, number):
    """What Python makes of a line: bad, shape, scalar (no object, either way), or names."""
    if number == 1 and line.startswith(BOM):
        line = line[len(BOM):]
    try:
        text = line.decode("utf-8")
    except UnicodeDecodeError:
        return ("bad",)
    if text.startswith("\ufeff"):
        return ("bad",)  # the program's own rule, whatever a parser would skip
    try:
        value = json.loads(text, parse_float=finite, parse_int=finite, parse_constant=refuse)
    except (ValueError, RecursionError):
        return ("bad",)
    if text.strip(" \t\r\n")[:1] not in ("{", "["):
        return ("scalar",)
    if not isinstance(value, dict):
        return ("shape",)
    boy, girl = value.get("boy"), value.get("girl")
    if isinstance(boy, str) and isinstance(girl, str):
        return ("names", units(boy), units(girl))
    return ("shape",)


def main():
    rng = random.Random(20240611)
    lines = FIXED + [random_line(rng) for _ in range(20000)]
    lines = [line for line in lines if b"\n" not in line and not line.endswith(b"\r")]
    run = subprocess.run([sys.argv[1]], input=b"\n".join(lines) + b"\n", capture_output=True,
                         check=True)
    answers = run.stdout.decode("utf-8").split("\n")[:-1]
    if len(answers) != len(lines):
        print(f"{len(lines)} lines in, {len(answers)} answers out")
        return 1
    failed = 0
    for number, (line, answer) in enumerate(zip(lines, answers), start=1):
        want = expected(line, number)
        got = answer.split(" ")
        kind = got[0]
        if want[0] == "scalar":
            agree = kind in ("bad", "shape")
        elif want[0] == "names":
            agree = tuple(got) == want
        else:
            agree = kind == want[0]
        if not agree:
            failed += 1
            if failed <= 20:
                print(f"line {number}: {line!r}\n  python: {' '.join(want)}\n  batch:  {answer}")
    print(f"{len(lines) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
