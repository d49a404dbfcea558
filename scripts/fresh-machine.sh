#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would: on a fresh clone of one
# commit, inside a freshly bootstrapped minimal Debian root that has nothing but
# git, sudo, and Xvfb with xdotool standing in for the user's desktop. Both
# commands run as an ordinary user with passwordless sudo and no LANG, as on a
# first login. The run command must bring the window up (it is then closed);
# the test command must pass.
#
# The whole session lives in a mount namespace of its own with private
# propagation, so every mount it makes goes with it however the runner ends,
# by SIGKILL too, and none can reach this machine's. Inside it the root gets a
# namespace whose / it is, as on a real machine: a chroot would refuse user
# namespaces, which the tests use as an ordinary user.
#
# Usage: scripts/fresh-machine.sh [--test-first] [--as-root] [--quick] RELEASE [COMMIT]
#        scripts/fresh-machine.sh --shell WORK_FOLDER [--as-root] [COMMAND...]
#   RELEASE      a Debian codename: trixie (13) or bookworm (12)
#   COMMIT       the commit to clone (default: HEAD)
#   --test-first the test command before the run command
#   --as-root    both commands as root instead of the ordinary user
#   --quick      the test command with --quick: the plain suite only
#   --shell      a shell (or COMMAND) in a root kept by FRESH_KEEP=1
# Needs root. Environment: FRESH_MIRROR and FRESH_SECURITY_MIRROR (default: the
# Debian mirrors apt is configured with), FRESH_TMPDIR (default /var/tmp: where
# the work folder is made), FRESH_KEEP=1 keeps the work folder for a look.
set -uo pipefail
self=$(realpath -e -- "$0") || { echo "fresh-machine.sh: cannot find the script itself" >&2; exit 2; }
cd "$(dirname "$self")/.." || exit 2
source scripts/lib/stage.sh
me=scripts/fresh-machine.sh
user=newcomer

die() {
    echo "$me: $*" >&2
    exit 2
}
usage() { die "$1 (usage: $me [--test-first] [--as-root] [--quick] RELEASE [COMMIT], or --shell WORK_FOLDER [--as-root] [COMMAND...])"; }

order=(run test)
as_root=false
quick=false
shell_in=
while [[ $# -gt 0 ]]; do
    case $1 in
        --test-first) order=(test run) ;;
        --as-root) as_root=true ;;
        --quick) quick=true ;;
        --shell)
            [[ $# -ge 2 ]] || usage "--shell needs the work folder"
            shell_in=$2
            shift
            ;;
        --) shift; break ;;
        -*) usage "unknown option '$1'" ;;
        *) break ;;
    esac
    shift
done
[[ $(id -u) -eq 0 ]] || die "needs root, for debootstrap, mount and namespaces"

# ---- outside: check the arguments, then start again in a namespace of its own.
if [[ -z ${FRESH_OUTER_NAMESPACE:-} ]]; then
    if [[ -z $shell_in ]]; then
        [[ $# -ge 1 && $# -le 2 ]] || usage "name one Debian release, and at most one commit"
        [[ $1 =~ ^[a-z]+$ ]] || usage "'$1' is not a Debian codename such as trixie or bookworm"
        commit=$(git rev-parse --verify --quiet "${2:-HEAD}^{commit}") ||
            die "no commit '${2:-HEAD}' in this checkout"
        set -- "$1" "$commit"
    fi
    command -v unshare >/dev/null || die "needs unshare (Debian: util-linux)"
    unshare --mount --propagation private true ||
        die "cannot make a mount namespace (unshare --mount failed)"
    export FRESH_OUTER_NAMESPACE=1
    flags=()
    [[ ${order[0]} == test ]] && flags+=(--test-first)
    $as_root && flags+=(--as-root)
    $quick && flags+=(--quick)
    [[ -n $shell_in ]] && flags+=(--shell "$shell_in")
    # exec, not a child: a signal sent to the runner reaches the runner.
    exec unshare --mount --propagation private -- "$BASH" "$self" "${flags[@]}" -- "$@"
fi

# ---- inside the namespace. The variable alone proves nothing: the namespace
# must differ from the caller's, the parent of the exec above.
[[ $(readlink /proc/self/ns/mnt) != "$(readlink "/proc/$PPID/ns/mnt")" ]] ||
    die "still in the caller's mount namespace; refusing to mount anything"
unset FRESH_OUTER_NAMESPACE
# A shared mount here would carry unmounts back to the caller's namespace.
if awk '{ for (i = 7; $i != "-"; i++) if ($i ~ /^shared:/) found = 1 } END { exit !found }' /proc/self/mountinfo; then
    die "a mount of the new namespace is still shared; refusing to mount anything"
fi

work=
root=
machine=
machine_ns=
begin=$SECONDS

# descendants: every process below this shell, from the parent links in
# /proc, less the subshells that ask.
descendants() {
    local stat line rest pid ppid state
    local -A children=() parent=() asking=()
    for stat in /proc/[0-9]*/stat; do
        { read -r line <"$stat"; } 2>/dev/null || continue
        pid=${line%% *}
        rest=${line##*) }
        read -r state ppid _ <<<"$rest"
        parent[$pid]=$ppid
        # A zombie is gone already; only its parent's wait is missing.
        [[ $state == Z ]] || children[$ppid]+=" $pid"
    done
    for ((pid = BASHPID; pid > 1 && pid != $$; pid = ${parent[$pid]:-1})); do
        asking[$pid]=1
    done
    local queue=($$) found=()
    while [[ ${#queue[@]} -gt 0 ]]; do
        pid=${queue[0]}
        queue=("${queue[@]:1}")
        for rest in ${children[$pid]:-}; do
            [[ -n ${asking[$rest]:-} ]] && continue
            found+=("$rest")
            queue+=("$rest")
        done
    done
    echo "${found[*]}"
}

# in_machine: every process in the root's namespace, daemons that left their
# parent included.
in_machine() {
    [[ -n $machine_ns ]] || return 0
    local pattern=${machine_ns//[/\\[}
    find /proc/[0-9]*/ns/mnt -maxdepth 0 -lname "${pattern//]/\\]}" 2>/dev/null | cut -d/ -f3 | tr '\n' ' '
}

# end_processes [--keep-machine]: ends what this runner started, TERM first and
# KILL after a grace, and waits, bounded, until it is gone.
end_processes() {
    local keep=
    [[ ${1:-} == --keep-machine ]] && keep=$machine
    local pids round signal
    for signal in TERM KILL; do
        for round in $(seq 50); do
            pids=$(left_over "$keep")
            [[ -n $pids ]] || return 0
            [[ $round -eq 1 ]] && kill "-$signal" $pids 2>/dev/null
            sleep 0.1
        done
    done
    echo "$me: processes $pids did not end" >&2
    return 1
}
left_over() {
    local pid out=
    for pid in $(in_machine) $(descendants); do
        [[ $pid == "$1" ]] || out+="$pid "
    done
    echo "$out"
}

# mounts_under DIR: the mount points at or below DIR, deepest first.
mounts_under() {
    awk -v d="$1" '$5 == d || index($5, d "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

unmount_all() {
    local m
    for m in $(mounts_under "$1"); do
        umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null
    done
    [[ -z $(mounts_under "$1") ]]
}

# tear_down: ends what runs in the root, unmounts it, and removes the work
# folder, but only once nothing is mounted under it.
tear_down() {
    echo "==> Cleaning up: ending what runs in the root, unmounting it, removing $work"
    end_processes
    if ! unmount_all "$work"; then
        echo "$me: still mounted under $work, so it is left in place:" >&2
        mounts_under "$work" | sed 's/^/    /' >&2
        return 1
    fi
    if [[ ${FRESH_KEEP:-} == 1 ]]; then
        echo "==> Kept the work folder $work; a shell in it: $me --shell $work"
    else
        rm -rf --one-file-system -- "$work" || { echo "$me: could not remove all of $work" >&2; return 1; }
    fi
    work=
}

# Once tearing down has begun, no signal may cut it short: neither a second
# one nor the SIGPIPE of a reader of the output that a signal ended too (a
# tee, a closed terminal).
hold_signals() { trap '' INT TERM HUP QUIT PIPE; }

cleanup() {
    local status=$?
    hold_signals
    # A signal may come while a stage's output goes to its log.
    exec 1>&8 2>&9
    [[ -z $work ]] || tear_down || status=1
    exit "$status"
}

# waitable COMMAND...: runs COMMAND as a job and waits for it, so a signal to
# the runner is handled at once instead of after COMMAND ends.
waitable() {
    "$@" &
    wait $!
}

# The root becomes a machine of its own: a mount namespace whose / is the root,
# kept by one sleeping process; every command in the root enters it.
start_machine() {
    local ready=
    exec 6< <(exec unshare --mount --propagation private -- "$BASH" -c '
        cd "$1" && mkdir -p .host && pivot_root . .host && cd / &&
            umount -l /.host && rmdir /.host && echo ready || exit 1
        exec sleep infinity >/dev/null' _ "$root")
    machine=$!
    read -r -t 30 ready <&6
    exec 6<&-
    [[ $ready == ready ]] || return 1
    machine_ns=$(readlink "/proc/$machine/ns/mnt")
}

identity=()
home=/root
# With in_root_exec=exec, as a pipeline's last step in a subshell, no shell is
# left to report how the program ended.
in_root() {
    # nsenter would resolve a working folder outside; env changes to it inside.
    ${in_root_exec:-} nsenter --mount --target "$machine" "${identity[@]}" -- /usr/bin/env -i -C "$home" "$@"
}
# The environment of a first login: no LANG, as a minimal Debian or an ssh
# session without a forwarded locale has it.
as_user() {
    local name=root path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    $as_root || { name=$user; path=/usr/local/bin:/usr/bin:/bin; }
    in_root HOME="$home" USER="$name" LOGNAME="$name" SHELL=/bin/bash TERM=dumb CI="${CI:-}" PATH="$path" "$@"
}
# The runner's own tools in the root. They find the window by its class,
# which needs no locale: on Debian 12 a program run without LANG has a title
# that xdotool's --name does not match, whatever xdotool's own LANG.
runner_tool() {
    in_root HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin "$@"
}

mount_root() {
    # On a real machine / is a mount point of its own: pivot_root needs it.
    mount --bind "$root" "$root" &&
        mount -t proc proc "$root/proc" &&
        mount -t sysfs sys "$root/sys" &&
        mount --rbind /dev "$root/dev" &&
        mkdir -p "$root/src" &&
        mount --bind -o ro "$source_repo" "$root/src"
}

# ---- a shell in a kept root.
if [[ -n $shell_in ]]; then
    work=$(realpath -e -- "$shell_in") || die "no work folder '$shell_in'"
    [[ -d $work/root/etc && $(basename "$work") == yuanfen-fresh.* ]] ||
        die "'$work' is not a work folder kept by FRESH_KEEP=1"
    root=$work/root
    source_repo=$(git rev-parse --path-format=absolute --git-common-dir) || die "not in a git checkout"
    trap 'hold_signals; end_processes; exit 130' INT TERM HUP
    mount_root || die "cannot mount the root's file systems"
    start_machine || die "cannot start the root's own mount namespace"
    if ! $as_root && uid=$(awk -F: -v u="$user" '$1 == u { print $3 ":" $4 }' "$root/etc/passwd") && [[ -n $uid ]]; then
        identity=(--setuid "${uid%:*}" --setgid "${uid#*:}")
        home=/home/$user
    else
        as_root=true
    fi
    [[ $# -gt 0 ]] || set -- bash -l
    status=0
    as_user "$@" || status=$?
    end_processes
    exit $status
fi

# ---- a run.
exec 8>&1 9>&2
trap cleanup EXIT
trap 'hold_signals; exit 130' INT
trap 'hold_signals; exit 143' TERM
trap 'hold_signals; exit 129' HUP
release=$1 commit=$2
source_repo=$(git rev-parse --path-format=absolute --git-common-dir) || die "not in a git checkout"
source_repo=$(realpath -e -- "$source_repo") || die "cannot resolve the repository's path"

# apt_mirror KIND: the first mirror in apt's configuration that serves a
# release's main suite (KIND main) or its security suite (KIND security).
apt_mirror() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk -v kind="$1" '
            BEGIN { RS = ""; FS = "\n" }
            {
                uri = ""; suites = ""
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^#/) continue
                    key = tolower($i); sub(/:.*/, "", key); value = $i; sub(/^[^:]*:[ \t]*/, "", value)
                    if (key == "uris") { split(value, u, /[ \t]+/); uri = u[1] }
                    if (key == "suites") suites = " " value " "
                }
                if (uri == "") next
                if (kind == "security" && suites ~ / [a-z]+-security /) { print uri; exit }
                if (kind == "main" && suites ~ / [a-z]+ /) { print uri; exit }
            }' "$file"
    done
    local pattern='[a-z]+ '
    [[ $1 == security ]] && pattern='[a-z]+-security '
    grep -hE "^deb +(\[[^]]*\] +)?[a-z]+://[^ ]+ +$pattern" /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -E 's/^deb +(\[[^]]*\] +)?//' | awk '{ print $1 }'
}
mirror=${FRESH_MIRROR:-$(apt_mirror main | head -n 1)}
[[ -n $mirror ]] || die "no Debian mirror in /etc/apt; set FRESH_MIRROR"
security=${FRESH_SECURITY_MIRROR:-$(apt_mirror security | head -n 1)}
[[ -n $security || $mirror != */debian ]] || security=$mirror-security
[[ -n $security ]] || die "no Debian security mirror in /etc/apt; set FRESH_SECURITY_MIRROR"

# Every path compared below is resolved, so a symlinked /var/tmp cannot make a
# mount look like something else, and is plain, so /proc/self/mountinfo shows
# it unescaped.
tmp=$(realpath -e -- "${FRESH_TMPDIR:-/var/tmp}") || die "the temporary folder '${FRESH_TMPDIR:-/var/tmp}' does not exist"
[[ $tmp =~ ^/[A-Za-z0-9._/-]*$ ]] || die "the temporary folder '$tmp' must be a plain path (letters, digits, . _ - /)"
work=$(mktemp -d "$tmp/yuanfen-fresh.XXXXXX") || { work=; die "cannot make a work folder in $tmp"; }
work=$(realpath -e -- "$work") || { work=; die "cannot resolve the work folder's path"; }
root=$work/root
logs=$work/logs
mkdir "$root" "$logs" || die "cannot make the root in $work"
times=()
status=0
count_line=

# timed NAME COMMAND...: runs a step and keeps its time for the summary.
timed() {
    local name=$1 start=$SECONDS rc=0
    shift
    "$@" || rc=$?
    times+=("$(printf '%-44s %s%s' "$name" "$(elapsed "$start")" "$([[ $rc -eq 0 ]] || echo "   FAILED")")")
    return $rc
}

# The release's own suites, with its updates and security fixes, from the
# mirrors apt uses here.
write_sources() {
    local keyring= file
    for file in debian-archive-keyring.pgp debian-archive-keyring.gpg; do
        [[ -e $root/usr/share/keyrings/$file ]] && { keyring=/usr/share/keyrings/$file; break; }
    done
    rm -f "$root/etc/apt/sources.list"
    mkdir -p "$root/etc/apt/sources.list.d" &&
        cat >"$root/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $release $release-updates
Components: main
${keyring:+Signed-By: $keyring}

Types: deb
URIs: $security
Suites: $release-security
Components: main
${keyring:+Signed-By: $keyring}
EOF
}

# The ordinary user, with passwordless sudo, as a desktop installer makes one.
add_user() {
    in_root PATH=/usr/sbin:/usr/bin:/sbin:/bin useradd --create-home --shell /bin/bash "$user" || return 1
    printf '%s ALL=(ALL) NOPASSWD: ALL\n' "$user" >"$root/etc/sudoers.d/$user" &&
        chmod 0440 "$root/etc/sudoers.d/$user" || return 1
    local ids
    ids=$(awk -F: -v u="$user" '$1 == u { print $3 ":" $4 }' "$root/etc/passwd")
    [[ $ids =~ ^[0-9]+:[0-9]+$ ]] || { echo "no entry for $user in the root's /etc/passwd"; return 1; }
    identity=(--setuid "${ids%:*}" --setgid "${ids#*:}")
    home=/home/$user
    uid=${ids%:*}
}

bootstrap() {
    command -v debootstrap >/dev/null || bash scripts/deps.sh fresh || return 1
    stage "Bootstrapping a minimal Debian $release root from $mirror" "$logs/debootstrap.log" \
        "check that the mirror answers and knows '$release', or set FRESH_MIRROR." \
        waitable debootstrap --variant=minbase "$release" "$root" "$mirror" || return 1
    write_sources || { echo "cannot write the root's apt sources" >&2; return 1; }
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
    # As the installer writes it; sudo warns about a host name it cannot resolve.
    printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' "$(hostname)" \
        >"$root/etc/hosts" || { echo "cannot write the root's /etc/hosts" >&2; return 1; }
    stage "Mounting the root's file systems" "$logs/mount.log" \
        "the log says which mount failed." waitable mount_root || return 1
    stage "Starting the root's own mount namespace" "$logs/machine.log" \
        "the log says which step failed." start_machine || return 1
    stage "Installing git, sudo, and Xvfb with xdotool as the desktop" "$logs/apt.log" \
        "check that the mirror answers." \
        waitable in_root PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -c \
        'apt-get update -q && apt-get install -y -q --no-install-recommends git sudo xvfb xauth xdotool' || return 1
    uid=0
    if ! $as_root; then
        stage "Adding the user $user, with passwordless sudo" "$logs/user.log" \
            "the log says which step failed." add_user || return 1
    fi
    stage "Cloning commit ${commit:0:12}" "$logs/clone.log" \
        "the commit must be in this checkout's history." \
        waitable clone
}

# git serves no repository that someone else owns, and /src is this machine's.
clone() {
    as_user sh -c "git clone -q --no-local --upload-pack='git -c safe.directory=/src upload-pack' /src ~/yuanfen &&
        git -C ~/yuanfen -c advice.detachedHead=false checkout -q $commit"
}

# wait_gone PID TENTHS: waits at most TENTHS tenths of a second for PID to end.
wait_gone() {
    local round
    for round in $(seq "$2"); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$1" 2>/dev/null
}

# The run command, on a private virtual display, until the window is shown;
# then the program is ended by SIGTERM, which a program started in the
# background does not ignore (SIGINT it does), and SIGKILL if it lingers.
run_command() {
    printf '==> The run command: bash scripts/run.sh\n'
    local display= xvfb_log=$logs/xvfb.log
    exec 5< <(as_user Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$xvfb_log")
    if ! read -r -t 30 display <&5; then
        echo "==> FAILED: Xvfb did not start; see $xvfb_log" >&2
        end_processes --keep-machine
        return 1
    fi
    exec 5<&-
    # A desktop session has a runtime folder of its own.
    mkdir -p -m 700 "$root/run/user/$uid" && chown "$uid:$uid" "$root/run/user/$uid" ||
        { echo "==> FAILED: cannot make /run/user/$uid in the root" >&2; return 1; }
    (in_root_exec=exec; as_user DISPLAY=":$display" XDG_RUNTIME_DIR="/run/user/$uid" \
        sh -c 'cd ~/yuanfen && exec bash scripts/run.sh') 2>&1 | tee "$logs/run.log" &
    local run=$! window= limit=$((SECONDS + ${FRESH_RUN_LIMIT:-2700}))
    while [[ -z $window ]] && ((SECONDS < limit)); do
        window=$(runner_tool DISPLAY=":$display" xdotool search --onlyvisible --class '^yuanfen$' 2>/dev/null | head -n 1)
        [[ -n $window ]] && break
        # The pipeline ended without a window: the command failed.
        kill -0 "$run" 2>/dev/null || break
        sleep 1
    done
    if [[ -z $window ]]; then
        if kill -0 "$run" 2>/dev/null; then
            echo "==> FAILED: no window after ${FRESH_RUN_LIMIT:-2700} s; ending the run command" >&2
        else
            wait "$run"
            echo "==> FAILED: the run command ended without showing the window; its output is above." >&2
        fi
        end_processes --keep-machine
        return 1
    fi
    local pid
    pid=$(runner_tool DISPLAY=":$display" xdotool getwindowpid "$window" 2>/dev/null)
    echo "==> The window is on the virtual display (window $window, process ${pid:-unknown}); ending it"
    if [[ $pid =~ ^[0-9]+$ ]]; then
        kill -TERM "$pid" 2>/dev/null
        wait_gone "$pid" 100 || { kill -KILL "$pid" 2>/dev/null; wait_gone "$pid" 100; } ||
            echo "==> process $pid outlived SIGKILL" >&2
    fi
    # Whatever is left, the display included, ends before the next step.
    end_processes --keep-machine
    wait "$run" 2>/dev/null
    return 0
}

test_command() {
    local command=(bash scripts/test.sh)
    $quick && command+=(--quick)
    printf '==> The test command: %s\n' "${command[*]}"
    waitable test_pipeline "${command[@]}"
    local rc=$?
    count_line=$(grep -E '^tests: [0-9]+ passed, [0-9]+ failed' "$logs/test.log" | tail -n 1)
    end_processes --keep-machine
    return "$rc"
}
test_pipeline() {
    as_user sh -c 'cd ~/yuanfen && exec "$@"' _ "$@" 2>&1 | tee "$logs/test.log"
}

who=$user
$as_root && who=root
if timed "bootstrap, git, sudo, Xvfb and the clone" bootstrap; then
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

# Before the summary, so the suite's count stays the last line.
hold_signals
tear_down || status=1
printf '==> Stage times on the fresh root\n'
printf '    %s\n' "${times[@]}"
printf '    %-44s %s\n' "in all" "$(elapsed "$begin")"
if [[ $status -eq 0 ]]; then
    echo "==> Both commands worked on a fresh Debian $release root, as $who"
else
    echo "==> FAILED on the fresh Debian $release root, as $who" >&2
fi
# The suite's own count closes the run, since that is what it tested.
[[ -n $count_line ]] && echo "$count_line"
exit $status
