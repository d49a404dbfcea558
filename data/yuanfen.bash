# bash completion for yuanfen                                 -*- shell-script -*-
# The window's own options and the Qt options its --help names. It takes no
# other words, so a word that is not an option gets nothing, not file names.

_yuanfen() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev='' i
    ((COMP_CWORD > 1)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            # Either answers at once, whatever else the line holds.
            --help | -h | --version) return 0 ;;
        esac
    done
    local values=
    case $prev in
        -platform) values="xcb wayland offscreen" ;;
        -style) values="Fusion Windows" ;;
        # Free text.
        -display | -qwindowgeometry | -qwindowtitle) return 0 ;;
        *)
            [[ $cur == -* ]] || return 0
            values="--help --version -platform -display -style -reverse -qwindowgeometry -qwindowtitle"
            ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
}
complete -F _yuanfen yuanfen
