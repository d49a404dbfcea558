#!/usr/bin/env bash
# Windows destroyed from outside (no close request). The main window ends the
# program with one line on stderr and status 1, idle or right after Enter on
# the longest names (before, during or after their fold), and no box appears
# after it. A result box counts as answered
# OK, with one line on stderr, and leaves the window usable: Enter calculates
# again and a close request ends the program with status 0.
# Usage: destroyed_window.sh YUANFEN CLOSE_WINDOW
set -uo pipefail

. "$(dirname "$0")/lib.sh"
if [[ ${1:-} == --inside ]]; then shift; else own_display 1024x768x24 "$@"; fi
yuanfen=$1
close_window=$2

main_title='缘分测试 - 愿天下有情人终成眷属    v1.1'
box_title='缘分测试 - 测试结果'
work=$(private_runtime_dir)
pid=
clip=
trap 'kill $pid $clip 2>/dev/null; rm -rf "$work"' EXIT
printf '啊%.0s' $(seq 16383) >"$work/names"

start() {
    XDG_RUNTIME_DIR=$work "${@:2}" "$yuanfen" 2>"$work/stderr" &
    pid=$!
    main=$(find_window "$main_title") || { echo "FAILED: $1: no main window: $(cat "$work/stderr")" >&2; exit 1; }
}

for when in idle "after Enter"; do
    start "$when"
    if [[ $when == "after Enter" ]]; then
        xclip -quiet -selection clipboard -i "$work/names" >/dev/null 2>&1 &
        clip=$!
        clipboard_is "$(cat "$work/names")" || { echo "FAILED: xclip did not take the clipboard" >&2; exit 1; }
        # One command, so the destroy follows the keys without a pause.
        xdo windowfocus --sync "$main" key ctrl+v Tab ctrl+v Return windowclose "$main" 2>/dev/null
    else
        xdo windowclose "$main" 2>/dev/null
    fi
    wait_exit $pid
    check "$when: exit status 1, not $status" test "$status" = 1
    check "$when: one line on stderr: $(cat "$work/stderr")" \
        test "$(cat "$work/stderr")" = "yuanfen: the window was destroyed without being closed; ending"
    check "$when: no box after it" bash -c "! LC_ALL=C.UTF-8 xdotool search --name '^$box_title\$' >/dev/null 2>&1"
    [[ -n "$clip" ]] && kill $clip 2>/dev/null
    clip=
done

# The box: its loop ends as if OK were pressed, and the window is free again.
start box
xdo windowfocus --sync "$main" type --delay 20 TOM 2>/dev/null
xdo key Tab type --delay 20 MARY 2>/dev/null
xdo key Return 2>/dev/null
if box=$(find_window "$box_title"); then
    xdo windowclose "$box" 2>/dev/null
    check "box: it is gone" gone "$box_title"
    line="yuanfen: a message box was destroyed without being closed; taken as OK"
    check "box: one line on stderr: $(cat "$work/stderr")" test "$(cat "$work/stderr")" = "$line"
    check "box: the program runs on" kill -0 $pid
    xdo windowfocus --sync "$main" key Return 2>/dev/null
    if again=$(find_window "$box_title"); then
        check "box: Enter in the window calculates again" true
        xdo windowfocus --sync "$again" key Return 2>/dev/null
        check "box: the new box closes with Enter" gone "$box_title"
    else
        check "box: Enter in the window calculates again" false
    fi
    "$close_window" "$main"
    wait_exit $pid
    check "box: a close request then ends the program with 0, not $status" test "$status" = 0
    check "box: still the one line on stderr: $(cat "$work/stderr")" \
        test "$(cat "$work/stderr")" = "$line"
else
    check "box: the result box appeared" false
fi

# Qt's later requests on the destroyed box bring X errors, which Qt writes
# to its xcb log (as debug lines in Qt 6.4): none of them reaches it.
start "box, Qt's X11 log on" env QT_LOGGING_RULES=qt.qpa.xcb.debug=true
xdo windowfocus --sync "$main" type --delay 20 TOM 2>/dev/null
xdo key Tab type --delay 20 MARY 2>/dev/null
xdo key Return 2>/dev/null
if box=$(find_window "$box_title"); then
    xdo windowclose "$box" 2>/dev/null
    check "box, Qt's X11 log on: it is gone" gone "$box_title"
    xdo windowfocus --sync "$main" key Return 2>/dev/null
    if again=$(find_window "$box_title"); then
        xdo windowfocus --sync "$again" key Return 2>/dev/null
        check "box, Qt's X11 log on: the new box closes with Enter" gone "$box_title"
    else
        check "box, Qt's X11 log on: Enter in the window calculates again" false
    fi
    "$close_window" "$main"
    wait_exit $pid
    check "box, Qt's X11 log on: exit status 0, not $status" test "$status" = 0
    check "box, Qt's X11 log on: no X error in it: $(grep -i 'error' "$work/stderr")" \
        bash -c "! grep -qi 'XCB error' '$work/stderr'"
    check "box, Qt's X11 log on: the box's one line in it" \
        grep -qx "yuanfen: a message box was destroyed without being closed; taken as OK" "$work/stderr"
else
    check "box, Qt's X11 log on: the result box appeared" false
fi

report "destroyed window"
