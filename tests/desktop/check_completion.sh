#!/usr/bin/env bash
# What bash offers on Tab for yuanfen-cli and for yuanfen, from their
# completion files alone, and that each offers every option the built
# program's --help lists.
# Usage: check_completion.sh DATA_DIR YUANFEN_CLI YUANFEN
set -euo pipefail

if [[ $# -ne 3 || ! -f "$1/yuanfen-cli.bash" || ! -f "$1/yuanfen.bash" || ! -x "$2" || ! -x "$3" ]]; then
    echo "usage: $0 DATA_DIR YUANFEN_CLI YUANFEN" >&2
    exit 2
fi
data=$1
cli=$2
window=$3

# shellcheck source=/dev/null
source "$data/yuanfen-cli.bash"
# shellcheck source=/dev/null
source "$data/yuanfen.bash"

passed=0
failed=0

# What Tab offers for the words of a command line, the last being the one
# completed, as one sorted line; the first word says whose completion runs,
# as bash's complete -p says it.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local function
    function=$(complete -p "$1" | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
    "$function"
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
    'yuanfen|-=--help --version -display -platform -qwindowgeometry -qwindowtitle -reverse -style'
    'yuanfen|--=--help --version'
    'yuanfen|-p=-platform'
    'yuanfen|-q=-qwindowgeometry -qwindowtitle'
    'yuanfen|-platform|=offscreen wayland xcb'
    'yuanfen|-platform|w=wayland'
    'yuanfen|-style|=Fusion Windows'
    'yuanfen|-display|='
    'yuanfen|-qwindowtitle|-='
    'yuanfen|-platform|xcb|-s=-style'
    'yuanfen|-reverse|--v=--version'
    'yuanfen|='
    'yuanfen|张三='
    'yuanfen|--help|-='
    'yuanfen|-h|-='
    'yuanfen|--version|-='
    'yuanfen|-x='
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

# A new option of either program must reach its completion too: yuanfen-cli's
# long options, and yuanfen's long ones and the Qt ones it names (one dash,
# two letters or more).
help_reaches_completion() {
    local program=$1 name=$2 help_options all missing='' option
    help_options=$("$program" --help | grep -Eo -- '(^|[ ,])--?[a-z]{2,}' | grep -Eo -- '--?[a-z]+' | sort -u)
    all=" $(offered "$name" -) "
    for option in $help_options; do
        [[ "$all" == *" $option "* ]] || missing+=" $option"
    done
    if [[ -n "$help_options" && -z "$missing" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: options of $name --help that Tab does not offer:${missing:- (none found in --help)}" >&2
    fi
}
help_reaches_completion "$cli" yuanfen-cli
help_reaches_completion "$window" yuanfen

echo "bash completion: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
