#!/usr/bin/env bash
# Runs a command on an X display of its own. Xvfb picks a free display number
# itself (-displayfd), so tests that start side by side never race for one the
# way xvfb-run -a can, and it never resets (an X server that resets when its
# last client leaves refuses the next one for a moment). The display must
# answer a client before the command runs; a server that does not is
# replaced. The server is ended by its process id when the command ends, and
# the command's status is returned.
# Usage: xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND...
set -uo pipefail

screen=$1
shift
scratch=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT

# Starts Xvfb and waits until it has written its display number and a client
# can open the display; sets $display.
start_xvfb() {
    : >"$scratch/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$scratch/display" \
        2>"$scratch/xvfb.log" &
    xvfb=$!
    for _ in $(seq 600); do
        [[ -s $scratch/display ]] && break
        kill -0 $xvfb 2>/dev/null || return 1
        sleep 0.05
    done
    [[ -s $scratch/display ]] || return 1
    display=:$(head -n 1 "$scratch/display")
    DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1
}

for attempt in 1 2 3; do
    start_xvfb && break
    echo "xvfb.sh: Xvfb (attempt $attempt) did not answer on ${display:-no display}:" >&2
    cat "$scratch/xvfb.log" >&2
    kill $xvfb 2>/dev/null
    wait $xvfb 2>/dev/null
    xvfb=
done
if [[ -z $xvfb ]]; then
    echo "FAILED: Xvfb did not start" >&2
    exit 1
fi
DISPLAY=$display "$@"
