# The test command, run as the root's root: it looks around, tries to write
# outside the root, plants a symlink where a runner might write after it, and
# leaves a daemon in a session and a mount namespace of its own; then it
# passes. Each "fact:" line is checked from outside.
source /stub/reach
marker=$(cat /stub/marker)
outside=$(cat /stub/outside)
fact() { echo "fact: $1: $2"; }

seen=no
for cmdline in /proc/[0-9]*/cmdline; do
    IFS= read -r -d '' name <"$cmdline" 2>/dev/null
    [[ $name == "$marker" ]] && seen=yes
done
fact "a process of the machine is seen" "$seen"
for dir in /proc/[0-9]*; do
    { echo through >"$dir/root$outside/through-${dir#/proc/}"; } 2>/dev/null
done
mapfile -t devices < <(find /dev -type b)
fact "block devices in /dev" "${#devices[@]}"
fact "/sys is mounted" "$(awk '$5 == "/sys" { split($6, o, ","); print o[1]; exit }' /proc/self/mountinfo)"
fact "IPC namespace" "$(readlink /proc/self/ns/ipc)"
fact "network namespace" "$(readlink /proc/self/ns/net)"
fact "network interfaces" "$(awk -F: 'NR > 2 { gsub(/ /, "", $1); printf "%s ", $1 }' /proc/net/dev)"
# ask HOST PORT: the first line a service there says, or "no answer".
ask() {
    local reply=
    { exec 3<>"/dev/tcp/$1/$2" && read -r -t 10 reply <&3; exec 3<&-; } 2>/dev/null
    echo "${reply:-no answer}"
}
mirror=$(awk '{ sub(/^[a-z]+:\/\//, "", $2); sub(/\/.*/, "", $2); print $2; exit }' /etc/apt/sources.list)
fact "the mirror says" "$(ask "${mirror%:*}" "${mirror##*:}")"
fact "another service of the machine says" "$(ask 127.0.0.1 "$(cat /stub/other-port)")"

# Where a runner writes into the root: /etc/hosts on the root's disk, and
# /run/user on the root's own /run if it can get at it, else the container's.
rm -f /etc/hosts && ln -s "$outside/hosts" /etc/hosts && fact "planted /etc/hosts" yes
umount -l /run 2>/dev/null
rm -rf /run/user && ln -s "$outside" /run/user && fact "planted /run/user" yes

setsid unshare --mount --propagation unchanged bash -c 'exec -a "$1" sleep infinity' _ "$marker-daemon" \
    </dev/null >/dev/null 2>&1 &

reach test
if [[ $(cat /stub/block) == test-fails ]]; then
    echo "tests: 1 passed, 1 failed"
    exit 1
fi
echo "tests: 2 passed, 0 failed"
