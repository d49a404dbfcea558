#!/usr/bin/env bash
# Started with no display, the program says so in one line and names the command line.
# Usage: no_display.sh YUANFEN
set -uo pipefail
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1 >/dev/null)
status=$?
failed=0
[[ $status -eq 1 ]] || { echo "FAILED: exit status $status, not 1" >&2; failed=$((failed + 1)); }
[[ $(printf '%s\n' "$err" | wc -l) -eq 1 ]] || { echo "FAILED: not one line: $err" >&2; failed=$((failed + 1)); }
[[ $err == *"no display"*"yuanfen-cli"* ]] || { echo "FAILED: message: $err" >&2; failed=$((failed + 1)); }
echo "no display: $((3 - failed)) passed, $failed failed"
[[ $failed -eq 0 ]]
