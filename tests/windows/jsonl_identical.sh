#!/usr/bin/env bash
# yuanfen-cli.exe --jsonl under Wine answers byte for byte as yuanfen-cli does,
# with the same messages and exit status, on every UTF-16 code unit and on a
# generated corpus (make_inputs.py).
# Usage: tests/windows/jsonl_identical.sh YUANFEN_CLI YUANFEN_CLI_EXE
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/wine_lib.sh"
native=$1 exe=$2
if [[ ! -f $exe ]]; then
    echo "skipped: no $exe (see the windows_build test)"
    exit 77
fi

work=$(wine_work_folder yuanfen-jsonl) || exit 1
trap 'wine_stop; rm -rf "$work"' EXIT
python3 "$here/make_inputs.py" "$work/units.jsonl" "$work/corpus.jsonl" || exit 1
wine_start "$work/wine" || exit $?

failed=0
for input in units corpus; do
    "$native" --jsonl <"$work/$input.jsonl" >"$work/$input.linux" 2>"$work/$input.linux-err"
    linux=$?
    wine "$exe" --jsonl <"$work/$input.jsonl" >"$work/$input.windows" 2>"$work/$input.windows-err"
    windows=$?
    lines=$(wc -l <"$work/$input.linux")
    if [[ $linux -ne $windows ]]; then
        echo "FAILED: $input: exit status $windows on Windows, $linux on Linux"
        failed=1
    fi
    if ! cmp "$work/$input.linux" "$work/$input.windows"; then
        echo "FAILED: $input: the answers differ; the first lines that do:"
        diff "$work/$input.linux" "$work/$input.windows" | head -n 6
        failed=1
    fi
    if ! cmp -s "$work/$input.linux-err" "$work/$input.windows-err"; then
        echo "FAILED: $input: the messages differ:"
        diff "$work/$input.linux-err" "$work/$input.windows-err" | head -n 6
        failed=1
    fi
    [[ $failed -ne 0 ]] || echo "$input: $lines answers, exit status $linux, the same on both"
done
exit "$failed"
