#!/usr/bin/env bash
# scripts/deps.sh's own options: --help and --list answer without touching the
# package system, and a bad purpose or option is one line and exit status 2.
# Usage: tests/deps_test.sh
set -uo pipefail
deps=$(cd "$(dirname "$0")/.." && pwd)/scripts/deps.sh

# Stand-ins that fail loudly, first on PATH: --help and --list must not reach them.
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
for tool in sudo apt-get dpkg-query; do
    printf '#!/bin/sh\necho "%s was run" >&2\nexit 99\n' "$tool" >"$fake/$tool"
    chmod +x "$fake/$tool"
done

passed=0
failed=0
# expect NAME STATUS STDOUT STDERR ARGS...: stdout (unless '*') and stderr are compared whole.
expect() {
    local name=$1 status=$2 out=$3 err=$4
    shift 4
    local got_out got_err got_status=0
    got_out=$(PATH="$fake:$PATH" bash "$deps" "$@" 2>"$fake/err") || got_status=$?
    got_err=$(<"$fake/err")
    local ok=true
    [[ $got_status -eq $status ]] || ok=false
    [[ $out == '*' || $got_out == "$out" ]] || ok=false
    [[ $got_err == "$err" ]] || ok=false
    if $ok; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED: %s: exit %s\nstdout:\n%s\nstderr:\n%s\n' "$name" "$got_status" "$got_out" "$got_err" >&2
    fi
}

usage="(usage: scripts/deps.sh [--list] PURPOSE..., with purposes: build window test package desktop fuzz bench shots fresh web windows)"
expect "--list prints one purpose's packages on one line" 0 \
    "file dpkg-dev desktop-file-utils appstream lintian help2man man-db" "" --list package
# xvfb, xauth, xdotool and imagemagick stand in several purposes.
expect "--list names a package of several purposes once, in the order given" 0 \
    "cmake g++ make pkg-config nlohmann-json3-dev libsimdjson-dev xvfb xauth xdotool x11-utils imagemagick icewm fonts-arphic-uming fonts-wqy-microhei mmdebstrap debian-archive-keyring systemd-container systemd iproute2 util-linux" \
    "" --list build shots shots fresh
expect "--list with no purpose is a usage error" 2 "" "scripts/deps.sh: no purpose given $usage" --list
expect "an unknown purpose is a usage error" 2 "" "scripts/deps.sh: unknown purpose 'games' $usage" build games
expect "--list of an unknown purpose is a usage error" 2 "" "scripts/deps.sh: unknown purpose 'games' $usage" --list games
expect "an unknown option is a usage error" 2 "" "scripts/deps.sh: unknown option '--all' $usage" --all
expect "no argument is a usage error" 2 "" "scripts/deps.sh: no purpose given $usage"
expect "--help shows the usage" 0 '*' "" --help

help=$(PATH="$fake:$PATH" bash "$deps" --help)
if [[ $(head -n 1 <<<"$help") == "Usage: scripts/deps.sh [--list] PURPOSE..." ]] &&
    grep -q -- '--list' <<<"$help"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    printf 'FAILED: --help begins with the usage line and names --list:\n%s\n' "$help" >&2
fi
# Every purpose the usage error names is one --help explains and --list knows.
for purpose in build window test package desktop fuzz bench shots fresh web windows; do
    if grep -Eq "^  $purpose " <<<"$help" && PATH="$fake:$PATH" bash "$deps" --list "$purpose" >/dev/null; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: purpose $purpose is not in --help or not known to --list" >&2
    fi
done

echo "scripts/deps.sh options: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
