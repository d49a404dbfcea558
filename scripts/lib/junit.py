#!/usr/bin/env python3
"""What a ctest JUnit report (ctest --output-junit) says, for the test command.

ctest marks a test that skipped itself (SKIP_RETURN_CODE or
SKIP_REGULAR_EXPRESSION) as "notrun" with a <skipped> message beginning
"SKIP_"; any other "notrun" (its executable missing, a fixture that failed)
is a test that could not run, and counts as failed. Disabled tests count as
nothing.

Usage: junit.py count FILE      prints "PASSED FAILED SKIPPED"
       junit.py failures FILE   each failed test's name and the last lines it printed
"""

import sys
import xml.etree.ElementTree as ElementTree

# One long output must not hide the others.
LAST_LINES = 40


def outcome(case):
    """'passed', 'failed', 'skipped' or None (disabled) for one <testcase>."""
    status = case.get("status")
    if status == "run":
        return "passed"
    if status == "fail":
        return "failed"
    if status == "notrun":
        skipped = case.find("skipped")
        message = skipped.get("message", "") if skipped is not None else ""
        return "skipped" if message.startswith("SKIP_") else "failed"
    return None


def cases(path):
    return ElementTree.parse(path).getroot().iter("testcase")


def count(path):
    totals = {"passed": 0, "failed": 0, "skipped": 0}
    for case in cases(path):
        kind = outcome(case)
        if kind is not None:
            totals[kind] += 1
    print(totals["passed"], totals["failed"], totals["skipped"])


def failures(path):
    for case in cases(path):
        if outcome(case) != "failed":
            continue
        lines = (case.findtext("system-out") or "").splitlines()
        what = "could not run" if case.get("status") == "notrun" else "failed"
        if not lines:
            print(f"{case.get('name')} {what}, printing nothing")
        elif len(lines) > LAST_LINES:
            print(f"{case.get('name')} {what}; the last {LAST_LINES} of the {len(lines)} lines it printed:")
        else:
            print(f"{case.get('name')} {what}, printing:")
        for line in lines[-LAST_LINES:]:
            print(line)


def main(argv):
    commands = {"count": count, "failures": failures}
    if len(argv) != 3 or argv[1] not in commands:
        print("usage: junit.py count|failures FILE", file=sys.stderr)
        return 2
    try:
        commands[argv[1]](argv[2])
    except (OSError, ElementTree.ParseError) as error:
        print(f"junit.py: cannot read the JUnit report {argv[2]}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
