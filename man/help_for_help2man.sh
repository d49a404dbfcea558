#!/bin/sh
# Runs yuanfen-cli for help2man, which reads a second usage line only when it
# starts with "or:"; the help text aligns it under the first instead.
# Usage: help_for_help2man.sh YUANFEN_CLI ARGS...
cli=$1
shift
"$cli" "$@" | awk '
    NR == 1 && /^Usage:/ { usage = 1; print; next }
    usage && /^ +yuanfen-cli / { sub(/^ +/, "  or:  "); print; next }
    { usage = 0; print }'
