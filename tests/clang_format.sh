#!/usr/bin/env bash
# Fails when a tracked C, C++ source or header differs from the repo's
# .clang-format. Usage (from the source tree): tests/clang_format.sh CLANG_FORMAT
set -euo pipefail

clang_format=${1:?usage: $0 CLANG_FORMAT}
if ! files=$(git ls-files -- '*.cpp' '*.h' '*.c' 2>/dev/null); then
    echo "clang_format.sh: $(pwd) is not a git checkout; nothing to check against" >&2
    exit 1
fi
[[ -n $files ]] || { echo "clang_format.sh: no tracked sources found" >&2; exit 1; }
# shellcheck disable=SC2086
"$clang_format" --dry-run --Werror $files
echo "clang_format.sh: $(wc -w <<<"$files") files formatted"
