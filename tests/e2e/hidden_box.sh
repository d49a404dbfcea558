#!/usr/bin/env bash
# A result box taken off the screen from outside while it is open: unmapped
# by another client, and with a window manager that minimises a box on
# request (openbox; IceWM refuses to) also minimised. Each
# time the box comes back by itself, answers Enter and goes, and the window
# calculates again; a close request then ends the program with status 0 and
# nothing on stderr. What the box went through is read from the X server's
# own notices (xev), never guessed from time.
# Usage: hidden_box.sh [--window-manager] YUANFEN CLOSE_WINDOW
set -uo pipefail

. "$(dirname "$0")/lib.sh"
if [[ ${1:-} == --inside ]]; then
    shift
else
    tools=(xev xprop)
    [[ "${1:-}" == --window-manager ]] && tools+=(openbox)
    for tool in "${tools[@]}"; do
        command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool (scripts/deps.sh desktop)"; exit 77; }
    done
    own_display 1024x768x24 "$@"
fi
with_wm=false
[[ $1 == --window-manager ]] && { with_wm=true; shift; }
yuanfen=$1
close_window=$2

main_title='缘分测试 - 愿天下有情人终成眷属    v1.1'
box_title='缘分测试 - 测试结果'
work=$(private_runtime_dir)
pid=
wm=
spy=
trap 'kill $spy $pid $wm 2>/dev/null; wait $spy $pid $wm 2>/dev/null; rm -rf "$work"' EXIT

ways=(unmapped)
if $with_wm; then
    # Debian's settings for it, none of the user's.
    XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work openbox >"$work/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 $wm 2>/dev/null || break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "FAILED: openbox did not start: $(cat "$work/openbox.log")" >&2; exit 1; }
    ways+=(minimised)
fi

XDG_RUNTIME_DIR=$work "$yuanfen" 2>"$work/stderr" &
pid=$!
main=$(find_window "$main_title") || { echo "FAILED: no main window: $(cat "$work/stderr")" >&2; exit 1; }
xdo windowfocus --sync "$main" type --delay 20 TOM 2>/dev/null
xdo key Tab type --delay 20 MARY 2>/dev/null

# Starts logging the X server's notices about window $1, once the log shows
# that it listens.
spy_on() {
    : >"$work/notices"
    xev -id "$1" -event structure -event property >"$work/notices" 2>&1 &
    spy=$!
    for _ in $(seq 600); do
        xprop -id "$1" -f _YUANFEN_SPY 8s -set _YUANFEN_SPY ready 2>/dev/null
        grep -q _YUANFEN_SPY "$work/notices" && return 0
        sleep 0.1
    done
    return 1
}
unmap_noticed() {
    for _ in $(seq 600); do
        grep -q '^UnmapNotify event' "$work/notices" && return 0
        sleep 0.1
    done
    return 1
}

for way in "${ways[@]}"; do
    xdo windowfocus --sync "$main" key Return 2>/dev/null
    box=$(find_window "$box_title") || { check "$way: the result box appeared" false; break; }
    check "$way: the X server's notices are logged" spy_on "$box" || break
    case $way in
        unmapped) xdo windowunmap "$box" 2>/dev/null ;;
        minimised) xdo windowminimize "$box" 2>/dev/null ;;
    esac
    check "$way: the box was taken off the screen" unmap_noticed
    if again=$(find_window "$box_title"); then
        check "$way: the box came back" true
        check "$way: it is the same box" test "$again" = "$box"
        xdo windowfocus --sync "$again" key Return 2>/dev/null
        check "$way: the box answers Enter and goes" gone "$box_title"
    else
        check "$way: the box came back" false
    fi
    kill $spy 2>/dev/null
    wait $spy 2>/dev/null
    spy=
    check "$way: the program runs on" kill -0 $pid
done

"$close_window" "$main"
wait_exit $pid
check "a close request ends the program with 0, not $status" test "$status" = 0
check "nothing on stderr: $(cat "$work/stderr")" test ! -s "$work/stderr"

report "hidden box$($with_wm && echo ', under a window manager')"
