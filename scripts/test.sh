#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs
# every test: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a minute of each fuzz target. It always
# reconfigures and rebuilds first, so no test binary older than its sources runs.
# It ends with one count line, "tests: N passed, M failed (...)", whose bracket
# says what the count adds up: each suite's tests, and each fuzz target as one.
# Usage: scripts/test.sh [--quick]   (--quick: the plain suite only)
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stage.sh
source scripts/lib/counts.sh
source scripts/lib/suite.sh

quick=false
case "${1:-}" in
    "") ;;
    --quick) quick=true ;;
    *) echo "scripts/test.sh: unknown argument '$1' (usage: scripts/test.sh [--quick])" >&2; exit 2 ;;
esac
jobs=$(nproc)
begin=$SECONDS
trap 'print_counts' EXIT

printf '==> Checking the Debian packages the tests need\n'
start=$SECONDS
if ! bash scripts/deps.sh build window test package desktop fuzz web windows; then
    count_failed_step
    exit 1
fi
printf '    done in %s\n' "$(elapsed "$start")"

if stage "Configuring build/ with the tests and warnings as errors" build/logs/configure.log \
        "read the log; a missing package belongs in scripts/deps.sh." \
        cmake --preset default -DBUILD_TESTING=ON -DYUANFEN_WERROR=ON &&
    stage "Building the program and the tests in build/ ($jobs jobs)" build/logs/build.log \
        "the first error in the log names the file and line to fix." \
        cmake --build build -j "$jobs"; then
    suite plain build
else
    count_failed_step
    failed_stages+=("building build/")
fi

if ! $quick; then
    sanitized_suite

    fuzz_log=build-fuzz/logs/run.log
    mkdir -p build-fuzz/logs
    bash fuzz/run.sh --no-deps 60 | tee "$fuzz_log"
    fuzz_status=${PIPESTATUS[0]}
    fuzz_ok=$(grep -c '^    [a-z_]*_fuzz: ok,' "$fuzz_log" || true)
    fuzz_bad=$(grep -c '^    [a-z_]*_fuzz: FINDING' "$fuzz_log" || true)
    if ((fuzz_ok + fuzz_bad > 0)); then count_fuzz "$fuzz_ok" "$fuzz_bad"; fi
    if [[ $fuzz_status -ne 0 ]]; then
        [[ $fuzz_bad -gt 0 ]] || count_failed_step
        failed_stages+=("the fuzz targets")
    fi
fi

# The command installs everything the suite needs, so a test that skipped
# itself found something missing that scripts/deps.sh should have named.
if ((skipped_total > 0)); then
    failed_stages+=("$skipped_total tests skipped themselves (a package missing from scripts/deps.sh?)")
fi
printf '==> All stages ended after %s\n' "$(elapsed "$begin")"
if [[ ${#failed_stages[@]} -gt 0 ]]; then
    printf '    failed: %s\n' "$(IFS=,; echo "${failed_stages[*]}" | sed 's/,/, /g')" >&2
    exit 1
fi
