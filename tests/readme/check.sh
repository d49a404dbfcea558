#!/usr/bin/env bash
# Runs the README's blocks as a newcomer would: each is read from README.md,
# found by the first line tests/readme/blocks.md names it by.
# Usage: tests/readme/check.sh examples BUILD_DIR     every console block, against BUILD_DIR,
#                                                     and README.md against blocks.md
#        tests/readme/check.sh package|by-hand|web|windows   that recipe, in a fresh copy of the tree
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
blocks=$root/tests/readme/blocks.md
source "$root/tests/lib/source_tree.sh"
source "$root/scripts/lib/failed_output.sh"

usage() {
    echo "usage: $0 examples BUILD_DIR | package | by-hand | web | windows" >&2
    exit 2
}

# block_of SECTION: the lines of README.md's block that blocks.md names SECTION.
block_of() {
    python3 "$root/tests/readme/blocks.py" "$root/README.md" "$blocks" body "$1"
}

# sections_of LANG: the sections whose README block is fenced as LANG.
sections_of() {
    python3 "$root/tests/readme/blocks.py" "$root/README.md" "$blocks" sections "$1"
}

# same_blocks: blocks.md names every block README.md shows, each once.
same_blocks() {
    local problems
    if problems=$(python3 "$root/tests/readme/blocks.py" "$root/README.md" "$blocks" check 2>&1); then
        pass "blocks.md names every block of README.md, and README.md shows every block it names"
    else
        fail "blocks.md names every block of README.md, and README.md shows every block it names"
        printf '%s\n' "$problems" | sed 's/^/  /'
    fi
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
            package | install | by-hand | contributing | web | windows) pass "the $section recipe has a check" ;;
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
# shown as it runs; the first that fails ends it. Stand-ins for apt-get and
# sudo come first on PATH: the packages are there (recipe checks that), and
# a recipe that tried to install one anyway fails, saying so.
run_recipe() {
    local section=$1 dir=$2 script=$work/$1.sh
    block_of "$section" >"$script"
    [[ -s $script ]] || { fail "README.md shows no $section recipe"; return 1; }
    echo "== the $section recipe, in $dir"
    sed 's/^/  $ /' "$script"
    local tool
    mkdir -p "$work/no-install"
    for tool in apt-get apt sudo; do
        printf '#!/bin/sh\necho "the recipe ran %s $*, but a test installs nothing" >&2\nexit 1\n' "$tool" \
            >"$work/no-install/$tool"
        chmod +x "$work/no-install/$tool"
    done
    # A recipe's own suite would start this one again.
    if (cd "$dir" && PATH=$work/no-install:$PATH YUANFEN_README_RECIPE=$section CTEST_OUTPUT_ON_FAILURE=1 \
        bash -e "$script") \
        >"$work/$section.log" 2>&1; then
        pass "the $section recipe runs as written"
    else
        fail "the $section recipe runs as written"
        tail -n 40 "$work/$section.log" | sed 's/^/  | /'
        failed_tests_again "$dir/build"
        return 1
    fi
}

# failed_tests_again BUILD: the tests that failed in BUILD, run again for
# ctest's report of what they print, since the recipe's tree goes with this test.
failed_tests_again() {
    local build=$1 junit=$work/again.xml
    [[ -s $build/Testing/Temporary/LastTestsFailed.log ]] || return 0
    echo "  the tests that failed, run again for what they print:"
    (cd "$build" && YUANFEN_README_RECIPE=again ctest --rerun-failed --output-junit "$junit") >/dev/null 2>&1
    [[ -f $junit ]] && failed_output "$junit" | sed 's/^/  | /'
}

# missing_packages SECTION...: the Debian packages that the recipes'
# scripts/deps.sh lines name and this machine lacks, on one line.
missing_packages() {
    local section line purposes=() words package missing=()
    for section; do
        while IFS= read -r line; do
            read -r -a words <<<"${line%%#*}"
            purposes+=("${words[@]:2}")
        done < <(block_of "$section" | grep '^bash scripts/deps.sh ')
    done
    ((${#purposes[@]} > 0)) || return 0
    for package in $(bash "$root/scripts/deps.sh" --list "${purposes[@]}"); do
        [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == "install ok installed" ]] ||
            missing+=("$package")
    done
    echo "${missing[*]}"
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
    local sections=("$section") missing
    [[ $section == by-hand ]] && sections+=(contributing)
    missing=$(missing_packages "${sections[@]}")
    if [[ -n $missing ]]; then
        echo "SKIPPED: the $section recipe needs Debian packages that are not installed: $missing." \
            "A test installs nothing; bash scripts/test.sh installs them before its tests."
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
        windows)
            if run_recipe windows "$work/tree"; then
                local made
                for made in bin/yuanfen.exe bin/yuanfen-cli.exe yuanfen-*-windows-x64.zip; do
                    if compgen -G "$work/tree/build-windows/$made" >/dev/null; then
                        pass "the windows recipe made build-windows/$made"
                    else
                        fail "the windows recipe made build-windows/$made"
                    fi
                done
            fi
            ;;
    esac
    finish "$section recipe"
}

case "${1:-}" in
    examples) [[ $# -eq 2 && -d $2 ]] || usage; examples "$(cd "$2" && pwd)" ;;
    package | by-hand | web | windows) [[ $# -eq 1 ]] || usage; recipe "$1" ;;
    *) usage ;;
esac
