#!/usr/bin/env bash
# Installs the Debian packages that the given purposes need, and nothing when
# they are all there already; --list only prints them.
# Usage: scripts/deps.sh [--list] PURPOSE...   (build window test package desktop fuzz bench shots fresh web windows)
set -euo pipefail

purposes="build window test package desktop fuzz bench shots fresh web windows"
usage() { echo "scripts/deps.sh: $1 (usage: scripts/deps.sh [--list] PURPOSE..., with purposes: $purposes)" >&2; exit 2; }
show_help() {
    cat <<EOT
Usage: scripts/deps.sh [--list] PURPOSE...
Installs the Debian packages that the purposes need (through sudo when not
root), and nothing when they are all there already.

  --list   print the packages on one line, and install nothing
  --help   show this help

Purposes:
  build    building yuanfen-cli
  window   building and showing the window program
  test     the test suite
  package  the manual pages and the Debian package
  desktop  the desktop tests: Wayland, the screen reader, input methods
  fuzz     fuzz/run.sh
  bench    bench/run.sh
  shots    scripts/screenshot.sh
  fresh    scripts/fresh-machine.sh
  web      building the web page and its tests in headless Chromium
  windows  cross-building the Windows programs and testing them under Wine
           (also fetches Debian's simdjson source into a cache of the user's)
EOT
    exit 0
}

# One line a purpose; a package may stand in several.
packages_for() {
    case "$1" in
        build) echo cmake g++ make pkg-config nlohmann-json3-dev libsimdjson-dev ;;
        window) echo qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev libglib2.0-dev fonts-wqy-microhei ;;
        test) echo googletest libgtest-dev libicu-dev libx11-dev xvfb xauth xdotool xclip clang-format python3 ;;
        package) echo file dpkg-dev desktop-file-utils appstream lintian help2man man-db ;;
        desktop) echo weston qt6-wayland at-spi2-core python3-pyatspi dbus dbus-daemon imagemagick xvfb xauth xdotool xclip ibus ibus-libpinyin fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 libglib2.0-bin openbox x11-utils ;;
        fuzz) echo clang libclang-rt-dev ;;
        bench) echo libbenchmark-dev libxdamage-dev python3 time jq ;;
        shots) echo xvfb xauth xdotool x11-utils imagemagick icewm fonts-arphic-uming fonts-wqy-microhei ;;
        fresh) echo mmdebstrap debian-archive-keyring systemd-container systemd iproute2 util-linux ;;
        web) echo emscripten googletest chromium chromium-sandbox chromium-driver python3-selenium fonts-wqy-microhei librsvg2-bin ;;
        windows) echo cmake make g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev libsimdjson-dev nlohmann-json3-dev googletest python3 unzip xvfb xauth fonts-wqy-microhei icoutils librsvg2-bin xdotool x11-utils ;;
        *) return 1 ;;
    esac
}

list_only=false
case "${1:-}" in
    --help | -h) show_help ;;
    --list) list_only=true; shift ;;
    -*) usage "unknown option '$1'" ;;
esac
[[ $# -gt 0 ]] || usage "no purpose given"
wanted=()
for purpose in "$@"; do
    list=$(packages_for "$purpose") || usage "unknown purpose '$purpose'"
    read -r -a words <<<"$list"
    wanted+=("${words[@]}")
done
if $list_only; then
    # In the order given, each package once.
    printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++' | paste -sd ' '
    exit 0
fi

# The cross build compiles simdjson from the source of the version the native
# build links; fetched without root, once the packages are there.
fetch_sources() {
    [[ " $* " == *" windows "* ]] || return 0
    bash "$(dirname "$0")/debian-source.sh" libsimdjson-dev >/dev/null
}

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
# Stands in several purposes, asked for once.
read -r -a missing <<<"$(printf '%s\n' "${missing[@]}" | sort -u | tr '\n' ' ')"
if [[ ${#missing[@]} -eq 0 ]]; then
    fetch_sources "$@"
    exit
fi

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
fetch_sources "$@"
