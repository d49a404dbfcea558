#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs
# every test: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a minute of each fuzz target.
# Usage: scripts/test.sh [--quick]   (--quick: the plain suite only)
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
[[ "${1:-}" == --quick ]] && quick=true

bash scripts/deps.sh build window test
cmake -S . -B build -DYUANFEN_WERROR=ON
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
$quick && exit 0

bash scripts/sanitize.sh
bash fuzz/run.sh 60
