# Stage banners for the project's scripts: each stage prints one line saying
# what it does and one with its time; its output goes to a log that is shown,
# its last lines, only when the stage fails. Sourced, not run.

# stage TITLE LOG HINT COMMAND...: runs COMMAND with its output in LOG.
# On failure prints the failing step, the end of LOG and HINT, and returns
# COMMAND's status.
stage() {
    local title=$1 log=$2 hint=$3
    shift 3
    local start=$SECONDS status=0
    mkdir -p "$(dirname "$log")"
    printf '==> %s\n' "$title"
    "$@" >"$log" 2>&1 || status=$?
    if [[ $status -eq 0 ]]; then
        printf '    done in %s\n' "$(elapsed "$start")"
        return 0
    fi
    stage_failed "$title" "$log" "$hint" "$status" "$start"
    return "$status"
}

# stage_failed TITLE LOG HINT STATUS START: the report of a failed stage.
stage_failed() {
    local title=$1 log=$2 hint=$3 status=$4 start=$5
    printf '==> FAILED after %s: %s (exit status %s)\n' "$(elapsed "$start")" "$title" "$status" >&2
    if [[ -s $log ]]; then
        printf '    last lines of %s:\n' "$log" >&2
        tail -n 25 "$log" | sed 's/^/    | /' >&2
    fi
    printf '    What to do: %s\n' "$hint" >&2
}

# elapsed START: the time since START (a $SECONDS value), as "1 min 05 s" or "42 s".
elapsed() {
    local s=$((SECONDS - $1))
    if ((s >= 60)); then
        printf '%d min %02d s' $((s / 60)) $((s % 60))
    else
        printf '%d s' "$s"
    fi
}
