#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would: on a fresh clone of one
# commit, inside a freshly bootstrapped minimal Debian 12 root that has nothing
# but git, and Xvfb with xdotool standing in for the user's desktop. The run
# command must bring the window up (it is then closed); the test command must
# pass. Whatever happens, what was started in the root is ended by process id,
# the root is unmounted and removed.
# Usage: scripts/fresh-machine.sh [--test-first] [COMMIT]   (default: HEAD; needs root)
# Environment: FRESH_MIRROR (default: the Debian mirror apt is configured with),
# FRESH_KEEP=1 keeps the root for a look afterwards (its mounts are still undone).
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stage.sh

order=(run test)
if [[ ${1:-} == --test-first ]]; then
    order=(test run)
    shift
fi
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}") ||
    { echo "scripts/fresh-machine.sh: no commit '${1:-HEAD}' in this checkout" >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || { echo "scripts/fresh-machine.sh: needs root, for debootstrap, mount and chroot" >&2; exit 2; }
# The repository itself, not the work tree: a worktree's .git only points at it.
source_repo=$(git rev-parse --path-format=absolute --git-common-dir)
begin=$SECONDS

# The first Debian bookworm mirror in apt's own configuration.
debian_mirror() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk 'tolower($1) == "uris:" { uri = $2 } tolower($1) == "suites:" && / bookworm( |$)/ && uri { print uri; exit }' "$file"
    done | head -n 1
    grep -hE '^deb +(\[[^]]*\] +)?https?://[^ ]+ +bookworm( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -E 's/^deb +(\[[^]]*\] +)?//' | awk '{ print $1 }' | head -n 1
}
mirror=${FRESH_MIRROR:-$(debian_mirror | head -n 1)}
[[ -n $mirror ]] || { echo "scripts/fresh-machine.sh: no Debian bookworm mirror in /etc/apt; set FRESH_MIRROR" >&2; exit 2; }

work=$(mktemp -d /var/tmp/yuanfen-fresh.XXXXXX)
root=$work/root
logs=$work/logs
mkdir -p "$root" "$logs"
times=()
status=0
count_line=

# Every process whose root directory is the fresh root, by process id.
processes_in_root() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [[ $(readlink "$link" 2>/dev/null) == "$root" ]] && echo "$pid"
    done
}

cleanup() {
    local pids
    pids=$(processes_in_root)
    if [[ -n $pids ]]; then
        kill $pids 2>/dev/null
        sleep 2
        pids=$(processes_in_root)
        [[ -n $pids ]] && kill -KILL $pids 2>/dev/null
    fi
    local mounts
    mounts=$(awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts | sort -r)
    for m in $mounts; do umount -l "$m" 2>/dev/null; done
    if [[ ${FRESH_KEEP:-} == 1 ]]; then
        echo "kept the root in $root"
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# timed NAME COMMAND...: runs a step and keeps its time for the summary.
timed() {
    local name=$1 start=$SECONDS rc=0
    shift
    "$@" || rc=$?
    times+=("$(printf '%-44s %s%s' "$name" "$(elapsed "$start")" "$([[ $rc -eq 0 ]] || echo "   FAILED")")")
    return $rc
}

in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

bootstrap() {
    command -v debootstrap >/dev/null || bash scripts/deps.sh fresh || return 1
    stage "Bootstrapping a minimal Debian 12 root from $mirror" "$logs/debootstrap.log" \
        "check that the mirror answers, or set FRESH_MIRROR." \
        debootstrap --variant=minbase bookworm "$root" "$mirror" || return 1
    # The root uses the same Debian archive as this machine, updates included.
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        grep -q "$mirror" "$file" 2>/dev/null && cp "$file" "$root/etc/apt/sources.list.d/" && rm -f "$root/etc/apt/sources.list"
    done
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
    # On a real machine / is a mount point of its own, which unshare --mount
    # (the input-method and packaging tests use it) needs to make it private.
    mount --bind "$root" "$root" && mount --make-rprivate "$root" &&
        mount -t proc proc "$root/proc" &&
        mount -t sysfs sys "$root/sys" &&
        mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" &&
        mkdir -p "$root/src" && mount --bind "$source_repo" "$root/src" &&
        mount -o remount,bind,ro "$root/src" || return 1
    stage "Installing git, and Xvfb with xdotool as the desktop" "$logs/apt.log" \
        "check that the mirror answers." \
        in_root sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends git xvfb xauth xdotool' || return 1
    stage "Cloning commit ${commit:0:12}" "$logs/clone.log" \
        "the commit must be in this checkout's history." \
        in_root sh -c "git clone -q /src /root/yuanfen && git -C /root/yuanfen -c advice.detachedHead=false checkout -q $commit"
}

# The run command, on a private virtual display, until the window is shown.
run_command() {
    printf '==> The run command: bash scripts/run.sh\n'
    exec 5< <(in_root Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$logs/xvfb.log")
    local xvfb=$!
    local display
    read -r -t 30 display <&5 || { echo "Xvfb did not start; see $logs/xvfb.log" >&2; return 1; }
    # A desktop session has a runtime folder of its own.
    mkdir -p -m 700 "$root/run/user/0"
    in_root sh -c "cd /root/yuanfen && DISPLAY=:$display XDG_RUNTIME_DIR=/run/user/0 exec bash scripts/run.sh" 2>&1 |
        tee "$logs/run.log" &
    local run=$!
    local window=
    while [[ -z $window ]]; do
        sleep 2
        window=$(in_root env DISPLAY=":$display" xdotool search --onlyvisible --name '缘分测试' 2>/dev/null | head -n 1)
        [[ -n $window ]] && break
        # The pipeline ended without a window: the command failed.
        kill -0 "$run" 2>/dev/null || break
    done
    if [[ -z $window ]]; then
        wait "$run"
        kill "$xvfb" 2>/dev/null
        echo "==> FAILED: the run command ended without showing the window; its output is above." >&2
        return 1
    fi
    local pid
    pid=$(in_root env DISPLAY=":$display" xdotool getwindowpid "$window" 2>/dev/null)
    echo "==> The window is on the virtual display (window $window, process $pid); closing it"
    # SIGINT, since the shell reports a job that ends by SIGTERM as "Terminated".
    [[ -n $pid ]] && kill -INT "$pid" 2>/dev/null
    { wait "$run"; } 2>/dev/null
    kill "$xvfb" 2>/dev/null
    return 0
}

test_command() {
    printf '==> The test command: bash scripts/test.sh\n'
    in_root sh -c 'cd /root/yuanfen && exec bash scripts/test.sh' 2>&1 | tee "$logs/test.log"
    local rc=${PIPESTATUS[0]}
    count_line=$(grep -E '^tests: [0-9]+ passed, [0-9]+ failed' "$logs/test.log" | tail -n 1)
    return "$rc"
}

if timed "bootstrap, git, Xvfb and the clone" bootstrap; then
    for step in "${order[@]}"; do
        if [[ $step == run ]]; then
            timed "run command (until the window shows)" run_command || status=1
        else
            timed "test command" test_command || status=1
        fi
    done
else
    status=1
fi

printf '==> Stage times on the fresh root\n'
printf '    %s\n' "${times[@]}"
printf '    %-44s %s\n' "in all" "$(elapsed "$begin")"
[[ $status -eq 0 ]] && echo "==> Both commands worked on a fresh Debian 12 root" || echo "==> FAILED on the fresh Debian 12 root" >&2
# The suite's own count closes the run, since that is what it tested.
[[ -n $count_line ]] && echo "$count_line"
exit $status
