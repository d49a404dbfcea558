#!/usr/bin/env bash
# Configures and builds the windows preset, with its tests, in a folder of the
# native build's own, so that the Windows tests run on what this tree makes.
# Skips, saying why, where MinGW-w64, Wine or Debian's simdjson source is missing.
# Usage: tests/windows/sub_build.sh SOURCE_DIR BUILD_DIR WERROR MAKER_PAGE
set -uo pipefail
source=$1 build=$2 werror=$3 page=${4:-}

# A README recipe's suite, in a copy of the tree, runs inside the suite that
# already ran these; the prefixes would take gigabytes more, in /tmp.
if [[ -n ${YUANFEN_README_RECIPE:-} ]]; then
    echo "skipped: inside the $YUANFEN_README_RECIPE recipe's run; the suite that started it runs the Windows tests"
    exit 77
fi

for tool in x86_64-w64-mingw32-g++-posix wine wineserver; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: no $tool (bash scripts/deps.sh windows installs MinGW-w64 and Wine)"
        exit 77
    fi
done
if ! why=$(bash "$source/scripts/debian-source.sh" --cached libsimdjson-dev 2>&1); then
    echo "skipped: $why"
    exit 77
fi

mkdir -p "$build"
log=$build/build.log
if ! { cmake -S "$source" --preset windows -B "$build" -DBUILD_TESTING=ON \
        -DYUANFEN_WERROR="$werror" -DYUANFEN_MAKER_PAGE="$page" &&
       cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; } >"$log" 2>&1; then
    grep -m 5 -E 'error|Error' "$log"
    echo "the Windows build failed; its log: $log"
    exit 1
fi
echo "built the Windows programs and tests in $build"
