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
source "$(dirname "$0")/lib.sh"

screen=$1
shift
scratch=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT

# Starts Xvfb and waits until a client can open its display.
start_answering() {
    start_xvfb "$scratch/xvfb.log" -screen 0 "$screen" &&
        DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1
}

for attempt in 1 2 3; do
    start_answering && break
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
