#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would: on a fresh clone of one
# commit, inside a minimal Debian root made by mmdebstrap that has nothing but
# git, sudo, and Xvfb with xdotool standing in for the user's desktop. Both
# commands run as an ordinary user with passwordless sudo and no LANG, as on a
# first login. The run command must bring the window up (it is then closed);
# the test command must pass.
#
# Each step in the root is a container of its own, started by systemd-nspawn:
# its own PID, IPC, UTS and mount namespaces, a user namespace whose root is
# nobody here, a minimal /dev, a read-only /sys, and a network namespace whose
# only way out leads to the Debian mirrors, for apt. When a step's command
# ends, its container ends and takes with it whatever the command left
# running, detached or not. The runner's own work, the containers included,
# runs in a PID and mount namespace of its own whose first process dies with
# the runner, by SIGKILL too, so nothing of it outlives the runner and none of
# its mounts ever reach this machine's.
#
# Usage: scripts/fresh-machine.sh [--test-first] [--as-root] [--quick] RELEASE [COMMIT]
#        scripts/fresh-machine.sh --shell WORK_FOLDER [--as-root] [COMMAND...]
#   RELEASE      a Debian codename: trixie (13) or bookworm (12)
#   COMMIT       the commit to clone (default: HEAD)
#   --test-first the test command before the run command
#   --as-root    both commands as root instead of the ordinary user
#   --quick      the test command with --quick: the plain suite only
#   --shell      a shell (or COMMAND) in a root kept by FRESH_KEEP=1, with no network
# Needs root. Environment: FRESH_MIRROR and FRESH_SECURITY_MIRROR (default: the
# Debian mirrors apt is configured with), FRESH_TMPDIR (default /var/tmp: where
# the work folder is made), FRESH_KEEP=1 keeps the work folder for a look,
# FRESH_RUN_LIMIT (default 2700) the seconds the run command has to show the window.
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
inside=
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
        # The runner's own second start, in its namespaces; not for callers.
        --inside)
            [[ $# -ge 2 ]] || usage "--inside needs the work folder"
            inside=$2
            shift
            ;;
        --) shift; break ;;
        -*) usage "unknown option '$1'" ;;
        *) break ;;
    esac
    shift
done
[[ $(id -u) -eq 0 ]] || die "needs root, for mmdebstrap and systemd-nspawn"

proxyd=
for file in /usr/lib/systemd/systemd-socket-proxyd /lib/systemd/systemd-socket-proxyd; do
    [[ -x $file ]] && { proxyd=$file; break; }
done
have_tools() {
    local tool
    for tool in mmdebstrap systemd-nspawn systemd-socket-activate unshare nsenter setpriv ip; do
        command -v "$tool" >/dev/null || return 1
    done
    [[ -n $proxyd ]]
}

# ---- outside: check the arguments, then start again in namespaces of its own.
if [[ -z $inside ]]; then
    if [[ -n $shell_in ]]; then
        work=$(realpath -e -- "$shell_in") || die "no work folder '$shell_in'"
        [[ -d $work/root/etc && $(basename "$work") == yuanfen-fresh.* ]] ||
            die "'$work' is not a work folder kept by FRESH_KEEP=1"
    else
        [[ $# -ge 1 && $# -le 2 ]] || usage "name one Debian release, and at most one commit"
        [[ $1 =~ ^[a-z]+$ ]] || usage "'$1' is not a Debian codename such as trixie or bookworm"
        commit=$(git rev-parse --verify --quiet "${2:-HEAD}^{commit}") ||
            die "no commit '${2:-HEAD}' in this checkout"
        set -- "$1" "$commit"
    fi
    if ! have_tools; then
        bash scripts/deps.sh fresh || die "cannot install what the runner needs (scripts/deps.sh fresh)"
        hash -r
        for file in /usr/lib/systemd/systemd-socket-proxyd /lib/systemd/systemd-socket-proxyd; do
            [[ -x $file ]] && { proxyd=$file; break; }
        done
        have_tools || die "needs mmdebstrap, systemd-nspawn, systemd-socket-activate, systemd-socket-proxyd, unshare, nsenter, setpriv and ip"
    fi
    if [[ -z $shell_in ]]; then
        # Every path given to a tool below is resolved, and plain, so that no
        # symlink of the caller's decides where the work folder is.
        tmp=$(realpath -e -- "${FRESH_TMPDIR:-/var/tmp}") || die "the temporary folder '${FRESH_TMPDIR:-/var/tmp}' does not exist"
        [[ $tmp =~ ^/[A-Za-z0-9._/-]*$ ]] || die "the temporary folder '$tmp' must be a plain path (letters, digits, . _ - /)"
        work=$(mktemp -d "$tmp/yuanfen-fresh.XXXXXX") || die "cannot make a work folder in $tmp"
        work=$(realpath -e -- "$work") || die "cannot resolve the work folder's path"
    fi
    flags=()
    [[ ${order[0]} == test ]] && flags+=(--test-first)
    $as_root && flags+=(--as-root)
    $quick && flags+=(--quick)
    [[ -n $shell_in ]] && flags+=(--shell "$work")

    # remove_work: the work folder goes once nothing runs in it any more. Its
    # mounts were only ever in the namespace that has ended, and rm follows no
    # symlink that the root holds.
    remove_work() {
        [[ -z $shell_in ]] || return 0
        if [[ ${FRESH_KEEP:-} == 1 ]]; then
            echo "==> Kept the work folder $work; a shell in its root: $me --shell $work" >&2
        else
            rm -rf --one-file-system -- "$work" || { echo "$me: could not remove all of $work" >&2; return 1; }
        fi
    }
    # stop STATUS: a signal ends the namespace's first process, and with it
    # everything in the namespace; unshare returns once all of it is gone.
    stop() {
        trap '' INT TERM HUP QUIT PIPE
        local then=", then removing $work"
        [[ -z $shell_in ]] || then=
        echo "==> Interrupted: ending everything in the fresh root$then" >&2
        if [[ -n $inner ]]; then
            local first=
            read -r first _ <"/proc/$inner/task/$inner/children" 2>/dev/null
            kill -KILL "${first:-$inner}" 2>/dev/null
            wait "$inner"
        fi
        remove_work
        exit "$1"
    }
    # --pdeathsig: if the runner itself is killed, unshare is too, and
    # --kill-child then ends the namespace's first process.
    # The standard input is given on explicitly: a job started with & would
    # get /dev/null, and a shell in a kept root needs the terminal.
    inner=
    trap 'stop 130' INT
    trap 'stop 143' TERM
    trap 'stop 129' HUP
    setpriv --pdeathsig KILL unshare --mount --propagation private --pid --fork --kill-child --mount-proc -- \
        "$BASH" "$self" --inside "$work" "${flags[@]}" -- "$@" 0<&0 &
    inner=$!
    wait "$inner"
    status=$?
    trap '' INT TERM HUP
    remove_work || status=1
    exit "$status"
fi

# ---- inside the namespaces. The option alone proves nothing.
[[ $$ -eq 1 ]] || die "not the first process of a PID namespace of its own; refusing to start"
if awk '{ for (i = 7; $i != "-"; i++) if ($i ~ /^shared:/) found = 1 } END { exit !found }' /proc/self/mountinfo; then
    die "a mount of the new namespace is still shared; refusing to mount anything"
fi
# nspawn's runtime files, in a folder of this namespace, go with it.
mkdir -p /run/systemd/nspawn && mount -t tmpfs -o mode=0755 nspawn /run/systemd/nspawn ||
    die "cannot mount a tmpfs on /run/systemd/nspawn"
work=$inside
root=$work/root
logs=$work/logs
netns=$work/netns
machine=yuanfen-fresh
begin=$SECONDS

# in_root [NSPAWN OPTION...] -- SCRIPT ARGUMENT...: SCRIPT run by bash in a
# container of its own on the root, with the session below. Its output is
# the container's, its status that of SCRIPT.
in_root() {
    local options=()
    while [[ $1 != -- ]]; do options+=("$1"); shift; done
    shift
    local script=$1
    shift
    local who=root
    $as_root || who=$user
    # nspawn itself starts in the root's network namespace, which the
    # container then shares: nspawn's own way to join one fails once it is
    # in the container's user namespace.
    nsenter --net="$netns" "${container[@]}" --console=pipe "${options[@]}" \
        /bin/bash -c "$session$script" _ "$who" "${CI:-}" "$@" </dev/null
}
# A container on the root: its own user namespace, whose root is an
# unprivileged user here, on the root's files mapped to it. Its /tmp is the
# root's own, on disk, as a machine's is: nspawn's tmpfs there is a tenth of
# the memory, which a build of the tree in /tmp outgrows.
container=(env SYSTEMD_NSPAWN_TMPFS_TMP=0 systemd-nspawn --quiet --register=no --keep-unit --as-pid2
    --private-users=pick --private-users-ownership=auto --machine="$machine"
    --resolv-conf=off --timezone=off --link-journal=no -D "$root")
# The environment of a first login: no LANG, as a minimal Debian or an ssh
# session without a forwarded locale has it. as_user runs a command in it.
session='
who=$1 ci=$2
shift 2
if [ "$who" = root ]; then
    home=/root path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin as=()
else
    home=/home/$who path=/usr/local/bin:/usr/bin:/bin as=(runuser -u "$who" --)
fi
as_user() {
    "${as[@]}" env -i HOME="$home" USER="$who" LOGNAME="$who" SHELL=/bin/bash TERM=dumb CI="$ci" PATH="$path" "$@"
}
'

# ---- a shell in a kept root, with no way out.
if [[ -n $shell_in ]]; then
    $as_root || [[ -d $root/home/$user ]] || as_root=true
    [[ $# -gt 0 ]] || set -- bash -l
    "${container[@]}" --private-network \
        /bin/bash -c "$session"'as_user "$@"' _ "$($as_root && echo root || echo "$user")" "${CI:-}" "$@"
    exit
fi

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

# The root's network namespace has only its loopback, on which each mirror's
# host has an address of its own; what connects there is carried to the
# mirror by systemd-socket-proxyd, which runs in this machine's network as
# nobody. The root's /etc/hosts names these addresses, and no other name
# resolves there.
hosts_lines=
open_mirrors() {
    touch "$netns" && unshare --net="$netns" true && nsenter --net="$netns" ip link set lo up || return 1
    local url host port address n=1 log
    local -A opened=() named=()
    for url in "$mirror" "$security"; do
        [[ $url =~ ^(https?)://([A-Za-z0-9.-]+)(:([0-9]+))?(/.*)?$ ]] ||
            { echo "'$url' is not an http or https address with a host name"; return 1; }
        host=${BASH_REMATCH[2]} port=${BASH_REMATCH[4]}
        [[ -n $port ]] || { port=80; [[ ${BASH_REMATCH[1]} == https ]] && port=443; }
        [[ -z ${opened[$host:$port]:-} ]] || continue
        if [[ $host =~ ^[0-9.]+$ ]]; then
            address=$host
            nsenter --net="$netns" ip address add "$address/32" dev lo 2>/dev/null
        else
            address=${named[$host]:-}
            if [[ -z $address ]]; then
                n=$((n + 1))
                address=127.0.0.$n
                named[$host]=$address
                hosts_lines+=$(printf '%s\t%s' "$address" "$host")$'\n'
            fi
        fi
        log=$logs/mirror.$host.$port.log
        # The relay itself needs no privilege once it is in this machine's network.
        nsenter --net="$netns" systemd-socket-activate -l "$address:$port" \
            nsenter --net=/proc/1/ns/net setpriv --reuid=65534 --regid=65534 --clear-groups --no-new-privs \
            "$proxyd" "$host:$port" >"$log" 2>&1 &
        # Bound only so that a broken tool cannot hang the runner.
        local round
        for round in $(seq 100); do
            grep -q '^Listening on' "$log" && break
            kill -0 $! 2>/dev/null || { cat "$log"; return 1; }
            sleep 0.1
        done
        grep -q '^Listening on' "$log" || { echo "the way to $host:$port did not open"; return 1; }
        echo "$host:$port is reached in the root at $address:$port"
        opened[$host:$port]=1
    done
}

bootstrap() {
    stage "Opening the root's only way out, to the mirrors" "$logs/network.log" \
        "the log says which step failed." open_mirrors || return 1
    stage "Bootstrapping a minimal Debian $release root with git, sudo and Xvfb from $mirror" "$logs/mmdebstrap.log" \
        "check that the mirror answers and knows '$release', or set FRESH_MIRROR." \
        mmdebstrap --variant=minbase --include=git,sudo,xvfb,xauth,xdotool "$release" "$root" \
        "deb $mirror $release main" "deb $mirror $release-updates main" "deb $security $release-security main" || return 1
    # Nothing of the commit's has run in the root yet, so its /etc is still
    # what mmdebstrap made. As the installer writes it, less the mirrors; sudo
    # warns about a host name it cannot resolve.
    printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n%s' \
        "$machine" "$hosts_lines" >"$root/etc/hosts" || { echo "cannot write the root's /etc/hosts" >&2; return 1; }
    if ! $as_root; then
        stage "Adding the user $user, with passwordless sudo" "$logs/user.log" \
            "the log says which step failed." add_user || return 1
    fi
    stage "Cloning commit ${commit:0:12}" "$logs/clone.log" \
        "the commit must be in this checkout's history." clone
}

# The ordinary user, with passwordless sudo, as a desktop installer makes one.
add_user() {
    in_root -- 'PATH=/usr/sbin:/usr/bin:/sbin:/bin
        useradd --create-home --shell /bin/bash "$1" &&
        printf "%s ALL=(ALL) NOPASSWD: ALL\n" "$1" >"/etc/sudoers.d/$1" && chmod 0440 "/etc/sudoers.d/$1"' "$user"
}

# git serves no repository that someone else owns, and /src is this machine's.
clone() {
    in_root --bind-ro="$source_repo:/src" -- 'as_user sh -c "git clone -q --no-local --upload-pack=\"git -c safe.directory=/src upload-pack\" /src ~/yuanfen &&
        git -C ~/yuanfen -c advice.detachedHead=false checkout -q \"\$1\"" _ "$1"' "$commit"
}

# The run command, on a private virtual display, until the window is shown;
# then the program is ended by SIGTERM, which a program started in the
# background does not ignore (SIGINT it does), and SIGKILL if it lingers.
# The display and whatever else is left end with the container. xdotool finds
# the window by its class, which needs no locale: on Debian 12 a program run
# without LANG has a title that xdotool's --name does not match.
run_in_root='
limit=$1
uid=$(id -u "$who") && gid=$(id -g "$who") || exit 1
# A desktop session has a runtime folder of its own.
mkdir -p -m 700 "/run/user/$uid" && chown "$uid:$gid" "/run/user/$uid" ||
    { echo "==> FAILED: cannot make /run/user/$uid in the root"; exit 1; }
exec 5< <(as_user Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/tmp/xvfb.log)
if ! read -r -t 30 display <&5; then
    echo "==> FAILED: Xvfb did not start:"
    cat /tmp/xvfb.log
    exit 1
fi
as_user DISPLAY=":$display" XDG_RUNTIME_DIR="/run/user/$uid" sh -c "cd ~/yuanfen && exec bash scripts/run.sh" &
run=$!
window=
while [ -z "$window" ]; do
    window=$(as_user DISPLAY=":$display" xdotool search --onlyvisible --class "^yuanfen\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    if ! kill -0 "$run" 2>/dev/null; then
        wait "$run"
        echo "==> FAILED: the run command ended without showing the window; its output is above."
        exit 1
    fi
    if [ "$SECONDS" -ge "$limit" ]; then
        echo "==> FAILED: no window after $limit s"
        exit 1
    fi
    sleep 1
done
pid=$(as_user DISPLAY=":$display" xdotool getwindowpid "$window" 2>/dev/null)
echo "==> The window is on the virtual display (window $window, process ${pid:-unknown}); ending it"
gone() {
    for round in $(seq 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}
case $pid in
    "" | *[!0-9]*) ;;
    *) kill -TERM "$pid" 2>/dev/null
       gone "$pid" || { kill -KILL "$pid" 2>/dev/null; gone "$pid"; } || echo "==> process $pid outlived SIGKILL" ;;
esac
exit 0
'
run_command() {
    printf '==> The run command: bash scripts/run.sh\n'
    in_root -- "$run_in_root" "${FRESH_RUN_LIMIT:-2700}" 2>&1 | tee "$logs/run.log"
}

test_command() {
    local command=(bash scripts/test.sh)
    $quick && command+=(--quick)
    printf '==> The test command: %s\n' "${command[*]}"
    in_root -- 'as_user sh -c "cd ~/yuanfen && exec \"\$@\"" _ "$@"' "${command[@]}" 2>&1 | tee "$logs/test.log"
    local rc=${PIPESTATUS[0]}
    count_line=$(grep -E '^tests: [0-9]+ passed, [0-9]+ failed' "$logs/test.log" | tail -n 1)
    return "$rc"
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
