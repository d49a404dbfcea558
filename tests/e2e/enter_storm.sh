#!/usr/bin/env bash
# Enter held down on the longest names: 4000 presses in a burst while each
# calculation folds 2 × 16383 啊. The window must live through it with its
# memory bounded, and still end with status 0 when closed.
# Usage: enter_storm.sh YUANFEN CLOSE_WINDOW
set -uo pipefail

. "$(dirname "$0")/lib.sh"
if [[ ${1:-} == --inside ]]; then shift; else own_display 1024x768x24 "$@"; fi
yuanfen=$1
close_window=$2

work=$(private_runtime_dir)
XDG_RUNTIME_DIR=$work "$yuanfen" 2>"$work/stderr" &
pid=$!
clip=
trap 'kill $pid $clip 2>/dev/null; rm -rf "$work"' EXIT

memory() { awk -v field="$1:" '$1 == field { print $2 }' "/proc/$pid/status"; }

main=$(find_window '缘分测试 - 愿天下有情人终成眷属    v1.1') || { echo "FAILED: no main window: $(cat "$work/stderr")" >&2; exit 1; }
# The clipboard holds 16383 啊, the most each box can fold.
printf '啊%.0s' $(seq 16383) >"$work/names"
xclip -quiet -selection clipboard -i "$work/names" >/dev/null 2>&1 &
clip=$!
clipboard_is "$(cat "$work/names")" || { echo "FAILED: xclip did not take the clipboard" >&2; exit 1; }
# Ctrl+C in the girl's box takes the clipboard from xclip, which then ends:
# by then both pastes, which Qt makes synchronously, are done.
xdo windowfocus --sync "$main" key ctrl+v Tab ctrl+v ctrl+a ctrl+c 2>/dev/null
wait_exit $clip
check "the names were pasted and copied back" test "$status" != running
clip=
idle=$(memory VmRSS)

xdo key --repeat 4000 --delay 1 Return 2>/dev/null
check "the window lived through the presses" kill -0 $pid

# Each of the nested calculations ends in its box, and a box blocks the close:
# dismiss them as they come, and close the window once none is up.
peak=
for _ in $(seq 300); do
    kill -0 $pid 2>/dev/null || break
    # The high-water mark only grows; its last reading is the peak.
    reading=$(memory VmHWM) && [[ -n $reading ]] && peak=$reading
    if box=$(xdo search --onlyvisible --name '^缘分测试 - 测试结果$' 2>/dev/null | head -1) && [[ -n "$box" ]]; then
        xdo windowfocus --sync "$box" key Return 2>/dev/null
    else
        "$close_window" "$main"
    fi
    sleep 0.05
done
# 32 calculations inside one another take about 14 MB here; without a bound
# the stack runs out long before the presses do. AddressSanitizer holds freed
# memory back for a while, and takes about five times the idle size.
ratio=3
[[ -n ${ASAN_OPTIONS:-} ]] && ratio=8
check "memory stayed bounded: a peak of ${peak:-gone} kB against $idle kB at idle" \
    test "${peak:-999999999}" -lt $((idle * ratio))
wait_exit $pid
check "program exited 0 after its window closed, not $status" test "$status" = 0
check "nothing on stderr: $(cat "$work/stderr")" test ! -s "$work/stderr"

report "enter storm"
