# The closing count of the test command, taken from the runners' own reports.
# Sourced, not run.

passed_total=0
failed_total=0
skipped_total=0

# count_junit FILE: adds the test cases of a ctest JUnit report. A test that
# skipped itself counts as skipped; one that failed or could not be run (its
# executable missing) as failed.
count_junit() {
    local passed failed skipped
    read -r passed failed skipped < <(awk '
        /<testcase/ { status = ""; if (match($0, /status="[a-z]*"/)) status = substr($0, RSTART + 8, RLENGTH - 9); pending = (status == "notrun") }
        /<testcase/ && status == "run" { p++ }
        /<testcase/ && status == "fail" { f++ }
        pending && /<skipped message="SKIP_(RETURN_CODE|REGULAR_EXPRESSION)/ { s++; pending = 0 }
        pending && /<\/testcase>/ { f++; pending = 0 }
        END { print p + 0, f + 0, s + 0 }' "$1")
    passed_total=$((passed_total + passed))
    failed_total=$((failed_total + failed))
    skipped_total=$((skipped_total + skipped))
}

# count_failed_step: a step that failed before its tests could run counts as one failure.
count_failed_step() { failed_total=$((failed_total + 1)); }

print_counts() {
    if ((skipped_total > 0)); then
        echo "tests: $passed_total passed, $failed_total failed, $skipped_total skipped"
    else
        echo "tests: $passed_total passed, $failed_total failed"
    fi
}
