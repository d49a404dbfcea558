#!/usr/bin/env bash
# The program under Weston, Wayland's reference compositor, with the pointer
# and keyboard of a private Xvfb (Weston's x11 backend): start, a click on the
# window's maximize and minimize buttons, a calculation and its box, the box
# still there and answering OK after a click on each of its buttons, and a
# close that ends the program with status 0.
#
# Weston places each new window at random on the output under the pointer, so
# it runs two outputs side by side: the window maps on the left one, its box
# on the right one, and each is found alone on its output. What the program
# has done is read from Weston's log of the protocol, never guessed from time:
# the request a click made, the fresh surface the guard mapped, and the frame
# Weston drew after it.
# PLATFORM is Qt's Wayland platform to run on: wayland (the default) or
# wayland-egl, which draws through EGL.
# Usage: weston_e2e.sh YUANFEN [PLATFORM]
set -uo pipefail

here=$(dirname "$0")
. "$here/lib.sh"
# Skipped, not failed, where the desktop packages are not installed.
if [[ ${1:-} == --inside ]]; then
    shift
else
    skip_without weston dbus-run-session import
    own_display 1280x480x24 "$@"
fi
yuanfen=$1
platform=${2:-wayland}

work=$(private_runtime_dir)
export XDG_RUNTIME_DIR=$work
log=$work/weston.log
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
    --width=640 --height=480 --socket=yuanfen-test --log="$log" --logger-scopes=log,proto &
weston=$!

# Checks, and ends the test here when a later step would act on what failed.
require() {
    check "$@" && return
    echo "the program's stderr: $(cat "$work/stderr" 2>/dev/null)" >&2
    report "weston e2e ($platform)"
    exit 1
}

two_outputs() {
    mapfile -t outputs < <(sed -n 's/.*x11 output 640x480, window id \([0-9]*\).*/\1/p' "$log" 2>/dev/null)
    [[ ${#outputs[@]} -eq 2 && -S "$work/yuanfen-test" ]]
}
require "Weston started with two outputs" until_true two_outputs
xdo windowmove "${outputs[1]}" 640 0

left="0 0 640 480"
right="640 0 640 480"
# Where the window on an output is once two pictures in a row agree, or "none".
window_on() {
    local found before=none
    for _ in $(seq 100); do
        found=$(/usr/bin/python3 "$here/screen.py" $1)
        [[ $found != none && $found == "$before" ]] && { echo "$found"; return; }
        before=$found
        sleep 0.1
    done
    echo none
}
empty() { [[ $(/usr/bin/python3 "$here/screen.py" $1) == none ]]; }

# --- what the protocol log says the program did ---
client=
# The program's client in the log: the one that made the first toplevel.
find_client() {
    client=$(grep -m 1 -o 'client 0x[0-9a-f]* .*rq xdg_surface@[0-9]*\.get_toplevel' "$log" |
             grep -o '^client 0x[0-9a-f]*')
    [[ -n $client ]]
}
# The number of the log's last line.
now() { wc -l <"$log"; }
# The program's lines of the log after line $1.
program_since() { tail -n +$(($1 + 1)) "$log" | grep -F "$client "; }
# Succeeds once, after line $1, the program made request $2 (set_maximized...).
requested_since() { program_since "$1" | grep -q " rq xdg_[a-z_]*@[0-9]*\.$2("; }
# Succeeds once, after line $1, the program mapped a fresh toplevel and Weston
# told it that a frame drawn after that was on screen.
painted_since() {
    program_since "$1" | awk '
        / rq xdg_surface@[0-9]+\.get_toplevel\(/ { mapped = 1; next }
        !mapped { next }
        / rq wl_surface@[0-9]+\.frame\(/ { match($0, /wl_callback@[0-9]+/); asked[substr($0, RSTART, RLENGTH)] = 1 }
        / ev wl_callback@[0-9]+\.done\(/ { match($0, /wl_callback@[0-9]+/); if (substr($0, RSTART, RLENGTH) in asked) found = 1 }
        END { exit !found }'
}
# Succeeds once, after line $1, a mouse button came up over one of the
# program's surfaces: the click reached the program.
clicked_since() { program_since "$1" | grep -q ' ev wl_pointer@[0-9]*\.button([0-9]*, [0-9]*, [0-9]*, 0)'; }
running() { kill -0 $pid 2>/dev/null; }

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
    xdo mousemove $((x + w - from_right)) $((y + 15)) click 1
}
# Clicks maximize or minimize on window $2 ("window" or "box") at $3 on
# output $4, and waits for the guard's fresh surface: sets $at to where the
# window is afterwards.
click_and_remap() {
    local button=$1 what=$2 where=$3 output=$4 since request
    since=$(now)
    request=set_${button}d
    click_button "$button" "$where"
    require "$what: $button: the click reached the program" until_true requested_since "$since" "$request"
    require "$what: $button: the program mapped the window afresh" until_true painted_since "$since"
    require "$what: $button: the program runs on" running
    at=$(window_on "$output")
}

require "Weston drew its empty outputs" until_true empty "$left"
# In the sanitizer build: Qt's Wayland plugin leaves a block in a library it
# has unloaded, which LeakSanitizer can neither name nor be told to ignore.
# The window's own leaks are checked by its other tests.
[[ -n ${LSAN_OPTIONS:-} ]] && export LSAN_OPTIONS="$LSAN_OPTIONS:detect_leaks=0"
xdo mousemove 620 470
start=$(now)
WAYLAND_DISPLAY=yuanfen-test QT_QPA_PLATFORM=$platform QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$yuanfen" 2>"$work/stderr" &
pid=$!
require "the program made its window" until_true find_client
require "Weston drew the window" until_true painted_since "$start"
main=$(window_on "$left")
read -r _ _ w h <<<"$main"
# 385 × 137 inside the decoration's 3 px borders and 30 px title bar.
require "window with its decoration is 391x170, not ${w:-?}x${h:-?}" test "${w:-0}x${h:-0}" = 391x170
for button in maximize minimize; do
    click_and_remap $button window "$main" "$left"
    main=$at
    require "window: after $button it is still there in its size, not at $main" \
        test "$(cut -d' ' -f3,4 <<<"$main")" = "391 170"
done

xdo type --delay 20 TOM
xdo key Tab
xdo type --delay 20 MARY
# Each box maps on the right output, under the pointer; Enter in the window,
# which keeps the keyboard, makes it.
new_box() {
    local since
    since=$(now)
    xdo mousemove 1260 470 key Return
    require "$1: the box appeared" until_true painted_since "$since"
    box=$(window_on "$right")
    require "$1: the box is on the right output" test "$box" != none
}
answered() { until_true empty "$right"; }

new_box "first box"
check "the box reads the result" \
    test "$(/usr/bin/python3 "$here/box.py" text)" = $'缘分指数: 14%\n\n有点距离, 没关系, 加油哈. 还可以努力追求.'
for button in maximize minimize; do
    click_and_remap $button box "$box" "$right"
    box=$at
    require "box: after $button it is still there" test "$box" != none
    # The compositor may give the keyboard to the window after a remap, so OK
    # is pressed where a screen reader presses it.
    require "box: after $button its OK can be pressed" /usr/bin/python3 "$here/box.py" ok
    check "box: after $button it answers OK and goes" answered
    require "box: after $button and OK the program runs on" running
    new_box "after the box's $button"
done
since=$(now)
click_button close "$box"
require "box: the click on its close button reached the program" until_true clicked_since "$since"
check "box: its close button closed it" answered
require "box: after its close the program runs on" running

xdo mousemove 620 470
main=$(window_on "$left")
require "the window is there to close" test "$main" != none
since=$(now)
click_button close "$main"
require "the click on the window's close button reached the program" until_true clicked_since "$since"
wait_exit $pid
if ! check "program exited 0 after its close button, not $status" test "$status" = 0; then
    echo "--- what the program was told and asked after the click:" >&2
    program_since "$since" | tail -n 30 >&2
fi
check "nothing on stderr: $(cat "$work/stderr")" test ! -s "$work/stderr"

report "weston e2e ($platform)"
