#!/usr/bin/env python3
"""Input for timing yuanfen-cli --jsonl: N lines of the kinds real input
holds, mixed at random, and no two lines alike.

- Chinese pairs, two or three characters a name, drawn from the whole of
  GB2312's level 1 (3755 characters, taken from Python's own gb2312 codec);
- Latin pairs, four to nine letters a name, in any case;
- both kinds with some characters written as \\u escapes;
- merge errors: a Chinese name with a Latin one, or a Latin name with a blank;
- bad lines: not JSON, a missing field, a name that is not a string, a
  string that is not closed.

The boy's name begins with the line's number, spelled in its characters, so
every line is distinct. The
counts of each outcome go to standard error as "result=R merge-error=M
error=E", for the caller to check the answers against.

Usage: mix.py N [SEED]
"""

import json
import random
import sys

LEVEL_1 = [bytes([row, cell]).decode("gb2312") for row in range(0xB0, 0xD8) for cell in range(0xA1, 0xFF)
           if (row, cell) < (0xD7, 0xFA)]
LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"


def numbered(number, alphabet, width, extra, rng):
    """A name that begins with NUMBER spelled in WIDTH characters of ALPHABET,
    shuffled so that neighbours look nothing alike, then EXTRA random ones."""
    size = len(alphabet) ** width
    number = (number * 1_000_003 + 12_345) % size  # a bijection: 1,000,003 is a prime not dividing size
    name = []
    for _ in range(width):
        number, digit = divmod(number, len(alphabet))
        name.append(alphabet[digit])
    name.extend(rng.choice(alphabet) for _ in range(extra))
    return "".join(name)


def escaped(name, rng):
    """NAME as JSON, some of its characters written as \\u escapes."""
    return "".join(f"\\u{ord(c):04x}" if rng.random() < 0.5 else c for c in name)


def quoted(name):
    return json.dumps(name, ensure_ascii=False)[1:-1]


def line(i, rng):
    """Line I and its outcome: "result", "merge-error" or "error"."""
    kind = rng.random()
    chinese = lambda n: numbered(n, LEVEL_1, 2, rng.randrange(2), rng)  # noqa: E731
    latin = lambda n: numbered(n, LETTERS, 4, rng.randrange(6), rng)  # noqa: E731
    girl_number = rng.randrange(1 << 30)
    if kind < 0.40:
        boy, girl, outcome = chinese(i), chinese(girl_number), "result"
    elif kind < 0.75:
        boy, girl, outcome = latin(i), latin(girl_number), "result"
    elif kind < 0.85:
        if rng.random() < 0.5:
            boy, girl = chinese(i), chinese(girl_number)
        else:
            boy, girl = latin(i), latin(girl_number)
        return f'{{"boy":"{escaped(boy, rng)}","girl":"{escaped(girl, rng)}"}}', "result"
    elif kind < 0.95:
        if rng.random() < 0.5:
            boy, girl = chinese(i), latin(girl_number)
        else:
            boy, girl = latin(i) + " " + latin(girl_number), latin(girl_number + 1)
        outcome = "merge-error"
    else:
        boy = quoted(latin(i))
        bad = rng.randrange(4)
        if bad == 0:
            return f"boy={boy} girl={latin(girl_number)}", "error"
        if bad == 1:
            return f'{{"boy":"{boy}"}}', "error"
        if bad == 2:
            return f'{{"boy":"{boy}","girl":{girl_number}}}', "error"
        return f'{{"boy":"{boy}","girl":"{latin(girl_number)}}}', "error"
    return f'{{"boy":"{quoted(boy)}","girl":"{quoted(girl)}"}}', outcome


def main(argv):
    if len(argv) not in (2, 3) or not argv[1].isdigit():
        print("usage: mix.py N [SEED]", file=sys.stderr)
        return 2
    rng = random.Random(int(argv[2]) if len(argv) == 3 else 20270102)
    counts = {"result": 0, "merge-error": 0, "error": 0}
    out = sys.stdout
    for i in range(int(argv[1])):
        text, outcome = line(i, rng)
        counts[outcome] += 1
        out.write(text)
        out.write("\n")
    print(" ".join(f"{kind}={count}" for kind, count in counts.items()), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
