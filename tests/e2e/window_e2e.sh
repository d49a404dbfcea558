#!/usr/bin/env bash
# The program in a real X display, driven as a person would, once in each
# locale a user may have: LANG unset, C, C.UTF-8 and zh_CN.UTF-8 (whether
# that one is installed or not). Each time the window carries its Chinese
# title in WM_NAME and _NET_WM_NAME alike, and the class its desktop entry
# names; two names and Enter bring the result box, whose text Ctrl+C copies
# exactly; Enter closes it, and closing the window ends the program with
# status 0 and nothing on stderr.
# Usage: window_e2e.sh YUANFEN CLOSE_WINDOW DESKTOP_ENTRY
set -uo pipefail

. "$(dirname "$0")/lib.sh"
if [[ ${1:-} == --inside ]]; then shift; else own_display 1024x768x24 "$@"; fi
yuanfen=$1
close_window=$2
desktop_entry=$3

main_title='缘分测试 - 愿天下有情人终成眷属    v1.1'
box_title='缘分测试 - 测试结果'
box_text=$'缘分指数: 14%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求.'
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
work=$(private_runtime_dir)
pid=
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT

check "the desktop entry names a window class" test -n "$wm_class"

for locale in unset C C.UTF-8 zh_CN.UTF-8; do
    setting=(LANG="$locale")
    [[ $locale == unset ]] && setting=(-u LANG)
    env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE "${setting[@]}" \
        XDG_RUNTIME_DIR="$work" "$yuanfen" 2>"$work/stderr" &
    pid=$!
    # find_window matches WM_NAME, the title as old window managers read it.
    main=$(find_window "$main_title") || { echo "FAILED: LANG $locale: no main window: $(cat "$work/stderr")" >&2; exit 1; }
    check "LANG $locale: _NET_WM_NAME is the title" test "$(xdo getwindowname "$main")" = "$main_title"
    check "LANG $locale: the window's class is StartupWMClass=$wm_class" \
        grep -qx "$main" <<<"$(xdo search --class "^$wm_class\$")"
    geometry=$(xdo getwindowgeometry "$main" | sed -n 's/ *Geometry: //p')
    check "LANG $locale: window is 385x137, not $geometry" test "$geometry" = 385x137

    xdo windowfocus --sync "$main" type --delay 20 TOM 2>/dev/null
    xdo key Tab type --delay 20 MARY 2>/dev/null
    xdo key Return 2>/dev/null
    if box=$(find_window "$box_title"); then
        check "LANG $locale: result box appeared" true
        xdo windowfocus --sync "$box" key ctrl+c 2>/dev/null
        check "LANG $locale: Ctrl+C copies the box's text" clipboard_is "$box_text"
        xdo windowfocus --sync "$box" key Return 2>/dev/null
        check "LANG $locale: result box closed with Enter" gone "$box_title"
    else
        check "LANG $locale: result box appeared" false
    fi

    "$close_window" "$main"
    wait_exit $pid
    check "LANG $locale: program exited 0 after its window closed, not $status" test "$status" = 0
    check "LANG $locale: nothing on stderr: $(cat "$work/stderr")" test ! -s "$work/stderr"
    pid=
done

report "window e2e"
