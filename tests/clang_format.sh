#!/usr/bin/env bash
# Fails when a C or C++ source or header of the tree differs from the repo's
# .clang-format; with --fix, formats them in place instead. The files are
# found without git, so a tree unpacked from a tarball is checked too.
# Usage: tests/clang_format.sh [--fix] [CLANG_FORMAT]   (CLANG_FORMAT: clang-format)
set -euo pipefail

mode=(--dry-run --Werror)
if [[ ${1:-} == --fix ]]; then
    mode=(-i)
    shift
fi
clang_format=${1:-clang-format}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tests/lib/source_tree.sh"

if ! command -v "$clang_format" >/dev/null; then
    echo "clang_format.sh: clang-format is not installed, so the format is not checked" \
        "(bash scripts/deps.sh test installs it)" >&2
    exit 77
fi
cd "$root"
mapfile -t files < <(source_files . | grep -E '\.(cpp|h|c)$')
[[ ${#files[@]} -gt 0 ]] || { echo "clang_format.sh: no C or C++ sources under $root" >&2; exit 1; }
"$clang_format" "${mode[@]}" "${files[@]}"
if [[ ${mode[0]} == -i ]]; then
    echo "clang_format.sh: formatted ${#files[@]} files"
else
    echo "clang_format.sh: ${#files[@]} files formatted as .clang-format says"
fi
