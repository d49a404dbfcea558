#!/usr/bin/env bash
# Runs the README's blocks as a newcomer would (tests/readme/blocks.md says
# how each kind is run).
# Usage: tests/readme/check.sh examples BUILD_DIR     every console block, against BUILD_DIR,
#                                                     and README.md against blocks.md
#        tests/readme/check.sh package|by-hand|web    that recipe, in a fresh copy of the tree
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
blocks=$root/tests/readme/blocks.md
source "$root/tests/lib/source_tree.sh"
source "$root/scripts/lib/failed_output.sh"

usage() {
    echo "usage: $0 examples BUILD_DIR | package | by-hand | web" >&2
    exit 2
}

# block_of SECTION: the lines inside the first fenced block under "## SECTION".
block_of() {
    awk -v want="$1" '
        /^## / { section = substr($0, 4); taken = 0; next }
        section == want && !taken && !inside && /^```/ { inside = 1; next }
        inside && /^```$/ { inside = 0; taken = 1; next }
        inside { print }' "$blocks"
}

# fenced_blocks FILE: every sh or console block of FILE, each as its fence line
# and its lines, one block a record ending in a NUL.
fenced_blocks() {
    awk '/^```(sh|console)$/ && !inside { inside = 1; block = $0 "\n"; next }
         inside && /^```$/ { inside = 0; printf "%s%c", block, 0; next }
         inside { block = block $0 "\n" }' "$1"
}

# same_blocks: the README shows exactly the blocks tested here, no more, no fewer.
same_blocks() {
    local readme=$root/README.md block
    [[ -f $readme ]] || { fail "there is no README.md"; return; }
    local -A tested shown
    while IFS= read -r -d '' block; do tested[$block]=1; done < <(fenced_blocks "$blocks")
    while IFS= read -r -d '' block; do shown[$block]=1; done < <(fenced_blocks "$readme")
    local missing=0
    for block in "${!shown[@]}"; do
        [[ -n ${tested[$block]:-} ]] && continue
        missing=1
        printf '  README.md shows a block that blocks.md does not hold:\n%s' "$block" | sed 's/^/  | /'
    done
    for block in "${!tested[@]}"; do
        [[ -n ${shown[$block]:-} ]] && continue
        missing=1
        printf '  blocks.md holds a block that README.md does not show:\n%s' "$block" | sed 's/^/  | /'
    done
    if [[ $missing -eq 0 ]]; then pass "README.md shows the tested blocks and no others"; else fail "README.md shows the tested blocks and no others"; fi
}

# sections_of LANG: the sections whose block is fenced as LANG.
sections_of() {
    awk -v lang="$1" '/^## / { section = substr($0, 4) } $0 == "```" lang { print section }' "$blocks"
}

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS: $1"; }
fail() { failed=$((failed + 1)); echo "FAIL: $1"; }
finish() {
    echo "README ${1}: $passed passed, $failed failed"
    [[ $failed -eq 0 && $passed -gt 0 ]]
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- console blocks ------------------------------------------------------------

# run_example DIR LANG COMMAND: what COMMAND prints from DIR, standard error
# included, with LANG as given ("unset" for none) and nothing else of the
# caller's environment but PATH and the sanitizers' options.
run_example() {
    local dir=$1 lang=$2 command=$3
    local environment=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home")
    [[ $lang == unset ]] || environment+=(LANG="$lang")
    local name
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [[ -z ${!name:-} ]] || environment+=("$name=${!name}")
    done
    (cd "$dir" && env -i "${environment[@]}" bash -c "$command" 2>&1)
    echo x # keeps the output's last newlines through $( )
}

# check_examples SECTION DIR: runs each example of one console block from DIR.
check_examples() {
    local section=$1 dir=$2 lines=() line command= expected= i
    mapfile -t lines < <(block_of "$section")
    lines+=('$ ') # a last prompt ends the last example
    for ((i = 0; i < ${#lines[@]}; i++)); do
        line=${lines[$i]}
        if [[ $line != '$ '* ]]; then
            expected+="$line"$'\n'
            continue
        fi
        if [[ -n $command ]]; then
            # The blank line before a prompt separates the examples.
            [[ $expected != *$'\n\n' && $expected != $'\n' ]] || expected=${expected%$'\n'}
            local lang got
            for lang in unset C C.UTF-8 zh_CN.UTF-8; do
                got=$(run_example "$dir" "$lang" "$command")
                got=${got%x}
                if [[ $got == "$expected" ]]; then
                    pass "$section, LANG $lang: \$ $command"
                else
                    fail "$section, LANG $lang: \$ $command"
                    diff <(printf '%s' "$expected") <(printf '%s' "$got") | sed 's/^/  /'
                fi
            done
        fi
        command=${line#'$ '}
        expected=
    done
}

examples() {
    local build=$1
    mkdir -p "$work/home" "$work/tree"
    # The examples are written from the top of a clone built in build/.
    ln -s "$build" "$work/tree/build"
    local section
    while IFS= read -r section; do
        check_examples "$section" "$work/tree"
    done < <(sections_of console)
    # A recipe no test runs would go unchecked.
    while IFS= read -r section; do
        case "$section" in
            package | install | by-hand | contributing | web) pass "the $section recipe has a check" ;;
            # CI runs the quick start on fresh roots; the runner has a test of its own.
            quick-start | fresh-root) pass "the $section recipe is run elsewhere" ;;
            *) fail "no check runs the sh block \"$section\"" ;;
        esac
    done < <(sections_of sh)
    same_blocks
    finish examples
}

# --- sh blocks -------------------------------------------------------------

# fresh_copy: a copy of the tree's files in $work/tree, with no build folder.
fresh_copy() {
    mkdir -p "$work/tree"
    source_files "$root" | tar -C "$root" -cf - -T - | tar -C "$work/tree" -xf -
}

# run_recipe SECTION DIR: runs the recipe's lines in one shell from DIR, each
# shown as it runs; the first that fails ends it.
run_recipe() {
    local section=$1 dir=$2 script=$work/$1.sh
    block_of "$section" >"$script"
    [[ -s $script ]] || { fail "$section: no such recipe in $blocks"; return 1; }
    echo "== the $section recipe, in $dir"
    sed 's/^/  $ /' "$script"
    # A recipe's own suite would start this one again. Its failed tests show
    # what they printed, since the recipe's tree goes with this test.
    if (cd "$dir" && YUANFEN_README_RECIPE=$section CTEST_OUTPUT_ON_FAILURE=1 bash -e "$script") \
        >"$work/$section.log" 2>&1; then
        pass "the $section recipe runs as written"
    else
        fail "the $section recipe runs as written"
        tail -n 40 "$work/$section.log" | sed 's/^/  | /'
        failed_output "$work/$section.log" | sed 's/^/  | /'
        return 1
    fi
}

# The package the recipe made is the one the install recipe installs and removes.
install_names_the_package() {
    local tree=$1 install deb package arch
    install=$(block_of install)
    deb=$(sed -n 's:^sudo apt install \(\./[^ ]*\.deb\)$:\1:p' <<<"$install")
    package=$(sed -n 's:^sudo apt remove \([^ ]*\)$:\1:p' <<<"$install")
    [[ -n $deb && -n $package ]] || { echo "  the install recipe names no package" >&2; return 1; }
    # The README names the amd64 package; elsewhere the same with this machine's architecture.
    arch=$(dpkg --print-architecture)
    deb=${deb%_amd64.deb}_$arch.deb
    [[ -f $tree/$deb ]] ||
        { echo "  $deb is not there; the build made: $(cd "$tree" && ls build/*.deb 2>&1)" >&2; return 1; }
    [[ $(dpkg-deb --field "$tree/$deb" Package) == "$package" ]] ||
        { echo "  $deb holds no package named $package" >&2; return 1; }
}

recipe() {
    local section=$1
    if [[ -n ${YUANFEN_README_RECIPE:-} ]]; then
        echo "check.sh: inside the $YUANFEN_README_RECIPE recipe's run, which checks the recipes itself" >&2
        exit 77
    fi
    fresh_copy
    case "$section" in
        package)
            # As on a machine with only the recipe's packages: GoogleTest and
            # Xlib, which the test packages bring, are hidden from CMake.
            printf 'set(CMAKE_DISABLE_FIND_PACKAGE_%s TRUE)\n' GTest X11 >"$work/no-test-packages.cmake"
            if CMAKE_TOOLCHAIN_FILE=$work/no-test-packages.cmake run_recipe package "$work/tree"; then
                if install_names_the_package "$work/tree"; then
                    pass "the install recipe names the package that was made"
                else
                    fail "the install recipe names the package that was made"
                fi
            fi
            ;;
        by-hand)
            run_recipe by-hand "$work/tree" && run_recipe contributing "$work/tree"
            ;;
        web)
            if run_recipe web "$work/tree"; then
                if [[ -s $work/tree/build-web/site/index.html ]]; then
                    pass "the web recipe made build-web/site/index.html"
                else
                    fail "the web recipe made build-web/site/index.html"
                fi
            fi
            ;;
    esac
    finish "$section recipe"
}

case "${1:-}" in
    examples) [[ $# -eq 2 && -d $2 ]] || usage; examples "$(cd "$2" && pwd)" ;;
    package | by-hand | web) [[ $# -eq 1 ]] || usage; recipe "$1" ;;
    *) usage ;;
esac
