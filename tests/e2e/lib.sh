# Shared by the end-to-end scripts: counting checks and waiting on windows and
# processes. Every process a script starts it ends itself, by its id.

e2e_dir=$(dirname "${BASH_SOURCE[0]}")
source "$e2e_dir/../lib/display.sh"

# What a test runs its program under for a session bus: a private one where
# dbus-run-session is installed, otherwise none. Never the caller's: what the
# program asks a bus (Qt asks the desktop portal at start-up) must not reach
# the user's desktop, and must get an answer.
if command -v dbus-run-session >/dev/null; then
    private_bus=(dbus-run-session --)
else
    private_bus=(env -u DBUS_SESSION_BUS_ADDRESS)
fi

# A script that needs a display begins
#     if [[ ${1:-} == --inside ]]; then shift; else own_display SCREEN "$@"; fi
# own_display SCREEN ARGS...: runs the calling script again with --inside ARGS,
# on an X display (xvfb.sh, WIDTHxHEIGHTxDEPTH) and a session bus of its own.
own_display() {
    exec bash "$e2e_dir/xvfb.sh" "$1" "${private_bus[@]}" bash "$0" --inside "${@:2}"
}

passed=0
failed=0

# check WHAT COMMAND...: counts COMMAND's success as a pass, else reports WHAT
# and fails.
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what" >&2
        return 1
    fi
}

# xdotool reads window titles and its patterns in the locale's encoding; the
# titles are Chinese, so it gets a UTF-8 locale whatever the caller's is.
xdo() { LC_ALL=C.UTF-8 xdotool "$@"; }

# The first visible X window whose title is exactly $1. It waits for the
# window, or for the program ($pid, where set) to end; the minute's bound only
# stops a test that would hang.
find_window() {
    local id
    for _ in $(seq 600); do
        id=$(xdo search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        [[ -n "${pid:-}" ]] && ! kill -0 "$pid" 2>/dev/null && return 1
        sleep 0.1
    done
    return 1
}

# Succeeds once no visible X window has the title $1, waiting up to a minute.
gone() {
    for _ in $(seq 600); do
        xdo search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Succeeds once the clipboard holds exactly $1, byte for byte, waiting up to a minute.
clipboard_is() {
    local got
    for _ in $(seq 600); do
        got=$(xclip -o -selection clipboard 2>/dev/null; printf .)
        [[ "${got%.}" == "$1" ]] && return 0
        sleep 0.1
    done
    printf '  clipboard holds: %q\n' "${got%.}" >&2
    return 1
}

# Waits for process $1, a child of this shell, to end, and leaves its exit
# status in $status; "running" if it has not ended after $2 tenths of a
# second (a minute unless given), a bound that only stops a hanging test.
wait_exit() {
    local pid=$1 tenths=${2:-600}
    status=0
    for _ in $(seq "$tenths"); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        status=running
        return
    fi
    wait "$pid" || status=$?
}

# A private runtime directory, as Wayland and Qt want one.
private_runtime_dir() {
    local dir
    dir=$(mktemp -d)
    chmod 700 "$dir"
    echo "$dir"
}

report() {
    echo "$1: $passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}

# skip_without TOOL...: ends the test as skipped (77) when a tool or pyatspi,
# which come with scripts/deps.sh desktop, is not installed.
skip_without() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool (scripts/deps.sh desktop)"; exit 77; }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIPPED: no pyatspi (scripts/deps.sh desktop)"; exit 77; }
}
