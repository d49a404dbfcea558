#!/usr/bin/env bash
# Runs one test of the Windows build that sub_build.sh made, by that build's
# own ctest, and so under Wine through its emulator; skips when it was not made.
# Usage: tests/windows/sub_test.sh BUILD_DIR TEST
set -uo pipefail
build=$1 name=$2
if [[ ! -f $build/CTestTestfile.cmake ]]; then
    echo "skipped: the Windows build was not made (see the windows_build test)"
    exit 77
fi
output=$(ctest --test-dir "$build" -R "^$name\$" --no-tests=error --output-on-failure 2>&1)
status=$?
echo "$output"
# ctest counts a skipped test as passed.
if [[ $status -eq 0 ]] && grep -q '\*\*\*Skipped' <<<"$output"; then exit 77; fi
exit "$status"
