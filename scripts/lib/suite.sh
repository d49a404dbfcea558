# The ctest suites of the test command, counted from ctest's own JUnit report.
# Sourced after stage.sh and counts.sh; needs $jobs.

failed_stages=()

source "$(dirname "${BASH_SOURCE[0]}")/failed_output.sh"

# suite NAME DIR: runs the ctest suite in DIR and adds its cases to the count.
suite() {
    local name=$1 dir=$2 status=0 start=$SECONDS
    local junit=$PWD/$dir/logs/junit.xml log=$PWD/$dir/logs/ctest.log
    mkdir -p "$dir/logs"
    rm -f "$junit"
    printf '==> Running the %s suite (%s)\n' "$name" "$dir"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --output-junit "$junit" >"$log" 2>&1 || status=$?
    if [[ -f $junit ]]; then count_junit "$junit" "$name"; fi
    # Anchored: a test's own output may quote another ctest run.
    grep -E '^([0-9]+% tests passed|No tests were found)' "$log" | sed 's/^/    /'
    if [[ $status -eq 0 && -f $junit ]] && ! grep -q '^No tests were found' "$log"; then
        printf '    done in %s\n' "$(elapsed "$start")"
        return 0
    fi
    # A run that found no tests or wrote no report failed, whatever it counted.
    if [[ ! -f $junit ]] || grep -q '^No tests were found' "$log"; then count_failed_step; fi
    sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/    /' >&2
    failed_output "$log" | sed 's/^/    | /' >&2
    stage_failed "the $name suite" "$log" \
        "read the failing tests' output in $log, fix them, and run scripts/test.sh again." "$status" "$start"
    failed_stages+=("the $name suite")
    return 1
}


# sanitized_suite: the whole suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/; any finding fails its test.
sanitized_suite() {
    rm -f build-asan/logs/junit.xml
    export ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    if stage "Configuring build-asan/ with the sanitizers" build-asan/logs/configure.log \
            "read the log; a missing package belongs in scripts/deps.sh." \
            cmake --preset asan -DBUILD_TESTING=ON &&
        stage "Building the sanitizer build in build-asan/ ($jobs jobs)" build-asan/logs/build.log \
            "the first error in the log names the file and line to fix." \
            cmake --build build-asan -j "$jobs"; then
        suite sanitized build-asan
    else
        count_failed_step
        failed_stages+=("building build-asan/")
        return 1
    fi
}
