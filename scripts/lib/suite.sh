# The ctest suites of the test command, counted from ctest's own JUnit report.
# Sourced after stage.sh and counts.sh; needs $jobs.

failed_stages=()

source "$(dirname "${BASH_SOURCE[0]}")/failed_output.sh"

# suite NAME DIR: runs the ctest suite in DIR and adds its cases to the count.
# ctest's exit status says whether the suite passed; its JUnit report says
# what each test did.
suite() {
    local name=$1 dir=$2 status=0 start=$SECONDS
    local passed=$passed_total failed=$failed_total skipped=$skipped_total
    local junit=$PWD/$dir/logs/junit.xml log=$PWD/$dir/logs/ctest.log
    mkdir -p "$dir/logs"
    rm -f "$junit"
    printf '==> Running the %s suite (%s)\n' "$name" "$dir"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --output-junit "$junit" >"$log" 2>&1 || status=$?
    local found=0 read=false
    if [[ -f $junit ]] && count_junit "$junit" "$name"; then
        read=true
        passed=$((passed_total - passed)) failed=$((failed_total - failed)) skipped=$((skipped_total - skipped))
        found=$((passed + failed + skipped))
        printf '    %s passed, %s failed, %s skipped\n' "$passed" "$failed" "$skipped"
    fi
    if [[ $status -eq 0 && $found -gt 0 ]]; then
        printf '    done in %s\n' "$(elapsed "$start")"
        return 0
    fi
    # A run that found no tests or wrote no report failed, whatever it counted;
    # a report that cannot be read is counted so by count_junit.
    if [[ ! -f $junit ]]; then
        echo "    ctest wrote no JUnit report ($junit)" >&2
        count_failed_step
    elif $read && ((found == 0)); then
        echo "    ctest found no tests in $dir" >&2
        count_failed_step
    elif $read; then
        failed_output "$junit" | sed 's/^/    | /' >&2
    fi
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
