#!/usr/bin/env bash
# The window under Wine when things go hard: Enter held down on the longest
# names, each press starting a calculation inside the one before, then a
# close request in the middle of it all; a result box whose X window another
# client destroys, which counts as OK and leaves the window usable; and the
# main window's X window destroyed, which ends the program with one line.
# Usage: window_storm.sh YUANFEN_EXE PROBE_EXE
set -uo pipefail

here=$(dirname "$0")
if [[ "${1:-}" != --inside ]]; then
    . "$here/window_wine.sh"
    skip_without_wine
    exec bash "$here/../e2e/xvfb.sh" 1024x768x24 bash "$0" --inside "$@"
fi
shift
yuanfen=$1
probe=$2
. "$here/../e2e/lib.sh"
. "$here/window_wine.sh"

window_session

# The program's own lines on stderr, without what Wine says of itself.
said() { grep '^yuanfen:' "$wine_scratch/stderr"; }

# --- the storm ---------------------------------------------------------------
start "$yuanfen" storm
probe fill longest longest
xdo windowfocus --sync "$main" key --repeat 2000 --delay 1 Return 2>/dev/null
check "storm: the program lived through the presses" kill -0 $pid
# Results come up one by one as the calculations inside one another end.
got=$(probe box "$result_title")
check "storm: a result box with the longest names' index: $got" \
    test "$got" = "$(printf 'title %s\ntext %s\nicon information' "$result_title" \
        '缘分指数: 42%\r\n\r\n不多说了, 好好把握.')"
probe close
wait_exit $pid
check "storm: a close request during it ends the program with status 0, not $status" test "$status" = 0
check "storm: nothing on stderr: $(said)" test -z "$(said)"
pid=

# --- a box destroyed from outside ----------------------------------------------
start "$yuanfen" box
probe fill TOM MARY
xdo windowfocus --sync "$main" key Return 2>/dev/null
box=$(find_window "$result_title")
xdo windowclose "$box" 2>/dev/null
for _ in $(seq 300); do
    [[ -n $(said) ]] && break
    sleep 0.1
done
check "box: one line on stderr: $(said)" \
    test "$(said)" = "yuanfen: a message box was destroyed without being closed; taken as OK"
check "box: the program runs on" kill -0 $pid
# The window is free again: Enter calculates and shows a new box.
xdo windowfocus --sync "$main" key Return 2>/dev/null
got=$(probe box "$result_title")
check "box: Enter in the window calculates again: $got" grep -q '^text 缘分指数: 14%' <<<"$got"
probe ok "$result_title"
check "box: the new box closes with OK" gone "$result_title"
probe close
wait_exit $pid
check "box: a close request then ends it with status 0, not $status" test "$status" = 0
pid=

# --- the main window destroyed from outside -------------------------------------
start "$yuanfen" main
xdo windowclose "$main" 2>/dev/null
wait_exit $pid
check "main: exit status 1, not $status" test "$status" = 1
check "main: one line on stderr: $(said)" \
    test "$(said)" = "yuanfen: the window was destroyed without being closed; ending"
pid=

report window_storm
