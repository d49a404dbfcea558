#!/usr/bin/env python3
"""The README's fenced sh and console blocks, found by their first line.

tests/readme/blocks.md names each block the README shows by a section
("## package") holding its first line ("first line: ..."); the block itself
is read from README.md, wherever it stands. A first line is compared without
trailing blanks, and in a sh block without its trailing "# comment", so the
prose and the comments around a block may change freely.

Usage: blocks.py README BLOCKS check            every README block named once, every name shown once
       blocks.py README BLOCKS sections LANG    the sections whose block is fenced as LANG
       blocks.py README BLOCKS body SECTION     the lines of that section's block
"""

import re
import sys

LANGS = ("sh", "console")


class Problem(Exception):
    pass


def key(lang, line):
    """A block's first line as blocks.md names it."""
    if lang == "sh":
        line = re.sub(r"\s+#.*$", "", line)
    return line.rstrip()


def readme_blocks(path):
    """(lang, first line number, lines) of each sh or console block."""
    blocks, inside = [], None
    with open(path, encoding="utf-8") as readme:
        for number, line in enumerate(readme.read().splitlines(), start=1):
            if inside is None:
                fence = re.fullmatch(r"```(\w*)\s*", line)
                if fence and fence.group(1) in LANGS:
                    inside = (fence.group(1), number + 1, [])
                elif fence:
                    inside = (None, number + 1, [])
            elif line.rstrip() == "```":
                if inside[0] is not None:
                    blocks.append(inside)
                inside = None
            else:
                inside[2].append(line)
    if inside is not None:
        raise Problem(f"{path}: the block that opens on line {inside[1] - 1} is never closed")
    return blocks


def named_sections(path):
    """{section: first line} from blocks.md, in its order."""
    sections, section = {}, None
    with open(path, encoding="utf-8") as blocks:
        for number, line in enumerate(blocks.read().splitlines(), start=1):
            if line.startswith("## "):
                section = line[3:].strip()
                if section in sections:
                    raise Problem(f"{path}:{number}: a second section \"{section}\"")
                sections[section] = None
            elif line.startswith("first line: ") and section is not None:
                if sections[section] is not None:
                    raise Problem(f"{path}:{number}: section \"{section}\" names a second first line")
                sections[section] = line[len("first line: "):].rstrip()
    for section, first in sections.items():
        if first is None:
            raise Problem(f"{path}: section \"{section}\" has no \"first line: \" line")
    return sections


def problems(readme, blocks):
    """What is wrong between the two files, one message a fault."""
    sections = named_sections(blocks)
    shown = readme_blocks(readme)
    found = []
    by_first = {}
    for lang, number, lines in shown:
        first = key(lang, lines[0]) if lines else ""
        by_first.setdefault(first, []).append((lang, number))
    for first, places in by_first.items():
        if len(places) > 1:
            lines = ", ".join(str(number) for _, number in places)
            found.append(f"README.md shows {len(places)} blocks that begin \"{first}\" (lines {lines}); "
                         "give each a first line of its own")
    named = {first: section for section, first in sections.items()}
    for section, first in sections.items():
        if first not in by_first:
            found.append(f"blocks.md's section \"{section}\" names the block that begins \"{first}\", "
                         "which README.md does not show: if the block's first line changed, "
                         "write the new one in blocks.md; if the block went, remove the section")
    for first, places in by_first.items():
        if first not in named:
            lang, number = places[0]
            how = " and a case in check.sh that runs it" if lang == "sh" else ""
            found.append(f"README.md line {number} begins a {lang} block, \"{first}\", that blocks.md "
                         f"does not name: add a section naming it to tests/readme/blocks.md{how}")
    return found


def block(readme, blocks, section):
    sections = named_sections(blocks)
    if section not in sections:
        raise Problem(f"blocks.md has no section \"{section}\"")
    for lang, _, lines in readme_blocks(readme):
        if lines and key(lang, lines[0]) == sections[section]:
            return lang, lines
    raise Problem(f"README.md shows no block that begins \"{sections[section]}\" (blocks.md's \"{section}\")")


def main(argv):
    if len(argv) < 4:
        print(__doc__.split("Usage: ")[1], file=sys.stderr)
        return 2
    readme, blocks, command = argv[1:4]
    try:
        if command == "check" and len(argv) == 4:
            found = problems(readme, blocks)
            for message in found:
                print(message)
            return 1 if found else 0
        if command == "sections" and len(argv) == 5:
            # A section whose block is not shown is check's to report.
            shown = {key(lang, lines[0]): lang for lang, _, lines in readme_blocks(readme) if lines}
            for section, first in named_sections(blocks).items():
                if shown.get(first) == argv[4]:
                    print(section)
            return 0
        if command == "body" and len(argv) == 5:
            _, lines = block(readme, blocks, argv[4])
            for line in lines:
                print(line)
            return 0
    except (OSError, Problem) as problem:
        print(f"blocks.py: {problem}", file=sys.stderr)
        return 1
    print(__doc__.split("Usage: ")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
