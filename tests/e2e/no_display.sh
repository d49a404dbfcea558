#!/usr/bin/env bash
# Started with no display it can reach, the program says so in one line of its
# own, names what it tried and the command line, and exits 1 (never Qt's abort).
# Usage: no_display.sh YUANFEN
set -uo pipefail
yuanfen=$1
cli="$(dirname "$yuanfen")/yuanfen-cli 张三 李四"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
passed=0
failed=0

# name | environment (beyond DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset) | the line
cases=(
    "nothing set||yuanfen: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); for the command line, try: $cli"
    "X11 display with no server|DISPLAY=:77|yuanfen: cannot open a display (tried the X11 display \":77\"); for the command line, try: $cli"
    "Wayland socket that is not there|WAYLAND_DISPLAY=no-such-socket|yuanfen: cannot open a display (tried the Wayland display \"no-such-socket\", then X11 with DISPLAY unset); for the command line, try: $cli"
    "Wayland asked for, no compositor|QT_QPA_PLATFORM=wayland|yuanfen: cannot open a display (tried the Wayland display \"wayland-0\"); for the command line, try: $cli"
    "both asked for, neither there|QT_QPA_PLATFORM=wayland;xcb DISPLAY=:77|yuanfen: cannot open a display (tried the Wayland display \"wayland-0\", then the X11 display \":77\"); for the command line, try: $cli"
    "Wayland with no runtime directory|XDG_RUNTIME_DIR= QT_QPA_PLATFORM=wayland|yuanfen: cannot open a display (tried the Wayland display \"wayland-0\"); for the command line, try: $cli"
    "platform not installed|QT_QPA_PLATFORM=nosuchplatform|yuanfen: cannot open a display (tried the platform \"nosuchplatform\", which is not installed); for the command line, try: $cli"
)

for row in "${cases[@]}"; do
    IFS='|' read -r name environment expected <<<"$row"
    read -r -a assignments <<<"$environment"
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
          "${assignments[@]}" "$yuanfen" 2>&1 >/dev/null)
    status=$?
    if [[ $status -eq 1 && "$err" == "$expected" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED: %s: exit %s, stderr:\n%s\nexpected:\n%s\n' "$name" "$status" "$err" "$expected" >&2
    fi
done

echo "no display: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
