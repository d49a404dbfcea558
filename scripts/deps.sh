#!/usr/bin/env bash
# Installs the Debian packages that the given purposes need, and nothing when
# they are all there already. Purposes: build, window, test, fuzz, bench, shots.
# Usage: scripts/deps.sh PURPOSE...
set -euo pipefail

packages_for() {
    case "$1" in
        build) echo cmake g++ make pkg-config libicu-dev nlohmann-json3-dev ;;
        window) echo qt6-base-dev libgl-dev fonts-wqy-microhei ;;
        test) echo googletest libgtest-dev libx11-dev xvfb xauth xdotool desktop-file-utils appstream dpkg-dev ;;
        fuzz) echo clang libclang-rt-14-dev ;;
        bench) echo libbenchmark-dev time ;;
        shots) echo xvfb xauth xdotool x11-utils imagemagick ;;
        *) echo "deps.sh: unknown purpose $1" >&2; exit 2 ;;
    esac
}

wanted=()
for purpose in "$@"; do
    read -r -a list <<<"$(packages_for "$purpose")"
    wanted+=("${list[@]}")
done

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
