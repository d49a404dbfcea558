#!/usr/bin/env bash
# The fresh-root runner, interrupted at each of its stages, with a stub
# debootstrap and stub tools in the root. After each case the mount table and
# /dev around the runner are as they were, the repository is whole, and no
# work folder or process is left.
#
# It runs for any user, in user, mount, PID and network namespaces of its own.
# There /dev is a tmpfs of its own whose pts and shm are mounts of its own,
# shared as systemd makes them, so an unmount that leaked out of the runner's
# namespace would show, and the canary files in them catch a removal that
# walked into the root's /dev.
# Usage: fresh_machine_test.sh SOURCE_DIR
set -uo pipefail
# Root's tools, for the namespaces' root; an ordinary user's PATH lacks them.
PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin

if [[ ${1:-} != --inside ]]; then
    [[ $# -eq 1 ]] || { echo "usage: fresh_machine_test.sh SOURCE_DIR" >&2; exit 2; }
    for tool in unshare nsenter pivot_root git ldd; do
        command -v "$tool" >/dev/null || { echo "FAILED: $tool is not installed" >&2; exit 1; }
    done
    source_dir=$(realpath -e -- "$1") || exit 2
    # --kill-child: if the test is stopped, its PID namespace and all in it go too.
    exec unshare --user --map-root-user --mount --pid --fork --kill-child --mount-proc --net \
        -- bash "$0" --inside "$source_dir"
fi
source_dir=$2
here=$source_dir/tests/runner
failures=0

fail() {
    echo "  FAILED: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d) || { echo "FAILED: cannot make a scratch folder" >&2; exit 1; }
trap 'umount -R "$scratch/read-only" 2>/dev/null; rm -rf --one-file-system "$scratch"' EXIT

# ---- the /dev around the runner.
dev=$scratch/dev
mkdir "$dev" && mount -t tmpfs -o mode=755 dev "$dev" || { echo "FAILED: cannot mount a tmpfs" >&2; exit 1; }
for node in null zero full random urandom tty; do
    touch "$dev/$node" && mount --bind "/dev/$node" "$dev/$node"
done
ln -s /proc/self/fd "$dev/fd"
mkdir "$dev/pts" "$dev/shm" && mount -t tmpfs pts "$dev/pts" && mount -t tmpfs shm "$dev/shm" &&
    for place in "$dev" "$dev/pts" "$dev/shm"; do echo canary >"$place/canary"; done &&
    mount --rbind "$dev" /dev && umount -R "$dev" && mount --make-rshared / ||
    { echo "FAILED: cannot set up the test's own /dev" >&2; exit 1; }

# ---- a repository holding the runner.
repo=$scratch/repo
mkdir -p "$repo/scripts/lib" &&
    cp "$source_dir/scripts/fresh-machine.sh" "$source_dir/scripts/deps.sh" "$repo/scripts/" &&
    cp "$source_dir"/scripts/lib/*.sh "$repo/scripts/lib/" &&
    git -C "$repo" init -q && git -C "$repo" add -A &&
    git -C "$repo" -c user.name=test -c user.email=test@example.invalid -c commit.gpgsign=false commit -qm runner ||
    { echo "FAILED: cannot make the test repository" >&2; exit 1; }

# The state a case must leave as it found.
outside() {
    cat /proc/self/mountinfo
    find /dev -printf '%p %y %m %s\n' | sort
    cat /dev/canary /dev/pts/canary /dev/shm/canary
    find "$repo" -printf '%P %y %s\n' | sort
}
before=$(outside)

# Every process in this PID namespace but the test itself (PID 1).
others() {
    local stat line rest state pid out=
    for stat in /proc/[0-9]*/stat; do
        { read -r line <"$stat"; } 2>/dev/null || continue
        pid=${line%% *}
        rest=${line##*) }
        state=${rest%% *}
        [[ $pid == 1 || $pid == "$BASHPID" || $state == Z ]] || out+="$pid "
    done
    echo "$out"
}

# wait_for DESCRIPTION COMMAND...: waits for a state; the bound only keeps a
# broken runner from hanging the test.
wait_for() {
    local description=$1 round
    shift
    for round in $(seq 1200); do
        "$@" && return 0
        [[ $1 == ended ]] || kill -0 "$runner" 2>/dev/null || { fail "the runner ended before $description"; return 1; }
        sleep 0.05
    done
    fail "$description never came"
    return 1
}
reached() {
    grep -qx "$1" "$state/reached" 2>/dev/null && return 0
    local root
    root=$(cat "$state/root" 2>/dev/null) && grep -qx "$1" "$root/stub/reached" 2>/dev/null
}
said() { grep -q -- "$1" "$out"; }

number=0
# start [VARIABLE=VALUE...]: starts the runner on the stub root.
start() {
    number=$((number + 1))
    state=$scratch/state.$number out=$scratch/out.$number
    tmp=$scratch/tmp.$number
    mkdir -p "$state" "$tmp"
    # A job started with & ignores SIGINT, and a shell cannot trap what it
    # was started ignoring: the runner gets it back, as from a terminal.
    env --default-signal=INT PATH="$here/stub:$PATH" STUB_REAL_MOUNT="$(command -v mount)" STUB_STATE="$state" \
        FRESH_MIRROR=http://mirror.invalid/debian FRESH_SECURITY_MIRROR=http://mirror.invalid/debian-security \
        FRESH_TMPDIR="$tmp" FRESH_KEEP= "$@" \
        bash "$repo/scripts/fresh-machine.sh" --as-root --quick trixie >"${output_to:-$out}" 2>&1 &
    runner=$!
}

# finish NAME STATUS PATTERN [FOLDER]: checks a case once the runner ended:
# its status, a line of its output, and nothing left, in FOLDER (default:
# the case's temporary folder) or elsewhere.
finish() {
    local name=$1 expected=$2 pattern=$3 folder=${4:-$tmp} status=0
    ended() { ! kill -0 "$runner" 2>/dev/null; }
    wait_for "the runner's end" ended || kill -KILL "$runner"
    wait "$runner" || status=$?
    local before_failures=$failures
    [[ $status -eq $expected ]] || fail "exit status $status, wanted $expected"
    said "$pattern" || fail "the output lacks '$pattern'"
    [[ -z $(ls -A "$folder") ]] || fail "left in $folder: $(ls -A "$folder")"
    local left
    left=$(others)
    [[ -z $left ]] || fail "processes left: $(for pid in $left; do tr '\0' ' ' <"/proc/$pid/cmdline"; echo "($pid)"; done 2>/dev/null)"
    local now
    now=$(outside)
    [[ $now == "$before" ]] || fail "the mounts, /dev or the repository changed:
$(diff <(echo "$before") <(echo "$now") | sed 's/^/    /')"
    if [[ $failures -eq $before_failures ]]; then
        echo "ok: $name"
    else
        echo "FAILED: $name; the runner's output:" >&2
        sed 's/^/    | /' "$out" >&2
    fi
    # A case that failed must not spoil the next.
    left=$(others)
    [[ -z $left ]] || kill -KILL $left 2>/dev/null
}

# interrupt NAME STAGE SIGNAL STATUS: a signal once the runner reached STAGE.
interrupt() {
    local name=$1 stage=$2 signal=$3 expected=$4
    start STUB_BLOCK="$stage"
    wait_for "the $stage stage" reached "$stage" && kill "-$signal" "$runner"
    finish "$name" "$expected" 'Cleaning up'
}

# ---- the cases.
interrupt "SIGINT while debootstrap runs" debootstrap INT 130
interrupt "SIGTERM after /dev is bound into the root" mount TERM 143
interrupt "SIGINT while apt installs in the root" apt INT 130
interrupt "SIGTERM while the root is cloned" clone TERM 143
interrupt "SIGTERM during the run command" run TERM 143
interrupt "SIGINT during the test command" test INT 130

start STUB_FAIL=mount
finish "a mount that fails" 1 'FAILED after .*Mounting'

# The output goes through a pipe whose reader the signal ends too, as .ci/run's
# tee is ended by a signal to the whole group: writing the cleanup's lines
# into the broken pipe must not end the cleanup.
mkfifo "$scratch/pipe"
output_to=$scratch/pipe start STUB_BLOCK=test
cat "$scratch/pipe" >"$out" &
reader=$!
wait_for "the test stage" reached test && kill -TERM "$reader" && wait "$reader" 2>/dev/null
kill -TERM "$runner"
finish "SIGTERM to the runner and to the reader of its output" 143 'Bootstrapping'

# The cleanup must escalate to SIGKILL, and further signals meanwhile must
# not cut it short.
start STUB_BLOCK=test-stubborn
wait_for "the test stage" reached test && kill -TERM "$runner" &&
    wait_for "the cleanup" said 'Cleaning up' &&
    kill -INT "$runner" && kill -INT "$runner" && kill -TERM "$runner"
finish "a second SIGINT and a SIGTERM during the cleanup" 143 'Cleaning up'

mkdir "$scratch/real-tmp" && ln -s real-tmp "$scratch/linked-tmp"
start STUB_BLOCK=run FRESH_TMPDIR="$scratch/linked-tmp"
wait_for "the run stage" reached run && kill -INT "$runner"
finish "SIGINT with a symlinked temporary folder" 130 'Cleaning up' "$scratch/real-tmp"

touch "$scratch/a-file"
start FRESH_TMPDIR="$scratch/a-file/tmp"
finish "a temporary folder that does not exist" 2 "temporary folder '$scratch/a-file/tmp' does not exist"

mkdir "$scratch/read-only" && mount -t tmpfs -o ro tmpfs "$scratch/read-only"
before=$(outside)
start FRESH_TMPDIR="$scratch/read-only"
finish "a temporary folder where no work folder can be made" 2 "cannot make a work folder in $scratch/read-only"
umount "$scratch/read-only"
before=$(outside)

start
finish "a whole run" 0 'Both commands worked on a fresh Debian trixie root, as root'
tail -n 1 "$out" | grep -qx 'tests: 2 passed, 0 failed' || fail "a whole run: the last line is not the suite's count"

start STUB_BLOCK=window-stubborn
finish "a program that ignores SIGTERM at the window's close" 0 'Both commands worked'

# SIGKILL leaves the runner no cleanup: its mounts die with its namespace,
# and what remains is a folder that is safe to remove from outside.
start STUB_BLOCK=test
before_failures=$failures
if wait_for "the test stage" reached test; then
    kill -KILL "$runner"
    wait "$runner" 2>/dev/null
    [[ $(outside) == "$before" ]] || fail "SIGKILL: the mounts, /dev or the repository changed"
    left=$(others)
    [[ -n $left ]] && kill -KILL $left
    for round in $(seq 1200); do [[ -z $(others) ]] && break; sleep 0.05; done
    work=$(ls -d "$tmp"/yuanfen-fresh.* 2>/dev/null)
    [[ -n $work ]] || fail "SIGKILL: no work folder was left, so the case tested nothing"
    grep -q " $tmp/" /proc/self/mountinfo && fail "SIGKILL: something is mounted in $tmp"
    rm -rf --one-file-system "$tmp"/* && mkdir -p "$tmp"
    [[ $(outside) == "$before" ]] || fail "SIGKILL: removing the left work folder changed the repository or /dev"
    [[ $failures -eq $before_failures ]] && echo "ok: SIGKILL during the test command"
fi

if [[ $failures -gt 0 ]]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "all cases passed"
