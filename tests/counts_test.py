#!/usr/bin/env python3
"""The test command's count line and failure report, read from a ctest JUnit
report (tests/data/junit/ctest.xml holds one test of each kind ctest writes).

Usage: counts_test.py SOURCE_DIR
"""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
LIB = os.path.join(SOURCE, "scripts", "lib")
REPORT = os.path.join(SOURCE, "tests", "data", "junit", "ctest.xml")


def bash(script, *args):
    """What a bash script that has sourced counts.sh and failed_output.sh prints."""
    preamble = f'source "{LIB}/counts.sh"; source "{LIB}/failed_output.sh"\n'
    return subprocess.run(["bash", "-c", preamble + script, "bash", *args],
                          capture_output=True, text=True, check=False)


class CountLine(unittest.TestCase):
    def test_counts_each_kind_of_test(self):
        # passes; fails, times_out, fails_at_length, has_no_executable and
        # lost_its_fixture fail; the two SKIP_ ones skip; is_disabled is nothing.
        cases = [
            ("one report and the fuzz targets",
             'count_junit "$1" plain; count_fuzz 2 0; print_counts',
             "tests: 3 passed, 5 failed, 2 skipped (8 plain, 2 fuzz targets)\n"),
            ("two reports, one fuzz finding",
             'count_junit "$1" plain; count_junit "$1" sanitized; count_fuzz 1 1; print_counts',
             "tests: 3 passed, 11 failed, 4 skipped (8 plain, 8 sanitized, 2 fuzz targets)\n"),
            ("a step that failed before its tests",
             'count_failed_step; print_counts',
             "tests: 0 passed, 1 failed (1 failed step)\n"),
            ("one fuzz target",
             'count_fuzz 1 0; print_counts',
             "tests: 1 passed, 0 failed (1 fuzz target)\n"),
        ]
        for name, script, expected in cases:
            with self.subTest(name):
                done = bash(script, REPORT)
                self.assertEqual(done.stdout, expected, done.stderr)

    def test_a_report_that_cannot_be_read_is_a_failed_step(self):
        with tempfile.TemporaryDirectory() as folder:
            cut = os.path.join(folder, "junit.xml")
            with open(cut, "w", encoding="utf-8") as report:
                report.write('<testsuite><testcase name="half')
            for name, path in [("cut short", cut), ("missing", os.path.join(folder, "none.xml"))]:
                with self.subTest(name):
                    done = bash('count_junit "$1" plain; echo "status $?"; print_counts', path)
                    self.assertEqual(done.stdout, "status 1\ntests: 0 passed, 1 failed (1 failed step)\n")
                    self.assertIn(f"cannot read the JUnit report {path}", done.stderr)


class FailedOutput(unittest.TestCase):
    def test_shows_each_failed_test_with_the_end_of_what_it_printed(self):
        done = bash('failed_output "$1"', REPORT)
        self.assertEqual(done.returncode, 0, done.stderr)
        expected = (
            'fails failed, printing:\n'
            'expected <9> & got "14"\n'
            '1/1 Test #1: quoted ...***Failed\n'
            'has_no_executable could not run, printing:\n'
            'Unable to find executable: /nowhere/tool\n'
            'times_out failed, printing nothing\n'
            'lost_its_fixture could not run, printing:\n'
            'Failed test dependencies: times_out\n'
            'fails_at_length failed; the last 40 of the 45 lines it printed:\n'
            + "".join(f"line {i}\n" for i in range(6, 46)))
        self.assertEqual(done.stdout, expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
