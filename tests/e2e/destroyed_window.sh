#!/usr/bin/env bash
# A window destroyed from outside (no close request) ends the program with one
# line on stderr and status 1, idle or in the middle of a calculation, and no
# box appears after it.
# Usage: destroyed_window.sh YUANFEN
set -uo pipefail

if [[ "${1:-}" != --inside ]]; then
    exec bash "$(dirname "$0")/xvfb.sh" 1024x768x24 bash "$0" --inside "$@"
fi
shift
yuanfen=$1
. "$(dirname "$0")/lib.sh"

work=$(private_runtime_dir)
pid=
clip=
trap 'kill $pid $clip 2>/dev/null; rm -rf "$work"' EXIT
printf '啊%.0s' $(seq 16383) >"$work/names"

for when in idle calculating; do
    XDG_RUNTIME_DIR=$work "$yuanfen" 2>"$work/stderr" &
    pid=$!
    main=$(find_window '缘分测试 - 愿天下有情人终成眷属    v1.1') || { echo "FAILED: $when: no main window" >&2; exit 1; }
    if [[ $when == calculating ]]; then
        xclip -quiet -selection clipboard -i "$work/names" >/dev/null 2>&1 &
        clip=$!
        sleep 0.3
        xdotool windowfocus --sync "$main" key ctrl+v Tab ctrl+v Return 2>/dev/null
        sleep 0.5
    fi
    xdotool windowclose "$main" 2>/dev/null
    wait_exit $pid 50
    check "$when: exit status 1, not $status" test "$status" = 1
    check "$when: one line on stderr: $(cat "$work/stderr")" \
        test "$(cat "$work/stderr")" = "yuanfen: the window was destroyed without being closed; ending"
    check "$when: no box after it" bash -c "! xdotool search --name '^缘分测试 - 测试结果\$' >/dev/null 2>&1"
    [[ -n "$clip" ]] && kill $clip 2>/dev/null
    clip=
done

report "destroyed window"
