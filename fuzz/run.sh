#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for SECONDS
# on a scratch copy of its seed corpus. Exits non-zero on any finding: crash,
# sanitizer report, failed check, timeout, out-of-memory or leak.
# Usage: bash fuzz/run.sh SECONDS
set -euo pipefail

seconds=${1:-}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 SECONDS" >&2
    exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz

bash "$root/scripts/deps.sh" build fuzz

cmake -S "$root" --preset fuzz >/dev/null
cmake --build "$build" -j "$(nproc)" --target calc_fuzz jsonl_fuzz >/dev/null

for name in calc jsonl; do
    [[ -n $(ls -A "$root/fuzz/corpus/$name" 2>/dev/null) ]] || bash "$root/fuzz/make_corpus.sh"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Any sanitizer report ends the run, so it cannot scroll past as a warning.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# run TARGET MAX_LEN [FLAG...]: fuzzes, prints one summary line, fails on any finding.
run() {
    local target=$1 max_len=$2
    shift 2
    local name=${target%_fuzz}
    local corpus=$work/$name findings=$build/findings/$name log=$build/logs/$target.log
    cp -r "$root/fuzz/corpus/$name" "$corpus"
    rm -rf "$findings"
    mkdir -p "$findings" "$build/logs"

    local rc=0
    # libFuzzer stops itself after max_total_time; the outer timeout is for a
    # target so stuck that it never gets back to looking at the clock. Inputs
    # that repeat a name run far longer than the rest, so the schedule favours
    # fast ones.
    timeout --kill-after=10 $((seconds + 120)) "$build/bin/$target" \
        -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 \
        -entropic_scale_per_exec_time=1 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$@" "$corpus" >"$log" 2>&1 || rc=$?

    local runs cov artifact problem
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*' "$log" | tail -n 1 || true)
    artifact=$(find "$findings" -type f | head -n 1)
    problem=$(grep -m 1 -E "^${target}: |ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log" || true)
    if [[ $rc -eq 0 && -z $artifact && -z $problem ]]; then
        echo "$target: ok, ${runs:-?} runs in ${seconds}s, ${cov:-no coverage line}"
        return 0
    fi
    if [[ $rc -eq 124 || $rc -eq 137 ]]; then
        problem=${problem:-"did not stop after ${seconds}s"}
    fi
    echo "$target: FINDING (exit $rc): ${problem:-see log}; input ${artifact:-none}; log $log"
    return 1
}

status=0
run calc_fuzz 4096 || status=1
run jsonl_fuzz 65536 -dict="$root/fuzz/jsonl.dict" || status=1
exit $status
