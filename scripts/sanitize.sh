#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them; any finding fails the run.
# Usage: scripts/sanitize.sh
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stage.sh
source scripts/lib/counts.sh
source scripts/lib/suite.sh
jobs=$(nproc)

bash scripts/deps.sh build window test package desktop || exit 1
trap 'print_counts' EXIT
sanitized_suite
