# Waiting, for the tests that start a display of their own (tests/e2e,
# tests/im): an X server's start-up, and any state polled for. Sourced, not run.

# start_xvfb LOG XVFB_ARGS...: starts Xvfb on a display number it picks
# itself, with its log in LOG, and waits until it has said which; sets $xvfb
# and $display, and fails if the server ended first (or, bound against a
# hang, after a minute).
start_xvfb() {
    local log=$1 number _
    number=$(mktemp)
    shift
    Xvfb -displayfd 3 "$@" -nolisten tcp -noreset 3>"$number" 2>"$log" &
    xvfb=$!
    for _ in $(seq 1200); do
        [[ -s $number ]] && break
        kill -0 $xvfb 2>/dev/null || break
        sleep 0.05
    done
    display=:$(head -n 1 "$number")
    rm -f "$number"
    [[ $display != : ]]
}

# until_true COMMAND...: polls COMMAND until it succeeds, for at most a
# minute: the bound only ends a test that would otherwise hang, it is never
# what a step waits for.
until_true() {
    local _
    for _ in $(seq 600); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
