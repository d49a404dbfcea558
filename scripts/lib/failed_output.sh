# failed_output JUNIT: what each failed test of a ctest JUnit report printed,
# each cut to its last 40 lines so that one long output cannot hide the
# others; a fresh root or a recipe's tree, and with it the report, is gone
# after a run.
failed_output() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/junit.py" failures "$1"
}
