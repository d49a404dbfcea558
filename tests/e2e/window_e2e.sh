#!/usr/bin/env bash
# The program in a real X display, driven as a person would: type two names,
# press Enter, see the result box, close it, close the window.
# Usage: window_e2e.sh YUANFEN CLOSE_WINDOW
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
fi
shift
yuanfen=$1
close_window=$2
passed=0
failed=0

check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what" >&2
    fi
}

# The first window whose title is exactly $1, waiting up to 20 s.
find_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

"$yuanfen" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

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
status=0
for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
    check "program ended after its window closed" false
else
    wait $pid || status=$?
    check "program exited 0, not $status" test "$status" -eq 0
fi
trap - EXIT

echo "window e2e: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
