#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for SECONDS
# on a scratch copy of its seed corpus. Exits non-zero on any finding: crash,
# sanitizer report, failed check, timeout, out-of-memory or leak.
# Usage: bash fuzz/run.sh [--no-deps] SECONDS   (--no-deps: the packages are there)
set -euo pipefail

deps=true
if [[ ${1:-} == --no-deps ]]; then
    deps=false
    shift
fi
seconds=${1:-}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [--no-deps] SECONDS" >&2
    exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
source "$root/scripts/lib/stage.sh"

if $deps; then bash "$root/scripts/deps.sh" build fuzz; fi

stage "Configuring build-fuzz/ with clang and libFuzzer" "$build/logs/configure.log" \
    "read the log; clang and its sanitizer runtime (libclang-rt-dev) come from scripts/deps.sh fuzz." \
    cmake -S "$root" --preset fuzz
stage "Building the fuzz targets in build-fuzz/" "$build/logs/build.log" \
    "the first error in the log names the file and line to fix." \
    cmake --build "$build" -j "$(nproc)" --target calc_fuzz jsonl_fuzz

for name in calc jsonl; do
    [[ -n $(ls -A "$root/fuzz/corpus/$name" 2>/dev/null) ]] || bash "$root/fuzz/make_corpus.sh"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Any sanitizer report ends the run, so it cannot scroll past as a warning.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# run TARGET MAX_LEN [FLAG...]: fuzzes as a stage of its own, with one summary
# line as a suite has; fails on any finding.
run() {
    local target=$1 max_len=$2
    shift 2
    local name=${target%_fuzz}
    local corpus=$work/$name findings=$build/findings/$name log=$build/logs/$target.log
    cp -r "$root/fuzz/corpus/$name" "$corpus"
    rm -rf "$findings"
    mkdir -p "$findings" "$build/logs"

    local rc=0 start=$SECONDS title="Fuzzing $target for $seconds s"
    printf '==> %s\n' "$title"
    # libFuzzer stops itself after max_total_time; the outer timeout is for a
    # target so stuck that it never gets back to looking at the clock. Inputs
    # that repeat a name run far longer than the rest, so the schedule favours
    # fast ones.
    timeout --kill-after=10 $((seconds + 120)) "$build/bin/$target" \
        -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 \
        -entropic_scale_per_exec_time=1 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$@" "$corpus" >"$log" 2>&1 &
    local pid=$!
    # A line every 15 s, so a minute of fuzzing does not look like a hang.
    while kill -0 "$pid" 2>/dev/null; do
        for _ in $(seq 1 15); do
            sleep 1
            kill -0 "$pid" 2>/dev/null || break 2
        done
        local last
        last=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 || true)
        printf '    %s: %s s of %s, %s inputs so far\n' "$target" $((SECONDS - start)) "$seconds" "${last#\#}"
    done
    wait "$pid" || rc=$?

    local runs cov artifact problem done_line
    # libFuzzer's own closing summary; a run without it did not finish cleanly.
    done_line=$(grep -oE '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1 || true)
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*' "$log" | tail -n 1 || true)
    artifact=$(find "$findings" -type f | head -n 1)
    problem=$(grep -m 1 -E "^${target}: |ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log" || true)
    if [[ $rc -eq 0 && -n $done_line && -z $artifact && -z $problem ]]; then
        echo "    $target: ok, ${runs:-?} runs, ${cov:-no coverage line}"
        printf '    done in %s\n' "$(elapsed "$start")"
        return 0
    fi
    if [[ $rc -eq 124 || $rc -eq 137 ]]; then
        problem=${problem:-"did not stop after ${seconds}s"}
    fi
    [[ -n $done_line ]] || problem=${problem:-"libFuzzer printed no closing summary"}
    echo "    $target: FINDING (exit $rc): ${problem:-see the log}; input ${artifact:-none}"
    local hint="fix the fault and run this again."
    [[ -z $artifact ]] ||
        hint="$build/bin/$target $artifact shows it again; fix the fault, then add the input to fuzz/corpus/$name/."
    stage_failed "$title" "$log" "$hint" "$rc" "$start"
    return 1
}

status=0
run calc_fuzz 4096 || status=1
run jsonl_fuzz 65536 -dict="$root/fuzz/jsonl.dict" || status=1
exit $status
