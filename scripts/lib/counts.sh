# The closing count of the test command, taken from the runners' own reports.
# Sourced, not run.

passed_total=0
failed_total=0
skipped_total=0
# What the count adds up, part by part: "1160 plain", "2 fuzz targets".
count_parts=()
failed_steps=0

# count_junit FILE PART: adds the test cases of a ctest JUnit report, as PART
# of the count (junit.py says what counts as what); a report that cannot be
# read counts as a failed step.
count_junit() {
    local counted passed failed skipped
    counted=$(python3 "$(dirname "${BASH_SOURCE[0]}")/junit.py" count "$1") || { count_failed_step; return 1; }
    read -r passed failed skipped <<<"$counted"
    passed_total=$((passed_total + passed))
    failed_total=$((failed_total + failed))
    skipped_total=$((skipped_total + skipped))
    count_parts+=("$((passed + failed + skipped)) $2")
}

# count_fuzz OK FINDINGS: adds the fuzz targets, one case each.
count_fuzz() {
    passed_total=$((passed_total + $1))
    failed_total=$((failed_total + $2))
    local targets=$(($1 + $2))
    count_parts+=("$targets fuzz target$( ((targets == 1)) || echo s)")
}

# count_failed_step: a step that failed before its tests could run counts as one failure.
count_failed_step() {
    failed_total=$((failed_total + 1))
    failed_steps=$((failed_steps + 1))
}

# The line CI reads begins "tests: N passed, M failed"; the parts after it in
# brackets add up to all the cases counted.
print_counts() {
    local line="tests: $passed_total passed, $failed_total failed" parts=("${count_parts[@]}")
    ((skipped_total == 0)) || line+=", $skipped_total skipped"
    ((failed_steps == 0)) || parts+=("$failed_steps failed step$( ((failed_steps == 1)) || echo s)")
    if ((${#parts[@]} > 0)); then
        line+=" ($(printf '%s, ' "${parts[@]}" | sed 's/, $//'))"
    fi
    echo "$line"
}
