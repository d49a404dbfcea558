#!/usr/bin/env bash
# The Windows window's start-up under Wine against its floor, on a display
# and a Wine of its own whose server keeps running between the runs, as a
# user's does once Wine has started: both programs by turns, timed by
# first_show from their start to their window shown, after one run each that
# is not counted. Prints the medians: window_ms=... floor_ms=...
# Usage: bench/windows/start_up.sh BIN_DIR RUNS
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tests=$here/../../tests
if [[ "${1:-}" != --inside ]]; then
    exec bash "$tests/e2e/xvfb.sh" 1024x768x24 bash "$0" --inside "$@"
fi
bin=$2 runs=$3
. "$tests/windows/window_wine.sh"
trap 'window_wine_stop' EXIT
window_wine_start
caption='缘分测试 - 愿天下有情人终成眷属    v1.1'
programs=(window="$(windows_path "$bin/yuanfen.exe")" floor="$(windows_path "$bin/floor_window.exe")")
wine "$bin/first_show.exe" 1 "$caption" "${programs[@]}" >/dev/null || {
    echo "start_up.sh: the programs would not start under Wine" >&2
    exit 1
}
times=$(wine "$bin/first_show.exe" "$runs" "$caption" "${programs[@]}" 2>/dev/null) || exit 1
median() {
    awk -v kind="$1" '$1 == kind { print $2 }' <<<"$times" | sort -n |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
echo "window_ms=$(median window) floor_ms=$(median floor)"
