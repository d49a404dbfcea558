#!/usr/bin/env bash
# What the Windows build hands out: each program loads no DLL but Windows'
# own (the C++ runtime, libgcc and winpthreads are linked in) and is the kind
# of program it should be, and the zip holds the programs stripped, the
# README, the licence and the about page, in one folder named for the version.
# Usage: tests/windows/package_test.sh BUILD_DIR VERSION PROGRAM.exe...
set -uo pipefail
build=$1 version=$2
shift 2
programs=("$@")
objdump=x86_64-w64-mingw32-objdump
if [[ ! -d $build/bin ]]; then
    echo "skipped: no $build (see the windows_build test)"
    exit 77
fi
for tool in "$objdump" unzip; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool (bash scripts/deps.sh windows)"; exit 77; }
done

failed=0
pass() { echo "ok: $1"; }
fail() { echo "FAILED: $1"; failed=1; }

# Windows' own DLLs, as the Win32 and C runtime documentation names them.
windows_dll='^(kernel32|user32|gdi32|shell32|comctl32|comdlg32|advapi32|ole32|oleaut32|uxtheme|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
declare -A subsystem=([yuanfen-cli.exe]="Windows CUI" [yuanfen.exe]="Windows GUI")
for program in "${programs[@]}"; do
    if ! headers=$("$objdump" -p "$build/bin/$program" 2>&1); then
        fail "bin/$program is a program objdump reads: $headers"
        continue
    fi
    others=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | grep -Ev "$windows_dll" | paste -sd ' ')
    if [[ -z $others ]]; then pass "$program loads only Windows' own DLLs"; else fail "$program loads $others"; fi
    if grep -q "^Subsystem.*(${subsystem[$program]:-?})" <<<"$headers"; then
        pass "$program is a ${subsystem[$program]} program"
    else
        fail "$program is a ${subsystem[$program]:-known} program: $(grep '^Subsystem' <<<"$headers")"
    fi
done

name=yuanfen-$version-windows-x64
zip=$build/$name.zip
[[ -f $zip ]] || { fail "the build made $name.zip"; exit 1; }
listed=$(unzip -Z1 "$zip" | sort | paste -sd ' ')
expected=$(printf "$name/%s\n" README.md LICENSE about.html "${programs[@]}" | sort | paste -sd ' ')
if [[ $listed == "$expected" ]]; then pass "$name.zip holds $expected"; else fail "$name.zip holds $listed, not $expected"; fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
for program in "${programs[@]}"; do
    if ! sections=$("$objdump" -h "$work/$name/$program" 2>&1) || grep -q '\.debug' <<<"$sections"; then
        fail "the zip's $program is stripped"
    else
        pass "the zip's $program is stripped"
    fi
done
if cmp -s "$work/$name/README.md" "$(dirname "${BASH_SOURCE[0]}")/../../README.md"; then
    pass "the zip's README.md is the tree's"
else
    fail "the zip's README.md is the tree's"
fi
exit "$failed"
