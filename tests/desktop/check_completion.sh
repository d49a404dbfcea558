#!/usr/bin/env bash
# What bash offers for yuanfen-cli on Tab, from the completion file alone, and
# that it offers every option the built yuanfen-cli --help lists.
# Usage: check_completion.sh COMPLETION_FILE YUANFEN_CLI
set -euo pipefail

if [[ $# -ne 2 || ! -f "$1" || ! -x "$2" ]]; then
    echo "usage: $0 COMPLETION_FILE YUANFEN_CLI" >&2
    exit 2
fi
completion=$1
cli=$2

# shellcheck source=/dev/null
source "$completion"

passed=0
failed=0

# What Tab offers for the words of a command line, the last being the one
# completed, as one sorted line.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _yuanfen_cli
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

# Each row: the command line typed so far (| separates the words; the last is
# being completed) and what Tab offers, sorted.
cases=(
    'yuanfen-cli|-=-- --explain --help --json --jsonl --version'
    'yuanfen-cli|--=-- --explain --help --json --jsonl --version'
    'yuanfen-cli|--j=--json --jsonl'
    'yuanfen-cli|--jsonl=--jsonl'
    'yuanfen-cli|--e=--explain'
    'yuanfen-cli|--v=--version'
    'yuanfen-cli|--json|-=-- --explain'
    'yuanfen-cli|--explain|-=-- --json'
    'yuanfen-cli|--explain|--json|-=--'
    'yuanfen-cli|TOM|-=-- --explain --json'
    'yuanfen-cli|--jsonl|-='
    'yuanfen-cli|--help|-='
    'yuanfen-cli|--version|-='
    'yuanfen-cli|--|-='
    'yuanfen-cli|='
    'yuanfen-cli|T='
    'yuanfen-cli|--json|张='
    'yuanfen-cli|--x='
)
for row in "${cases[@]}"; do
    line=${row%%=*}
    want=${row#*=}
    IFS='|' read -r -a words <<<"$line"
    # A last word of "" is lost by read; the row then ends in |.
    [[ $line == *'|' ]] && words+=("")
    got=$(offered "${words[@]}")
    if [[ "$got" == "$want" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: '${words[*]}' offers '$got', wanted '$want'" >&2
    fi
done

# A new option of yuanfen-cli must reach the completion too.
help_options=$("$cli" --help | grep -Eo -- '--[a-z]+' | sort -u)
all=" $(offered yuanfen-cli -) "
missing=
for option in $help_options; do
    [[ "$all" == *" $option "* ]] || missing+=" $option"
done
if [[ -n "$help_options" && -z "$missing" ]]; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAIL: options of --help that Tab does not offer:${missing:- (none found in --help)}" >&2
fi

echo "bash completion: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
