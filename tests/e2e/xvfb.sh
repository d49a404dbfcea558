#!/usr/bin/env bash
# Runs a command on an X display of its own. Xvfb picks a free display number
# itself (-displayfd), so tests that start side by side never race for one the
# way xvfb-run -a can; the server is ended by its process id when the command
# ends, and the command's status is returned.
# Usage: xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND...
set -uo pipefail

screen=$1
shift
scratch=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT

# Xvfb writes its display number once it accepts clients.
for _ in $(seq 200); do
    [[ -s $scratch/display ]] && break
    kill -0 $xvfb 2>/dev/null || break
    sleep 0.05
done
if [[ ! -s $scratch/display ]]; then
    echo "FAILED: Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi
DISPLAY=:$(head -n 1 "$scratch/display") "$@"
