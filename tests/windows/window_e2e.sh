#!/usr/bin/env bash
# The window under Wine, seen from outside as a user and other programs see
# it: its caption, client size, styles and controls; the icon; the tab order;
# names typed and Enter, with each box's title, text and icon read back; the
# credit line reaching a stand-in browser and the grey band around it opening
# nothing; the start-up box when the table cannot be built; and a close
# request ending the program with status 0.
# Usage: window_e2e.sh YUANFEN_EXE TABLE_FAILS_EXE PROBE_EXE
set -uo pipefail

here=$(dirname "$0")
if [[ "${1:-}" != --inside ]]; then
    . "$here/window_wine.sh"
    skip_without_wine
    exec bash "$here/../e2e/xvfb.sh" 1024x768x24 bash "$0" --inside "$@"
fi
shift
yuanfen=$1
table_fails=$2
probe=$3
. "$here/../e2e/lib.sh"
. "$here/window_wine.sh"

error_title='出错啦...'
window_session

# press KEY...: keys into the main window.
press() { xdo windowfocus --sync "$main" key --delay 30 "$@" 2>/dev/null; }

# click X Y: a click at a point of the main window's client area.
click() {
    local left top
    read -r left top < <(probe origin)
    xdo mousemove $((left + $1)) $((top + $2)) click 1 2>/dev/null
}

# focus_is WHAT: the focus comes to WHAT (as the probe names it) once the window is active again.
focus_is() {
    for _ in $(seq 100); do
        [[ $(probe focus) == "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

# expect_box WHAT TITLE TEXT ICON: the box up now shows exactly these, and is closed with OK.
expect_box() {
    local got want
    got=$(probe box "$2")
    want=$(printf 'title %s\ntext %s\nicon %s' "$2" "$3" "$4")
    check "$1: the box shows $(printf '%q' "$want"), not $(printf '%q' "$got")" test "$got" = "$want"
    probe ok "$2"
    check "$1: the box closes" gone "$2"
}

start "$yuanfen"

# --- the window and its controls, children in Z order (their tab order) ----
expected='caption 缘分测试 - 愿天下有情人终成眷属    v1.1
client 385x137
style caption sysmenu no-thickframe no-minimizebox no-maximizebox
Static 117,19 65x17 "男生姓名:" no-notify no-tabstop
Static 117,52 65x17 "女生姓名:" no-notify no-tabstop
Static 0,107 105x15 "by Tarvendel" notify no-tabstop
Edit 179,16 193x18 "" limit 32767 tabstop
Edit 179,49 193x18 "" limit 32767 tabstop
Button 179,99 193x25 "=> 测试缘分 <=" defpushbutton flat tabstop'
got=$(probe main)
check "the window and its controls: $(diff <(echo "$expected") <(echo "$got"))" test "$got" = "$expected"
icons=$(xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
check "the window's icon at 32 and 16 pixels, not: $icons" test "$icons" = "Icon (16 x 16) Icon (32 x 32) "

# --- tab order ---------------------------------------------------------------
boy='focus Edit 179,16 193x18'
girl='focus Edit 179,49 193x18'
button='focus Button 179,99 193x25'
check "the boy's box has the focus at start" test "$(probe focus)" = "$boy"
steps=(Tab "$girl" Tab "$button" Tab "$boy" shift+Tab "$button" shift+Tab "$girl" shift+Tab "$boy")
for ((i = 0; i < ${#steps[@]}; i += 2)); do
    press "${steps[i]}"
    got=$(probe focus)
    check "step $((i / 2 + 1)), ${steps[i]}: $got, not ${steps[i + 1]}" test "$got" = "${steps[i + 1]}"
done
got=$(probe main | grep '^Button')
check "the button is the default one still: $got" grep -q ' defpushbutton flat tabstop$' <<<"$got"

# --- names typed, Enter, the box -------------------------------------------
# Each row: boy, girl, then the box's title, text (CR LF as \r\n) and icon.
cases=(
    '张三' '李四' "$result_title" '缘分指数: 9%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求.' information
    'TOM' 'MARY' "$result_title" '缘分指数: 14%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求.' information
    '张三' 'MARY' "$error_title" '合并出错, 请检查输入是否正确.\r\n也许你应该全填中文名, 或者全填英文名.' warning
)
for ((i = 0; i < ${#cases[@]}; i += 5)); do
    # Types the names into emptied boxes, the boy's clicked into, and presses Enter in the girl's.
    probe fill '' ''
    click 250 25
    xdo type --delay 60 "${cases[i]}" 2>/dev/null
    press Tab
    xdo type --delay 60 "${cases[i + 1]}" 2>/dev/null
    press Return
    expect_box "${cases[i]} and ${cases[i + 1]}" "${cases[i + 2]}" "${cases[i + 3]}" "${cases[i + 4]}"
    # The box gone, the focus is back where Enter was pressed.
    check "${cases[i]} and ${cases[i + 1]}: the focus after the box is not $(probe focus)" focus_is "$girl"
done
# Two empty names show nothing: the next box is the one for the names after them.
probe fill '' ''
press Return
probe fill TOM MARY
press Return
expect_box "empty names, then TOM and MARY" "$result_title" \
    '缘分指数: 14%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求.' information

# --- the credit line ---------------------------------------------------------
# A stand-in browser for pages: the probe, writing down what it was asked to open.
opened=$wine_scratch/opened
cat >"$wine_scratch/browser.reg" <<REG
REGEDIT4

[HKEY_CLASSES_ROOT\\.html]
@="yuanfen.test.page"

[HKEY_CLASSES_ROOT\\yuanfen.test.page\\shell\\open\\command]
@="\\"$(windows_path "$probe" | sed 's/\\/\\\\/g')\\" record \\"$(windows_path "$opened" | sed 's/\\/\\\\/g')\\" \\"%1\\""
REG
wine regedit /S "$(windows_path "$wine_scratch/browser.reg")" >/dev/null 2>&1
# The band above the credit text (101 to 106), then the text itself (107 to 121).
click 52 103
click 52 114
for _ in $(seq 600); do
    [[ -s $opened ]] && break
    sleep 0.1
done
about=$(windows_path "$(dirname "$yuanfen")/about.html")
check "the credit opened $(cat "$opened" 2>/dev/null), once, not $about" \
    test "$(cat "$opened" 2>/dev/null)" = "$about"

# --- closing -----------------------------------------------------------------
probe close
wait_exit $pid
check "a close request ends the program with status 0, not $status" test "$status" = 0
pid=

# --- scaled -----------------------------------------------------------------
# At 150 % and 200 % the layout scales with the window's DPI and the icon is
# the drawing made for that size, not the 32 pixels stretched.
# set_dpi DPI: the screen's DPI, as after signing in again: Wine 10 gives a
# window its monitor's DPI as the prefix's running desktop read it at start.
set_dpi() {
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$1" \
        >"$wine_scratch/dpi.reg"
    wine regedit /S "$(windows_path "$wine_scratch/dpi.reg")" >/dev/null 2>&1
    wine_stop
    wine_start "$wine_scratch" "$DISPLAY" >"$wine_scratch/restart.log" 2>&1 || {
        echo "FAILED: Wine did not start again at $1 DPI: $(cat "$wine_scratch/restart.log")" >&2
        exit 1
    }
}
for row in '144 578x206 Button 269,149 289x37 48' '192 770x274 Button 358,198 386x50 64'; do
    read -r dpi client button at size icon <<<"$row"
    set_dpi "$dpi"
    start "$yuanfen"
    got=$(probe main)
    check "$dpi DPI: client $client: $(grep '^client' <<<"$got")" grep -qx "client $client" <<<"$got"
    check "$dpi DPI: $button at $at $size: $(grep '^Button' <<<"$got")" \
        grep -q "^$button $at $size " <<<"$got"
    icons=$(xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | paste -sd ' ')
    check "$dpi DPI: the window's icon made at $icon pixels: $icons" grep -q "Icon ($icon x $icon)" <<<"$icons"
    probe close
    wait_exit $pid
    pid=
done
set_dpi 96

# --- the table that cannot be built ------------------------------------------
wine "$table_fails" 2>"$wine_scratch/stderr" &
pid=$!
expect_box "start-up with no table" "$error_title" \
    '初始化出错了.\r\n请确认系统中有 Mircosoft Scripting Runtime.' critical
main=$(find_window "$main_title")
check "the window opens after the start-up box" test -n "$main"
probe fill TOM MARY
press Return
expect_box "Latin names with no table" "$result_title" \
    '缘分指数: 14%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求.' information
probe close
wait_exit $pid
check "it too ends with status 0, not $status" test "$status" = 0
pid=

report window_e2e
