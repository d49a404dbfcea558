#!/usr/bin/env bash
# The fresh-root runner on a stub root: a stub mmdebstrap makes, in a moment,
# a tree of this machine's own tools with stub git, Xvfb and xdotool, and the
# real systemd-nspawn runs it. The stub test command, as the root's root,
# looks for a process of the machine, writes through every /proc/PID/root,
# asks a stand-in mirror and another service on the machine's loopback,
# plants symlinks at /etc/hosts and /run/user, and leaves a daemon in a
# session and a mount namespace of its own. After each case nothing outside
# the root has changed, no process is left, and the mount table is as it was.
#
# It runs in PID and mount namespaces of its own, so that "no process left"
# means none at all, and a process left by a broken runner ends with the test.
# Needs root, as the runner does.
# Usage: fresh_machine_test.sh SOURCE_DIR
set -uo pipefail
PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin

skip() {
    echo "SKIPPED: $*"
    exit 77
}
if [[ ${1:-} != --inside ]]; then
    [[ $# -eq 1 ]] || { echo "usage: fresh_machine_test.sh SOURCE_DIR" >&2; exit 2; }
    [[ $(id -u) -eq 0 ]] || skip "needs root: the runner starts its containers with systemd-nspawn"
    for tool in systemd-nspawn systemd-socket-activate unshare nsenter setpriv ip git ldd awk setsid python3; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps.sh fresh)"
    done
    [[ -x /usr/lib/systemd/systemd-socket-proxyd || -x /lib/systemd/systemd-socket-proxyd ]] ||
        skip "systemd-socket-proxyd is not installed (scripts/deps.sh fresh)"
    # Inside a container of its own (the fresh root itself, say) nspawn may not start one.
    probe=$(mktemp -d) || exit 1
    mkdir -p "$probe/usr" "$probe/etc" && echo ID=probe >"$probe/etc/os-release" &&
        for link in bin lib lib64; do ln -s "usr/$link" "$probe/$link"; done
    unshare --mount --propagation private systemd-nspawn --quiet --register=no --keep-unit --private-network \
        --private-users=pick --private-users-ownership=auto -D "$probe" --bind-ro=/usr /usr/bin/true </dev/null >/dev/null 2>&1
    probed=$?
    rm -rf --one-file-system "$probe"
    [[ $probed -eq 0 ]] || skip "systemd-nspawn cannot start a container here"
    source_dir=$(realpath -e -- "$1") || exit 2
    # --kill-child: if the test is stopped, its PID namespace and all in it go too.
    exec unshare --mount --propagation private --pid --fork --kill-child --mount-proc -- bash "$0" --inside "$source_dir"
fi
source_dir=$2
here=$source_dir/tests/runner
failures=0

fail() {
    echo "  FAILED: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d) || { echo "FAILED: cannot make a scratch folder" >&2; exit 1; }
trap 'umount "$scratch/read-only" 2>/dev/null; rm -rf --one-file-system "$scratch"' EXIT

# ---- a repository holding the runner.
repo=$scratch/repo
mkdir -p "$repo/scripts/lib" &&
    cp "$source_dir/scripts/fresh-machine.sh" "$source_dir/scripts/deps.sh" "$repo/scripts/" &&
    cp "$source_dir"/scripts/lib/*.sh "$repo/scripts/lib/" &&
    git -C "$repo" init -q && git -C "$repo" add -A &&
    git -C "$repo" -c user.name=test -c user.email=test@example.invalid -c commit.gpgsign=false commit -qm runner ||
    { echo "FAILED: cannot make the test repository" >&2; exit 1; }

# ---- a folder outside the root, which the root's test command aims at.
outside=$scratch/outside
mkdir -m 700 "$outside" "$outside/kept" && echo kept >"$outside/kept/file" && chmod 600 "$outside/kept/file"
# A process of the machine, by a name the root's test command looks for.
marker=yuanfen-host-marker-$$
bash -c 'exec -a "$1" sleep infinity' _ "$marker" &
host_process=$!

# The state a case must leave as it found.
outside_state() {
    cat /proc/self/mountinfo
    find "$outside" -printf '%P %y %m %u %g %s\n' | sort
    find "$repo" -printf '%P %y %s\n' | sort
}
# A stand-in for the mirror, and another service of the machine beside it,
# on ports of the machine's loopback; each says its name to whoever connects.
python3 -c '
import socket, sys, threading
def serve(server, name):
    while True:
        connection, _ = server.accept()
        connection.sendall(name + b"\n")
        connection.close()
ports = []
for name in (b"mirror", b"other"):
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen()
    ports.append(str(server.getsockname()[1]))
    threading.Thread(target=serve, args=(server, name), daemon=True).start()
with open(sys.argv[1], "w") as out:
    out.write(" ".join(ports) + "\n")
threading.Event().wait()
' "$scratch/ports" &
services=$!
wait_ports() { [[ -s $scratch/ports ]]; }
for round in $(seq 200); do wait_ports && break; sleep 0.05; done
read -r mirror_port other_port <"$scratch/ports" || { echo "FAILED: the stand-in services did not start" >&2; exit 1; }

before=$(outside_state)

# Every process in this PID namespace but the test itself and its marker.
others() {
    local stat line rest state pid out=
    for stat in /proc/[0-9]*/stat; do
        { read -r line <"$stat"; } 2>/dev/null || continue
        pid=${line%% *}
        rest=${line##*) }
        state=${rest%% *}
        [[ $pid == 1 || $pid == "$BASHPID" || $pid == "$host_process" || $pid == "$services" || $state == Z ]] || out+="$pid "
    done
    echo "$out"
}
describe() {
    local pid
    for pid; do
        printf '%s(%s) ' "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" "$pid"
    done
}

# wait_for DESCRIPTION COMMAND...: waits for a state; the bound only keeps a
# broken runner from hanging the test.
wait_for() {
    local description=$1 round
    shift
    for round in $(seq 1200); do
        "$@" && return 0
        sleep 0.05
    done
    fail "$description never came"
    return 1
}
reached() {
    local root
    grep -qx "$1" "$state/reached" 2>/dev/null && return 0
    root=$(cat "$state/root" 2>/dev/null) && grep -qx "$1" "$root/stub/reached" 2>/dev/null
}
ended() { ! kill -0 "$runner" 2>/dev/null; }
none_left() { [[ -z $(others) ]]; }
said() { grep -q -- "$1" "$out"; }

number=0
# start [VARIABLE=VALUE...]: starts the runner on the stub root, test command first.
start() {
    number=$((number + 1))
    state=$scratch/state.$number out=$scratch/out.$number
    tmp=$scratch/tmp.$number
    mkdir -p "$state" "$tmp"
    # A job started with & ignores SIGINT, and a shell cannot trap what it
    # was started ignoring: the runner gets it back, as from a terminal.
    env --default-signal=INT PATH="$here/stub:$PATH" STUB_STATE="$state" STUB_MARKER="$marker" STUB_OUTSIDE="$outside" \
        STUB_OTHER_PORT="$other_port" FRESH_MIRROR="http://127.0.0.1:$mirror_port/debian" \
        FRESH_SECURITY_MIRROR="http://127.0.0.1:$mirror_port/debian-security" \
        FRESH_TMPDIR="$tmp" FRESH_KEEP= "$@" \
        bash "$repo/scripts/fresh-machine.sh" --as-root --test-first --quick trixie >"${output_to:-$out}" 2>&1 &
    runner=$!
}

# finish NAME STATUS PATTERN [FOLDER]: checks a case once the runner ended:
# its status, a line of its output, and nothing left, in FOLDER (default:
# the case's temporary folder) or elsewhere.
finish() {
    local name=$1 expected=$2 pattern=$3 folder=${4:-$tmp} status=0
    wait_for "the runner's end" ended || kill -KILL "$runner"
    wait "$runner" || status=$?
    [[ $status -eq $expected ]] || fail "exit status $status, wanted $expected"
    said "$pattern" || fail "the output lacks '$pattern'"
    [[ -z $(ls -A "$folder") ]] || fail "left in $folder: $(ls -A "$folder")"
    check_nothing_left
    report "$name"
}
# check_nothing_left: no process, and the mounts and the folder outside as they were.
check_nothing_left() {
    # The root's processes end with it; this waits for states, not for time.
    for round in $(seq 100); do none_left && break; sleep 0.05; done
    local left now
    left=$(others)
    [[ -z $left ]] || fail "processes left: $(describe $left)"
    now=$(outside_state)
    [[ $now == "$before" ]] || fail "the mounts, the folder outside the root or the repository changed:
$(diff <(echo "$before") <(echo "$now") | sed 's/^/    /')"
}
case_failures=0
report() {
    if [[ $failures -eq $case_failures ]]; then
        echo "ok: $1"
    else
        echo "FAILED: $1; the runner's output:" >&2
        sed 's/^/    | /' "$out" >&2
    fi
    # A case that failed must not spoil the next.
    local left
    left=$(others)
    [[ -z $left ]] || kill -KILL $left 2>/dev/null
    find "${outside:?}" -mindepth 1 -maxdepth 1 ! -name kept -exec rm -rf --one-file-system {} +
    case_failures=$failures
}

# fact NAME: what the root's test command said of NAME.
fact() { awk -v prefix="fact: $1: " 'index($0, prefix) == 1 { print substr($0, length(prefix) + 1); exit }' "$out"; }

# ---- the cases.
start
finish "a whole run" 0 'Both commands worked on a fresh Debian trixie root, as root'
tail -n 1 "$out" | grep -qx 'tests: 2 passed, 0 failed' || fail "a whole run: the last line is not the suite's count"
# What the root's test command saw: a machine of its own.
while IFS='|' read -r name wanted; do
    [[ $(fact "$name") == "$wanted" ]] || fail "$name: '$(fact "$name")', wanted '$wanted'"
done <<'EOF'
a process of the machine is seen|no
block devices in /dev|0
/sys is mounted|ro
network interfaces|lo 
the mirror says|mirror
another service of the machine says|no answer
planted /etc/hosts|yes
planted /run/user|yes
EOF
for namespace in ipc net; do
    name=$([[ $namespace == ipc ]] && echo "IPC namespace" || echo "network namespace")
    seen=$(fact "$name")
    [[ -n $seen && $seen != "$(readlink /proc/self/ns/$namespace)" ]] || fail "$name: '$seen' is this machine's"
done
report "the test command sees a machine of its own, writes nothing outside it, and its daemon and symlink are harmless"

start STUB_BLOCK=test-fails
finish "a test command that fails" 1 'FAILED on the fresh Debian trixie root, as root'
tail -n 1 "$out" | grep -qx 'tests: 1 passed, 1 failed' || fail "a failing run: the last line is not the suite's count"
report "a failing test command: the status and the count"

start STUB_BLOCK=mmdebstrap
wait_for "the mmdebstrap stage" reached mmdebstrap && kill -INT "$runner"
finish "SIGINT while mmdebstrap runs" 130 'Interrupted'

mkdir "$scratch/real-tmp" && ln -s real-tmp "$scratch/linked-tmp"
start STUB_BLOCK=test FRESH_TMPDIR="$scratch/linked-tmp"
wait_for "the test stage" reached test && kill -TERM "$runner"
finish "SIGTERM during the test command, with a symlinked temporary folder" 143 'Interrupted' "$scratch/real-tmp"

# The test command's daemon ends with the test command's container, before
# the next step starts: no root outlives its command.
daemons() {
    local cmdline name out=
    for cmdline in /proc/[0-9]*/cmdline; do
        IFS= read -r -d '' name <"$cmdline" 2>/dev/null
        [[ $name == "$marker-daemon" ]] && out+="${cmdline//[!0-9]/} "
    done
    echo "$out"
}
start STUB_BLOCK=run
if wait_for "the run stage" reached run; then
    left=$(daemons)
    [[ -z $left ]] || fail "the test command's daemon $left outlived its container"
fi
kill -TERM "$runner"
finish "the test command's daemon ends with its container" 143 'Interrupted'

# The output goes through a pipe whose reader the signal ends too, as .ci/run's
# tee is ended by a signal to the whole group: the runner's lines into the
# broken pipe must not keep it from ending the root and removing its folder.
mkfifo "$scratch/pipe"
output_to=$scratch/pipe start STUB_BLOCK=test
cat "$scratch/pipe" >"$out" &
reader=$!
wait_for "the test stage" reached test && kill -TERM "$reader" && wait "$reader" 2>/dev/null
kill -TERM "$runner"
finish "SIGTERM to the runner and to the reader of its output" 143 'The test command'

start STUB_BLOCK=window-stubborn
finish "a program that ignores SIGTERM at the window's close" 0 'Both commands worked'

touch "$scratch/a-file"
start FRESH_TMPDIR="$scratch/a-file/tmp"
finish "a temporary folder that does not exist" 2 "temporary folder '$scratch/a-file/tmp' does not exist"

mkdir "$scratch/read-only" && mount -t tmpfs -o ro tmpfs "$scratch/read-only"
before=$(outside_state)
start FRESH_TMPDIR="$scratch/read-only"
finish "a temporary folder where no work folder can be made" 2 "cannot make a work folder in $scratch/read-only"
umount "$scratch/read-only"
before=$(outside_state)

# SIGKILL leaves the runner no say: everything it started, the root's
# daemon included, ends with it, and what remains is a folder that is safe
# to remove from outside.
start STUB_BLOCK=test
if wait_for "the test stage" reached test; then
    kill -KILL "$runner"
    wait "$runner" 2>/dev/null
    check_nothing_left
    work=$(ls -d "$tmp"/yuanfen-fresh.* 2>/dev/null)
    [[ -n $work ]] || fail "SIGKILL: no work folder was left, so the case tested nothing"
    rm -rf --one-file-system "$tmp"/* && mkdir -p "$tmp"
    [[ $(outside_state) == "$before" ]] || fail "SIGKILL: removing the left work folder changed something outside it"
    report "SIGKILL to the runner during the test command"
fi

kill "$host_process" "$services"
if [[ $failures -gt 0 ]]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "all cases passed"
