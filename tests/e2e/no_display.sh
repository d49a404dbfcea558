#!/usr/bin/env bash
# Start-up that cannot open its window: the program's own line first, then
# what the libraries said, and exit status 1, never a signal. Then the ways
# it does start: Qt's -platform and -display options, and its own --help and
# --version, which need no display at all.
# Usage: no_display.sh YUANFEN VERSION
set -uo pipefail
yuanfen=$1
version=$2
here=$(dirname "$0")
. "$here/lib.sh"
# No bus at all: nothing the program asks may reach the caller's desktop.
unset DBUS_SESSION_BUS_ADDRESS
cli="$(dirname "$yuanfen")/yuanfen-cli 张三 李四"
tail="; for the command line, try: $cli"
work=$(private_runtime_dir)
xvfb=
pid=
trap 'kill $pid $xvfb 2>/dev/null; wait $pid $xvfb 2>/dev/null; rm -rf "$work"' EXIT

# A local display number no X server listens on.
free_display() {
    local n
    for n in $(seq 90 199); do
        [[ -e /tmp/.X11-unix/X$n ]] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        echo "$n"
        return
    done
}
nobody=$(free_display)

# expect_failure NAME STATUS LINE FOLLOWS COMMAND...: runs COMMAND with no display in
# its environment. Its stderr must begin with LINE; FOLLOWS says what comes
# after: "nothing", or "more" (the libraries' own words, whatever they are).
expect_failure() {
    local name=$1 status=$2 line=$3 follows=$4 err got=0
    shift 4
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
          XDG_RUNTIME_DIR="$work" "$@" 2>&1 >/dev/null) || got=$?
    local first rest
    first=$(head -n 1 <<<"$err")
    rest=$(tail -n +2 <<<"$err")
    local ok=true
    [[ $got -eq $status && "$first" == "$line" ]] || ok=false
    case $follows in
        nothing) [[ -z "$rest" ]] || ok=false ;;
        more) [[ -n "${rest//[[:space:]]/}" ]] || ok=false ;;
    esac
    if $ok; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED: %s: exit %s (wanted %s), stderr:\n%s\nwanted its first line:\n%s\nand then %s\n' \
            "$name" "$got" "$status" "$err" "$line" "$follows" >&2
    fi
}

expect_failure "nothing set" 1 "yuanfen: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)$tail" \
    nothing "$yuanfen"
expect_failure "X11 display with no server" 1 \
    "yuanfen: cannot open a display (tried the X11 display \":$nobody\", where no X server listens)$tail" \
    more env DISPLAY=:$nobody "$yuanfen"
expect_failure "display option with no server" 1 \
    "yuanfen: cannot open a display (tried the X11 display \":$nobody\", where no X server listens)$tail" \
    more "$yuanfen" -display :$nobody
expect_failure "Wayland socket that is not there" 1 \
    "yuanfen: cannot open a display (tried the Wayland display \"no-such-socket\" with no socket at $work/no-such-socket, then X11 with DISPLAY unset)$tail" \
    more env WAYLAND_DISPLAY=no-such-socket "$yuanfen"
expect_failure "Wayland asked for, no compositor" 1 \
    "yuanfen: cannot open a display (tried the Wayland display \"wayland-0\" with no socket at $work/wayland-0)$tail" \
    more env QT_QPA_PLATFORM=wayland "$yuanfen"
expect_failure "both asked for, neither there" 1 \
    "yuanfen: cannot open a display (tried the Wayland display \"wayland-0\" with no socket at $work/wayland-0, then the X11 display \":$nobody\", where no X server listens)$tail" \
    more env "QT_QPA_PLATFORM=wayland;xcb" DISPLAY=:$nobody "$yuanfen"
expect_failure "Wayland with no runtime directory" 1 \
    "yuanfen: cannot open a display (tried the Wayland display \"wayland-0\" with XDG_RUNTIME_DIR unset)$tail" \
    more env XDG_RUNTIME_DIR= QT_QPA_PLATFORM=wayland "$yuanfen"
expect_failure "platform not installed" 1 \
    "yuanfen: cannot open a display (tried the platform \"nosuchplatform\", which is not installed)$tail" \
    more env QT_QPA_PLATFORM=nosuchplatform "$yuanfen"
expect_failure "platform option over the variable" 1 \
    "yuanfen: cannot open a display (tried the platform \"nosuchplatform\", which is not installed)$tail" \
    more env QT_QPA_PLATFORM=offscreen "$yuanfen" -platform nosuchplatform
# The framebuffer is named, so that no machine's own screen is ever taken.
expect_failure "linuxfb with no framebuffer" 1 \
    "yuanfen: cannot open a window on the platform \"linuxfb\", which has no screen$tail" \
    more env QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0 "$yuanfen"
expect_failure "an argument nobody takes" 2 \
    "yuanfen: unknown argument '张三'; the window takes only Qt's options (see yuanfen --help)" \
    nothing "$yuanfen" -platform offscreen 张三

# --version and --help: stdout only, status 0, no display needed.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$yuanfen" --version 2>"$work/err")
check "--version prints the version, not '$said'" test "$said" = "yuanfen $version"
check "--version says nothing on stderr" test ! -s "$work/err"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$yuanfen" --help 2>"$work/err")
check "--help exits 0" test $? -eq 0
check "--help starts with the usage" test "$(head -n 1 <<<"$help")" = "Usage: yuanfen [QT-OPTION...]"
for word in --version -platform -display yuanfen-cli; do
    check "--help names $word" grep -q -- "$word" <<<"$help"
done
check "--help says nothing on stderr" test ! -s "$work/err"

# Succeeds once start-up has ended, with the platform plugin in and stderr no
# longer held; fails as soon as the program ends (or after a minute).
started() {
    local plugin=$1
    for _ in $(seq 1200); do
        kill -0 "$pid" 2>/dev/null || return 1
        if grep -q "$plugin" "/proc/$pid/maps" 2>/dev/null &&
            ! ls -l "/proc/$pid/fd" 2>/dev/null | grep -q 'memfd:yuanfen-start-up'; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" "$yuanfen" -platform offscreen 2>"$work/err" &
pid=$!
check "-platform offscreen starts with no display: $(cat "$work/err")" started libqoffscreen.so
check "-platform offscreen says nothing on stderr: $(cat "$work/err")" test ! -s "$work/err"
kill $pid 2>/dev/null
wait $pid 2>/dev/null
pid=

# A private X server that wants its cookie.
xauth -q -f "$work/cookies" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
start_xvfb "$work/xvfb.log" -auth "$work/cookies" -screen 0 1024x768x24 ||
    { echo "FAILED: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
# The cookie file names the display the server took.
cookie=$(xauth -f "$work/cookies" list | awk '{ print $3; exit }')
rm -f "$work/cookies"
xauth -q -f "$work/cookies" add "$display" . "$cookie" 2>/dev/null
xauth -q -f "$work/wrong" add "$display" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null

expect_failure "no authority file" 1 \
    "yuanfen: cannot open a display (tried the X11 display \"$display\" with XAUTHORITY $work/missing, which is not there)$tail" \
    more env DISPLAY=$display XAUTHORITY="$work/missing" "$yuanfen"
expect_failure "the wrong cookie" 1 "yuanfen: cannot open a display (tried the X11 display \"$display\")$tail" \
    more env DISPLAY=$display XAUTHORITY="$work/wrong" "$yuanfen"
# Out of file descriptors, GLib or Qt gives up somewhere in start-up; where,
# and whether at the highest of these limits, depends on the libraries and on
# the order their threads come in. Either the window starts, or start-up
# fails with the program's line first and the libraries' reason after it,
# never by a signal. The program gets no descriptors but its three standard
# ones from this shell, so the limits mean the same under any caller.
# The sanitizers need descriptors of their own: short of them, UBSan takes
# every object for a bad one and ends the program its own way, unseen.
limits="5 6 7 8"
[[ -n ${ASAN_OPTIONS:-}${UBSAN_OPTIONS:-} ]] && limits=
failures=0
for limit in $limits; do
    env -u WAYLAND_DISPLAY DISPLAY=$display XAUTHORITY="$work/cookies" XDG_RUNTIME_DIR="$work" \
        bash -c 'for fd in /proc/$$/fd/*; do n=${fd##*/}; ((n > 2)) && eval "exec $n>&-"; done
                 exec prlimit --nofile=$0 "$1"' $limit "$yuanfen" 2>"$work/err" >/dev/null &
    pid=$!
    if started libqxcb.so; then
        kill $pid
        wait $pid 2>/dev/null
        pid=
        continue
    fi
    wait_exit $pid
    pid=
    failures=$((failures + 1))
    check "$limit descriptors: exit 1, not $status" test "$status" = 1
    check "$limit descriptors: the program's line first: $(head -n 1 "$work/err")" \
        grep -qE "^yuanfen: cannot open a (display|window) .*$tail\$" <<<"$(head -n 1 "$work/err")"
    check "$limit descriptors: the libraries' reason after it" test "$(wc -l <"$work/err")" -gt 1
done
[[ -n $limits ]] && check "too few descriptors ended start-up at least once" test $failures -gt 0

# -display opens that display with DISPLAY unset, and the window runs there.
env -u DISPLAY -u WAYLAND_DISPLAY XAUTHORITY="$work/cookies" XDG_RUNTIME_DIR="$work" \
    "$yuanfen" -display "$display" 2>"$work/err" &
pid=$!
if main=$(DISPLAY=$display XAUTHORITY="$work/cookies" find_window '缘分测试 - 愿天下有情人终成眷属    v1.1'); then
    check "-display opened the window there" true
else
    check "-display opened the window there: $(cat "$work/err")" false
fi
kill $pid 2>/dev/null
wait $pid 2>/dev/null
pid=

report "no display"
