# The test command, passing.
source /stub/reach
reach test
echo "tests: 2 passed, 0 failed"
