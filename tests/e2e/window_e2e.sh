#!/usr/bin/env bash
# The program in a real X display, driven as a person would: type two names,
# press Enter, see the result box, close it, close the window.
# Usage: window_e2e.sh YUANFEN CLOSE_WINDOW
set -uo pipefail

if [[ "${1:-}" != --inside ]]; then
    exec bash "$(dirname "$0")/xvfb.sh" 1024x768x24 bash "$0" --inside "$@"
fi
shift
yuanfen=$1
close_window=$2
. "$(dirname "$0")/lib.sh"

work=$(private_runtime_dir)
XDG_RUNTIME_DIR=$work "$yuanfen" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT

main=$(find_window '缘分测试 - 愿天下有情人终成眷属    v1.1') || { echo "FAILED: no main window" >&2; exit 1; }
geometry=$(xdotool getwindowgeometry "$main" | sed -n 's/ *Geometry: //p')
check "window is 385x137, not $geometry" test "$geometry" = 385x137

xdotool windowfocus --sync "$main" 2>/dev/null
xdotool type --delay 20 TOM 2>/dev/null
xdotool key Tab 2>/dev/null
xdotool type --delay 20 MARY 2>/dev/null
xdotool key Return 2>/dev/null

if box=$(find_window '缘分测试 - 测试结果'); then
    check "result box appeared" true
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return 2>/dev/null
    check "result box closed with Enter" gone '缘分测试 - 测试结果'
else
    check "result box appeared" false
fi

"$close_window" "$main"
wait_exit $pid
check "program exited 0 after its window closed, not $status" test "$status" = 0

report "window e2e"
