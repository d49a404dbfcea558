#!/usr/bin/env bash
# yuanfen-cli.exe writing to a console: Wine's console on a terminal of its
# own (script(1)) shows what the program wrote, in the terminal's UTF-8. Had
# the program written its UTF-8 bytes to the console as they are, the console
# would read them in its own code page, and the characters would be others.
# Usage: tests/windows/console_test.sh YUANFEN_CLI_EXE
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/wine_lib.sh"
exe=$1
if [[ ! -f $exe ]]; then
    echo "skipped: no $exe (see the windows_build test)"
    exit 77
fi
if ! command -v script >/dev/null; then
    echo "skipped: no script (Debian: bsdutils)"
    exit 77
fi

work=$(wine_work_folder yuanfen-console) || exit 1
trap 'wine_stop; rm -rf "$work"' EXIT
wine_start "$work/wine" || exit $?

failed=0
# check WHAT STATUS EXPECTED ARGUMENT...: the terminal shows EXPECTED, the
# console's own controls and CRs left out, and the exit status is STATUS.
check() {
    local what=$1 status=$2 expected=$3
    shift 3
    local command=(wine "$exe" "$@") got=0
    # script runs the command with $SHELL, which must read bash's quoting.
    SHELL=$BASH LC_ALL=C.UTF-8 script -qec "$(printf '%q ' "${command[@]}")" /dev/null \
        </dev/null >"$work/tty" || got=$?
    local shown
    shown=$(sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' "$work/tty"; echo x)
    shown=${shown%x}
    if [[ $got -eq $status && $shown == "$expected" ]]; then
        echo "ok: $what"
    else
        echo "FAILED: $what: exit status $got (expected $status); the terminal showed:"
        od -c "$work/tty" | head -n 12
        failed=1
    fi
}
check "the result, on standard output" 0 $'缘分指数: 9%\n\n有点距离, 没关系, 加油哈. 还可以努力追求.\n' 张三 李四
check "a usage error naming the option, on standard error" 2 \
    $'yuanfen-cli: unknown option --名字 (see --help)\n' --名字 张三 李四
exit "$failed"
