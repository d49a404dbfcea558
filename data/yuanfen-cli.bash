# bash completion for yuanfen-cli                             -*- shell-script -*-
# Completes the options only: the names are free text, so a word that is not
# an option gets nothing rather than file names.

_yuanfen_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local json=1 jsonl=1 explain=1 alone=1 i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            # Nothing is read from the command line after these.
            -- | --help | -h | --version | --jsonl) return 0 ;;
            --json) json=0 jsonl=0 alone=0 ;;
            --explain) explain=0 jsonl=0 alone=0 ;;
            -*) ;;
            # A name: --jsonl, --help and --version take none.
            *) jsonl=0 alone=0 ;;
        esac
    done
    [[ $cur == -* ]] || return 0
    local options=()
    if ((json)); then options+=(--json); fi
    if ((jsonl)); then options+=(--jsonl); fi
    if ((explain)); then options+=(--explain); fi
    if ((alone)); then options+=(--help --version); fi
    options+=(--)
    mapfile -t COMPREPLY < <(compgen -W "${options[*]}" -- "$cur")
}
complete -F _yuanfen_cli yuanfen-cli
