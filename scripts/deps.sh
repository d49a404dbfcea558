#!/usr/bin/env bash
# Installs the Debian packages that the given purposes need, and nothing when
# they are all there already.
# Usage: scripts/deps.sh PURPOSE...   (build window test package desktop fuzz bench shots fresh)
set -euo pipefail

purposes="build window test package desktop fuzz bench shots fresh"
usage() { echo "scripts/deps.sh: $1 (usage: scripts/deps.sh PURPOSE..., with purposes: $purposes)" >&2; exit 2; }

# One line a purpose; a package may stand in several.
packages_for() {
    case "$1" in
        build) echo cmake g++ make pkg-config libicu-dev nlohmann-json3-dev libsimdjson-dev ;;
        window) echo qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev fonts-wqy-microhei ;;
        test) echo googletest libgtest-dev libx11-dev xvfb xauth xdotool xclip clang-format python3 ;;
        package) echo file dpkg-dev desktop-file-utils appstream lintian help2man man-db ;;
        desktop) echo weston qt6-wayland at-spi2-core python3-pyatspi dbus dbus-daemon imagemagick xvfb xauth xdotool xclip ibus ibus-libpinyin fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 libglib2.0-bin ;;
        fuzz) echo clang libclang-rt-14-dev ;;
        bench) echo libbenchmark-dev time jq ;;
        shots) echo xvfb xauth xdotool x11-utils imagemagick ;;
        fresh) echo debootstrap ;;
        *) return 1 ;;
    esac
}

[[ $# -gt 0 ]] || usage "no purpose given"
wanted=()
for purpose in "$@"; do
    list=$(packages_for "$purpose") || usage "unknown purpose '$purpose'"
    read -r -a words <<<"$list"
    wanted+=("${words[@]}")
done

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
# Stands in several purposes, asked for once.
read -r -a missing <<<"$(printf '%s\n' "${missing[@]}" | sort -u | tr '\n' ' ')"
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "scripts/deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi

log=${YUANFEN_DEPS_LOG:-${TMPDIR:-/tmp}/yuanfen-deps.log}
echo "Installing ${#missing[@]} Debian packages (log: $log): ${missing[*]}"
start=$SECONDS
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get update -q &&
       "${sudo[@]}" apt-get install -y -q --no-install-recommends \
           -o DPkg::Lock::Timeout=600 "${missing[@]}"; } >"$log" 2>&1; then
    echo "scripts/deps.sh: installing packages failed; the last lines of $log:" >&2
    tail -n 15 "$log" >&2
    echo "Check the network and the Debian mirror in /etc/apt/sources.list*, then run the command again." >&2
    exit 1
fi
echo "Installed ${#missing[@]} packages in $((SECONDS - start)) s"
