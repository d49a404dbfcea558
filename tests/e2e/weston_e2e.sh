#!/usr/bin/env bash
# The program under Weston, Wayland's reference compositor, with the pointer
# and keyboard of a private Xvfb (Weston's x11 backend): start, a calculation
# and its box, a click on every button that Qt's decoration draws on the
# window and on the box, and a close that ends the program with status 0.
#
# Weston places each new window at random on the output under the pointer, so
# it runs two outputs side by side: the window maps on the left one, its box
# on the right one, and each is found alone on its output.
# Usage: weston_e2e.sh YUANFEN
set -uo pipefail

if [[ "${1:-}" != --inside ]]; then
    # Skipped, not failed, where the desktop packages are not installed.
    . "$(dirname "$0")/lib.sh"
    skip_without weston dbus-run-session import
    exec bash "$(dirname "$0")/xvfb.sh" 1280x480x24 dbus-run-session -- bash "$0" --inside "$@"
fi
shift
yuanfen=$1
here=$(dirname "$0")
. "$here/lib.sh"

work=$(private_runtime_dir)
export XDG_RUNTIME_DIR=$work
weston=
pid=
# Weston is ended before Xvfb goes, or it reports the lost X connection.
trap 'kill $pid $weston 2>/dev/null; wait $pid $weston 2>/dev/null; rm -rf "$work"' EXIT

cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0

[shell]
background-color=0xff0000ff
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI
weston --config="$work/weston.ini" --backend=x11-backend.so --output-count=2 \
    --width=640 --height=480 --socket=yuanfen-test --log="$work/weston.log" &
weston=$!
outputs=()
for _ in $(seq 100); do
    mapfile -t outputs < <(sed -n 's/.*x11 output 640x480, window id \([0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null)
    [[ ${#outputs[@]} -eq 2 && -S "$work/yuanfen-test" ]] && break
    sleep 0.1
done
[[ ${#outputs[@]} -eq 2 ]] || { echo "FAILED: Weston did not start" >&2; cat "$work/weston.log" >&2; exit 1; }
xdotool windowmove "${outputs[1]}" 640 0

left="0 0 640 480"
right="640 0 640 480"
# Waits for a window on an output to settle (the same in two pictures in a
# row) and prints where it is, or "none".
window_on() {
    local found before=none
    for _ in $(seq 50); do
        found=$(/usr/bin/python3 "$here/screen.py" $1)
        [[ $found != none && $found == "$before" ]] && { echo "$found"; return; }
        before=$found
        sleep 0.1
    done
    echo none
}
# Succeeds once the output holds no window.
empty() {
    for _ in $(seq 50); do
        [[ $(/usr/bin/python3 "$here/screen.py" $1) == none ]] && return 0
        sleep 0.1
    done
    return 1
}
running() { kill -0 $pid 2>/dev/null; }
# Checks the program still runs, and ends the test here if it does not.
still_running() {
    check "$1 left the program running" running && return
    echo "the program ended: $(cat "$work/stderr")" >&2
    report "weston e2e"
    exit 1
}
# Clicks a decoration button (close, maximize, minimize) of the window at x y w h.
# Qt's decoration draws them 18 px wide, 5 px apart, 8 px from the right edge.
click_button() {
    local x y w h from_right
    read -r x y w h <<<"$2"
    case $1 in
        close) from_right=17 ;;
        maximize) from_right=40 ;;
        minimize) from_right=63 ;;
    esac
    xdotool mousemove $((x + w - from_right)) $((y + 15)) click 1
    sleep 0.5
}

check "Weston drew its empty outputs" empty "$left"
# In the sanitizer build: Qt's Wayland plugin leaves a block in a library it
# has unloaded, which LeakSanitizer can neither name nor be told to ignore.
# The window's own leaks are checked by its other tests.
[[ -n ${LSAN_OPTIONS:-} ]] && export LSAN_OPTIONS="$LSAN_OPTIONS:detect_leaks=0"
xdotool mousemove 620 470
WAYLAND_DISPLAY=yuanfen-test QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$yuanfen" 2>"$work/stderr" &
pid=$!

main=$(window_on "$left")
[[ $main == none ]] && { echo "FAILED: no window: $(cat "$work/stderr")" >&2; exit 1; }
read -r _ _ w h <<<"$main"
# 385 × 137 inside the decoration's 3 px borders and 30 px title bar.
check "window with its decoration is 391x170, not ${w:-?}x${h:-?}" test "${w:-0}x${h:-0}" = 391x170
for button in maximize minimize; do
    click_button $button "$main"
    main=$(window_on "$left")
    still_running "window: $button"
    check "window: after $button it is still there in its size, not at $main" \
        test "$(cut -d' ' -f3,4 <<<"$main")" = "391 170"
done

xdotool type --delay 20 TOM
xdotool key Tab
xdotool type --delay 20 MARY
xdotool mousemove 1260 470 key Return
box=$(window_on "$right")
check "the result box appeared" test "$box" != none
check "the box reads the result" \
    test "$(/usr/bin/python3 "$here/box_text.py")" = $'缘分指数: 14%\n\n有点距离, 没关系, 加油哈. 还可以努力追求.'
for button in maximize minimize; do
    click_button $button "$box"
    box=$(window_on "$right")
    still_running "box: $button"
    check "box: after $button it is still there" test "$box" != none
done
click_button close "$box"
check "box: close closed it" empty "$right"
still_running "box: close"

xdotool mousemove 620 470
main=$(window_on "$left")
click_button close "$main"
wait_exit $pid 50
check "program exited 0 after its close button, not $status" test "$status" = 0
check "nothing on stderr: $(cat "$work/stderr")" test ! -s "$work/stderr"

report "weston e2e"
