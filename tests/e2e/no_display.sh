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
# With library_lines=N set, N lines come before LINE: a C library below Qt
# (Xlib, libwayland) writes straight to stderr, where no handler sees it.
expect_failure() {
    local name=$1 status=$2 line=$3 follows=$4 err got=0 skip=${library_lines:-0}
    shift 4
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
          XDG_RUNTIME_DIR="$work" "$@" 2>&1 >/dev/null) || got=$?
    local first rest
    first=$(tail -n +$((skip + 1)) <<<"$err" | head -n 1)
    rest=$(tail -n +$((skip + 2)) <<<"$err")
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
# Each display name in each form an X server takes: Qt's words say why.
for name in :$nobody :$nobody.0 unix:$nobody unix:$nobody.0; do
    expect_failure "X11 display $name with no server" 1 \
        "yuanfen: cannot open a display (tried the X11 display \"$name\")$tail" \
        more env DISPLAY=$name "$yuanfen"
done
expect_failure "display option with no server" 1 \
    "yuanfen: cannot open a display (tried the X11 display \":$nobody\")$tail" \
    more "$yuanfen" -display :$nobody
expect_failure "Wayland socket that is not there" 1 \
    "yuanfen: cannot open a display (tried the Wayland display \"no-such-socket\", then X11 with DISPLAY unset)$tail" \
    more env WAYLAND_DISPLAY=no-such-socket "$yuanfen"
expect_failure "Wayland asked for, no compositor" 1 \
    "yuanfen: cannot open a display (tried the Wayland display \"wayland-0\")$tail" \
    more env QT_QPA_PLATFORM=wayland "$yuanfen"
expect_failure "both asked for, neither there" 1 \
    "yuanfen: cannot open a display (tried the Wayland display \"wayland-0\", then the X11 display \":$nobody\")$tail" \
    more env "QT_QPA_PLATFORM=wayland;xcb" DISPLAY=:$nobody "$yuanfen"
library_lines=1 expect_failure "Wayland with no runtime directory" 1 \
    "yuanfen: cannot open a display (tried the Wayland display \"wayland-0\")$tail" \
    more env XDG_RUNTIME_DIR= QT_QPA_PLATFORM=wayland "$yuanfen"
expect_failure "platform not installed" 1 \
    "yuanfen: cannot open a display (tried the platform \"nosuchplatform\")$tail" \
    more env QT_QPA_PLATFORM=nosuchplatform "$yuanfen"
expect_failure "platform option over the variable" 1 \
    "yuanfen: cannot open a display (tried the platform \"nosuchplatform\")$tail" \
    more env QT_QPA_PLATFORM=offscreen "$yuanfen" -platform nosuchplatform
# What the user typed comes back with its control characters escaped.
expect_failure "a display name that drives the terminal" 1 \
    "yuanfen: cannot open a display (tried the X11 display \"\\x1b]0;PWNED\\x07:$nobody\")$tail" \
    more env DISPLAY=$'\e]0;PWNED\a':$nobody "$yuanfen"
# The framebuffer is named, so that no machine's own screen is ever taken.
expect_failure "linuxfb with no framebuffer" 1 \
    "yuanfen: cannot open a window on the platform \"linuxfb\", which has no screen$tail" \
    more env QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0 "$yuanfen"
expect_failure "an argument nobody takes" 2 \
    "yuanfen: unknown argument '张三'; the window takes only Qt's options (see yuanfen --help)" \
    nothing "$yuanfen" -platform offscreen 张三
# U+202E goes in as its UTF-8 bytes: bash spells out \u only in a UTF-8 locale.
expect_failure "an argument that drives the terminal" 2 \
    "yuanfen: unknown argument '\\x1b]0;PWNED\\x07\\x1b[2J\\u202e'; the window takes only Qt's options (see yuanfen --help)" \
    nothing "$yuanfen" -platform offscreen $'\e]0;PWNED\a\e[2J\xe2\x80\xae'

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
short=$(env -u DISPLAY -u WAYLAND_DISPLAY "$yuanfen" -h 2>"$work/err")
check "-h exits 0" test $? -eq 0
check "-h prints what --help does" test "$short" = "$help"
check "-h says nothing on stderr" test ! -s "$work/err"

# Succeeds once the program's stderr holds $1; fails as soon as the program
# ends (or after a minute).
said() {
    for _ in $(seq 1200); do
        grep -q -- "$1" "$work/err" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
# What Qt says during a start-up that goes well (here, of a style that is not
# there) reaches stderr once start-up is over, and nothing of the program's.
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" "$yuanfen" -platform offscreen \
    -style nosuchstyle 2>"$work/err" &
pid=$!
check "-platform offscreen starts, and Qt's words reach stderr: $(cat "$work/err")" said nosuchstyle
check "-platform offscreen: the program runs on" kill -0 $pid
check "-platform offscreen: nothing of the program's on stderr: $(cat "$work/err")" \
    bash -c "! grep -q '^yuanfen' '$work/err'"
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

library_lines=2 expect_failure "no authority file" 1 \
    "yuanfen: cannot open a display (tried the X11 display \"$display\")$tail" \
    more env DISPLAY=$display XAUTHORITY="$work/missing" "$yuanfen"
library_lines=1 expect_failure "the wrong cookie" 1 "yuanfen: cannot open a display (tried the X11 display \"$display\")$tail" \
    more env DISPLAY=$display XAUTHORITY="$work/wrong" "$yuanfen"
# Short of open files, a library below Qt may wait for ever on a descriptor
# it could not make, so the program refuses a limit below 32 with its own
# line, and starts at 32. The program gets no descriptors but its three
# standard ones from this shell, so the limits mean the same under any caller.
# The sanitizers need descriptors of their own: short of them, UBSan takes
# every object for a bad one and ends the program its own way, unseen.
limits="4 7 31 32"
[[ -n ${ASAN_OPTIONS:-}${UBSAN_OPTIONS:-} ]] && limits=
for limit in $limits; do
    env -u WAYLAND_DISPLAY DISPLAY=$display XAUTHORITY="$work/cookies" XDG_RUNTIME_DIR="$work" \
        bash -c 'for fd in /proc/$$/fd/*; do n=${fd##*/}; ((n > 2)) && eval "exec $n>&-"; done
                 exec prlimit --nofile=$0 "$1"' $limit "$yuanfen" 2>"$work/err" >/dev/null &
    pid=$!
    if ((limit >= 32)); then
        check "$limit open files: the window starts: $(cat "$work/err")" \
            eval 'DISPLAY=$display XAUTHORITY="$work/cookies" find_window "缘分测试 - 愿天下有情人终成眷属    v1.1" >/dev/null'
        kill $pid 2>/dev/null
        wait $pid 2>/dev/null
        pid=
        continue
    fi
    wait_exit $pid
    pid=
    check "$limit open files: exit 1, not $status" test "$status" = 1
    check "$limit open files: the program's line alone: $(cat "$work/err")" \
        test "$(cat "$work/err")" = "yuanfen: cannot open a window with a limit of $limit open files (ulimit -n); it needs 32$tail"
done

# -display opens that display with DISPLAY unset, and the window runs there;
# so does DISPLAY in its unix:N form.
for way in "-display $display" "DISPLAY=unix:${display#:}"; do
    # From libxcb 1.16 on, no X client opens a display named unix:N any more;
    # then the form is the library's to refuse, not the program's.
    if [[ $way == DISPLAY=* ]] &&
        ! env "$way" XAUTHORITY="$work/cookies" xdotool getdisplaygeometry >/dev/null 2>&1; then
        echo "SKIPPED: $way: this machine's X library opens no display by that name (xdotool cannot either)"
        continue
    fi
    if [[ $way == -display* ]]; then
        env -u DISPLAY -u WAYLAND_DISPLAY XAUTHORITY="$work/cookies" XDG_RUNTIME_DIR="$work" \
            "$yuanfen" -display "$display" 2>"$work/err" &
    else
        # The cookie is the display's by number, whatever the form of its name.
        env -u WAYLAND_DISPLAY "$way" XAUTHORITY="$work/cookies" XDG_RUNTIME_DIR="$work" \
            "$yuanfen" 2>"$work/err" &
    fi
    pid=$!
    if main=$(DISPLAY=$display XAUTHORITY="$work/cookies" find_window '缘分测试 - 愿天下有情人终成眷属    v1.1'); then
        check "$way opened the window there" true
    else
        check "$way opened the window there: $(cat "$work/err")" false
    fi
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    pid=
done

report "no display"
