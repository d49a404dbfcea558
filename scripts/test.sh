#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs
# every test: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a minute of each fuzz target.
# Usage: scripts/test.sh [--quick]   (--quick: the plain suite only)
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
[[ "${1:-}" == --quick ]] && quick=true
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# How many tests a ctest run in log $1 passed; it only gets here if all did.
ran() { grep -o 'tests failed out of [0-9]*' "$1" | tail -1 | grep -o '[0-9]*$'; }

bash scripts/deps.sh build window test
cmake -S . -B build -DYUANFEN_WERROR=ON
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)" | tee "$logs/plain"
passed=$(ran "$logs/plain")

if ! $quick; then
    bash scripts/sanitize.sh | tee "$logs/sanitized"
    passed=$((passed + $(ran "$logs/sanitized")))
    bash fuzz/run.sh 60 | tee "$logs/fuzz"
    passed=$((passed + $(grep -c ': ok,' "$logs/fuzz")))
fi
echo "tests: $passed passed, 0 failed"
