#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it; or, with
# --web, builds the web page and serves it on 127.0.0.1.
# Usage: scripts/run.sh [--web]
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stage.sh

case "${1:-}" in
    "") ;;
    --web) exec bash scripts/lib/serve_web.sh ;;
    *) echo "scripts/run.sh: unknown argument '$1' (usage: scripts/run.sh [--web])" >&2; exit 2 ;;
esac

printf '==> Checking the Debian packages the program needs\n'
start=$SECONDS
bash scripts/deps.sh build window || exit 1
printf '    done in %s\n' "$(elapsed "$start")"

# A build folder the test command made keeps its tests on, so both commands
# share build/ and neither leaves the other's binaries behind; any other
# builds the program alone, though the preset asks for the tests.
testing=OFF
if grep -qx 'BUILD_TESTING:BOOL=ON' build/CMakeCache.txt 2>/dev/null; then testing=ON; fi
configure=(cmake --preset default -DBUILD_TESTING=$testing)
stage "Configuring build/" build/logs/configure.log \
    "read the log; a missing package belongs in scripts/deps.sh." "${configure[@]}" || exit 1
stage "Building in build/ ($(nproc) jobs)" build/logs/build.log \
    "the first error in the log names the file and line to fix." \
    cmake --build build -j "$(nproc)" || exit 1

printf '==> Starting build/bin/yuanfen\n'
exec build/bin/yuanfen
