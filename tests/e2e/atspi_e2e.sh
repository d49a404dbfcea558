#!/usr/bin/env bash
# The program as a screen reader sees it, in a private X display and a private
# session bus: the accessible tree, a calculation driven through AT-SPI, the
# result box read back, the credit link's action (seen by an xdg-open stub on
# PATH), then a close that ends the program with status 0.
# Usage: atspi_e2e.sh YUANFEN CLOSE_WINDOW EXPECTED_PAGE
set -uo pipefail

here=$(dirname "$0")
. "$here/lib.sh"
# Skipped, not failed, where the desktop packages are not installed.
if [[ ${1:-} == --inside ]]; then
    shift
else
    skip_without dbus-run-session
    own_display 1024x768x24 "$@"
fi
yuanfen=$1
close_window=$2
export YUANFEN_EXPECTED_PAGE=$3

work=$(private_runtime_dir)
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<'STUB'
#!/bin/sh
printf '%s\n' "$1" >>"$YUANFEN_OPENED"
STUB
chmod +x "$work/bin/xdg-open"
export YUANFEN_OPENED=$work/opened XDG_RUNTIME_DIR=$work

PATH="$work/bin:$PATH" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$yuanfen" 2>"$work/stderr" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT

check "the AT-SPI checks" /usr/bin/python3 "$here/atspi_check.py" "$YUANFEN_OPENED"

main=$(find_window '缘分测试 - 愿天下有情人终成眷属    v1.1') || { echo "FAILED: no main window: $(cat "$work/stderr")" >&2; exit 1; }
"$close_window" "$main"
wait_exit $pid
check "program exited 0 after its window closed, not $status" test "$status" = 0
# Qt notes each question about an object that has gone: the result box's
# parts, asked about by the screen reader's side as the box closes. That race
# is between the bus's two ends, and nothing the program does or can stop.
grep -v '^qt\.accessibility\.atspi: Could not find accessible on path: ' "$work/stderr" >"$work/own"
check "nothing else on stderr: $(cat "$work/own")" test ! -s "$work/own"

report "at-spi e2e"
