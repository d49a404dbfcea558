#!/usr/bin/env bash
# Runs one Windows program under a Wine of its own, with the standard streams
# and the exit status passed through: the Windows build's emulator, by which
# ctest runs its tests (CMAKE_CROSSCOMPILING_EMULATOR).
# Usage: tests/windows/wine_run.sh PROGRAM.exe [ARGUMENT...]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"

work=$(wine_work_folder yuanfen-wine) || exit 1
trap 'wine_stop; rm -rf "$work"' EXIT
wine_start "$work" >&2 || exit $?
wine "$@"
