#!/usr/bin/env bash
# Installs a finished build into a scratch prefix, validates what a desktop
# sees of it, then builds the Debian package, inspects it and has lintian,
# Debian's own checker, judge it.
# Usage: tests/desktop/check_install.sh BUILD_DIR
set -euo pipefail

if [[ $# -ne 1 || ! -f "$1/CMakeCache.txt" ]]; then
    echo "usage: $0 BUILD_DIR (a configured and built CMake build directory)" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
# The tools come with scripts/deps.sh package; a test installs nothing.
missing=
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian man unshare; do
    command -v "$tool" >/dev/null || missing+=" $tool"
done
if [[ -n $missing ]]; then
    echo "SKIPPED: not installed:$missing (bash scripts/deps.sh package installs them)"
    exit 77
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

app_id=org.yuanfen.Yuanfen
desktop_rel=share/applications/$app_id.desktop
metainfo_rel=share/metainfo/$app_id.metainfo.xml
icon_rel=share/icons/hicolor/32x32/apps/$app_id.png
man_rel=share/man/man1
changelog_rel=share/doc/yuanfen/changelog.gz
completion_rel=share/bash-completion/completions/yuanfen-cli
window_completion_rel=share/bash-completion/completions/yuanfen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS: $1"; }
fail() { failed=$((failed + 1)); echo "FAIL: $1"; }
# check DESCRIPTION COMMAND...: one counted check, passing when the command succeeds.
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# Width and height from the IHDR chunk, which a PNG must carry first.
png_size() {
    local signature
    signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [[ "$signature" == 89504e470d0a1a0a ]] || return 1
    [[ "$(dd if="$1" bs=1 skip=12 count=4 status=none)" == IHDR ]] || return 1
    local w h
    w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
    h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
    echo "${w}x${h}"
}

png_is() {
    local size
    size=$(png_size "$1") || { echo "  $1 is not a PNG" >&2; return 1; }
    [[ "$size" == "$2" ]] || { echo "  $1 is $size, wanted $2" >&2; return 1; }
}

desktop_key() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}

# Every NxN directory must hold an N x N picture, not just the 32 px one.
icon_dirs_match() {
    local dir ok=0 any=0
    for dir in "$prefix"/share/icons/hicolor/*/apps; do
        [[ -f "$dir/$app_id.png" ]] || continue
        any=1
        local name
        name=$(basename "$(dirname "$dir")")
        png_is "$dir/$app_id.png" "$name" || ok=1
    done
    [[ $any -eq 1 && $ok -eq 0 ]]
}

# Runs a command with its output indented under the check; leaves the output in $shown.
shown=
run_shown() {
    local status=0
    shown=$("$@" 2>&1) || status=$?
    if [[ -n "$shown" ]]; then printf '%s\n' "$shown" | sed 's/^/  /'; fi
    return "$status"
}

desktop_valid() {
    run_shown desktop-file-validate "$prefix/$desktop_rel" || return 1
    ! grep -q 'error:' <<<"$shown"
}

maker_page() {
    sed -n 's/^YUANFEN_MAKER_PAGE:STRING=//p' "$build/CMakeCache.txt"
}

# only_homepage_missing REPORT: the validator's report warns of nothing but
# the missing homepage, and the build names no maker's page to be one. There
# is none to name then, by design; AppStream from 1.0 warns of it, 0.16 not.
only_homepage_missing() {
    [[ -z $(maker_page) ]] || return 1
    grep -Eq '^\s*W: .*: url-homepage-missing$' <<<"$1" || return 1
    ! grep -E '^\s*[EW]: ' <<<"$1" | grep -qv ': url-homepage-missing$'
}

metainfo_valid() {
    run_shown appstreamcli validate --no-net "$prefix/$metainfo_rel" || only_homepage_missing "$shown"
}

# The metainfo's homepage is the maker's page the build was set to, and
# there is none when the credit leads to the about page that ships.
homepage_is_setting() {
    local setting homepage
    setting=$(maker_page)
    homepage=$(sed -n 's:.*<url type="homepage">\(.*\)</url>.*:\1:p' "$prefix/$metainfo_rel" | sed 's/&amp;/\&/g')
    [[ $homepage == "$setting" ]] || { echo "  homepage '$homepage', but YUANFEN_MAKER_PAGE is '$setting'" >&2; return 1; }
}

exec_installed() {
    local exec
    exec=$(desktop_key "$prefix/$desktop_rel" Exec)
    exec=${exec%% *}
    [[ -n "$exec" && -x "$prefix/bin/$exec" ]] || { echo "  Exec=$exec is not in bin/" >&2; return 1; }
}

icon_installed() {
    local icon
    icon=$(desktop_key "$prefix/$desktop_rel" Icon)
    [[ -n "$icon" && -f "$prefix/share/icons/hicolor/32x32/apps/$icon.png" ]] ||
        { echo "  Icon=$icon has no 32x32 PNG" >&2; return 1; }
}

launchable_installed() {
    local launchable
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' \
        "$prefix/$metainfo_rel")
    [[ -n "$launchable" && -f "$prefix/share/applications/$launchable" ]] ||
        { echo "  launchable '$launchable' is not installed" >&2; return 1; }
}

provided_installed() {
    local binaries name
    binaries=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$prefix/$metainfo_rel")
    grep -qx yuanfen <<<"$binaries" || { echo "  the metainfo does not provide yuanfen" >&2; return 1; }
    for name in $binaries; do
        [[ -x "$prefix/bin/$name" ]] || { echo "  provided binary $name is not in bin/" >&2; return 1; }
    done
}

cli_runs() {
    local out
    out=$("$prefix/bin/yuanfen-cli" --version 2>&1) || return 1
    echo "  $out"
    [[ "$out" == "yuanfen-cli $release" ]]
}

# gzip -9n: no file name and no time stamp in the header, so rebuilding
# gives the same bytes (lintian and reproducible builds want this).
gzip_without_stamp() {
    local header flags mtime
    header=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [[ ${header:0:6} == 1f8b08 ]] || { echo "  $1 is not gzip" >&2; return 1; }
    flags=$((16#${header:6:2}))
    mtime=${header:8:8}
    [[ $((flags & 8)) -eq 0 ]] || { echo "  $1 names its input file" >&2; return 1; }
    [[ $mtime == 00000000 ]] || { echo "  $1 carries a time stamp" >&2; return 1; }
}

# The page as man shows it in a UTF-8 locale, 80 columns wide, whatever the
# caller's locale; piped, man leaves out bold and underline.
rendered() {
    LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$1" 2>/dev/null
}

# Renders the page; fails on any warning of groff or man.
man_renders() {
    local warnings status=0
    warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null) || status=$?
    [[ -z "$warnings" ]] || printf '%s\n' "$warnings" | sed 's/^/  /'
    [[ $status -eq 0 && -z "$warnings" ]]
}

# Every line of $2 (one a line) occurs in page $1 as rendered.
page_mentions() {
    local page text line ok=0
    page=$1
    text=$(rendered "$page")
    while IFS= read -r line; do
        grep -qF -- "$line" <<<"$text" || { echo "  $(basename "$page") lacks: $line" >&2; ok=1; }
    done <<<"$2"
    return $ok
}

# Both pages show 张三 and 李四 in their examples; a tool that ran in the C
# locale leaves a run of "?" where each character was.
page_shows_chinese() {
    local text name marks status=0
    text=$(rendered "$1")
    name=$(basename "$1")
    grep -qF 张三 <<<"$text" || { echo "  $name lacks 张三" >&2; status=1; }
    grep -qF 李四 <<<"$text" || { echo "  $name lacks 李四" >&2; status=1; }
    if marks=$(grep -F '??' <<<"$text"); then
        printf '  %s shows "?" for characters:\n%s\n' "$name" "$marks" >&2
        status=1
    fi
    return $status
}

# Every option that yuanfen-cli --help lists is in its manual page.
cli_page_has_help_options() {
    local options
    options=$("$prefix/bin/yuanfen-cli" --help | grep -Eo -- '--[a-z]+' | sort -u)
    [[ -n "$options" ]] || { echo "  no options in --help" >&2; return 1; }
    page_mentions "$prefix/$man_rel/yuanfen-cli.1.gz" "$options"
}

# The date in the .TH line of page $1.
page_date() {
    zcat "$1" | sed -n 's/^\.TH  *[^ ]*  *"\{0,1\}[^ "]*"\{0,1\}  *"\([^"]*\)".*/\1/p'
}

# Both pages carry one date: SOURCE_DATE_EPOCH's, else the commit's, as git
# says it; a tree without git can only be checked for the one date.
pages_carry_the_commit_date() {
    local window cli wanted=
    window=$(page_date "$prefix/$man_rel/yuanfen.1.gz")
    cli=$(page_date "$prefix/$man_rel/yuanfen-cli.1.gz")
    if [[ -n "${SOURCE_DATE_EPOCH:-}" ]]; then
        wanted=$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)
    elif command -v git >/dev/null; then
        wanted=$(git -c safe.directory='*' -C "$source_dir" log -1 --format=%cs 2>/dev/null) || wanted=
    fi
    [[ "$window" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ && "$window" == "$cli" ]] ||
        { echo "  yuanfen.1 is dated '$window', yuanfen-cli.1 '$cli'" >&2; return 1; }
    [[ -z "$wanted" || "$window" == "$wanted" ]] ||
        { echo "  the pages are dated $window, the commit $wanted" >&2; return 1; }
}

changelog_version() {
    zcat "$1" | sed -n '1s/^yuanfen (\([^)]*\)).*/\1/p'
}

changelog_is_release() {
    local version
    version=$(changelog_version "$prefix/$changelog_rel")
    [[ "$version" == "$release" ]] ||
        { echo "  changelog's newest entry is '$version', wanted '$release'" >&2; return 1; }
}

echo "== cmake --install $build --prefix $prefix"
check "cmake --install succeeds" run_shown cmake --install "$build" --prefix "$prefix"
check "bin/yuanfen is installed" test -x "$prefix/bin/yuanfen"
check "bin/yuanfen-cli is installed" test -x "$prefix/bin/yuanfen-cli"
check "$desktop_rel is installed" test -f "$prefix/$desktop_rel"
check "$metainfo_rel is installed" test -f "$prefix/$metainfo_rel"
check "$icon_rel is a 32x32 PNG" png_is "$prefix/$icon_rel" 32x32
check "each hicolor size directory holds an icon of that size" icon_dirs_match
check "$man_rel/yuanfen.1.gz is installed" test -f "$prefix/$man_rel/yuanfen.1.gz"
check "$man_rel/yuanfen-cli.1.gz is installed" test -f "$prefix/$man_rel/yuanfen-cli.1.gz"
check "$changelog_rel is installed" test -f "$prefix/$changelog_rel"
check "$completion_rel is installed" test -f "$prefix/$completion_rel"
check "$window_completion_rel is installed" test -f "$prefix/$window_completion_rel"
check "share/yuanfen/about.html is installed" grep -q "by Tarvendel" "$prefix/share/yuanfen/about.html"

echo "== validators"
check "desktop-file-validate finds no errors" desktop_valid
check "appstreamcli validate --no-net passes" metainfo_valid
check "the metainfo's homepage is the maker's page set, if any" homepage_is_setting
check "the desktop file's Exec is an installed program" exec_installed
check "the desktop file's Icon is an installed icon" icon_installed
check "the metainfo's launchable is the installed desktop file" launchable_installed
check "the metainfo's provided binaries include yuanfen and are installed" provided_installed

release=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$source_dir/data/$app_id.metainfo.xml" |
    head -n 1)
echo "== newest release in the metainfo: ${release:-none}"
check "the installed yuanfen-cli reports the metainfo's release" cli_runs

echo "== manual pages and changelog"
for page in yuanfen yuanfen-cli; do
    check "$page.1.gz is gzipped with no name or time stamp" \
        gzip_without_stamp "$prefix/$man_rel/$page.1.gz"
    check "man renders $page.1.gz with no warning" man_renders "$prefix/$man_rel/$page.1.gz"
    check "$page.1.gz shows 张三 and 李四, not \"?\"" page_shows_chinese "$prefix/$man_rel/$page.1.gz"
done
check "yuanfen.1 names the program, the companion and the input method setting" \
    page_mentions "$prefix/$man_rel/yuanfen.1.gz" "yuanfen - playful fate index from a boy's and a girl's name
yuanfen 1.1.0
SEE ALSO
yuanfen-cli(1)
QT_IM_MODULE"
check "both pages carry the date of the commit they were made from" pages_carry_the_commit_date
# The caption whole on one line, its four blanks kept.
check "yuanfen.1 shows the window's caption on one line" \
    page_mentions "$prefix/$man_rel/yuanfen.1.gz" "缘分测试 - 愿天下有情人终成眷属    v1.1"
check "yuanfen-cli.1 shows both usage lines of --help in its synopsis" \
    page_mentions "$prefix/$man_rel/yuanfen-cli.1.gz" "yuanfen-cli - fate index of a boy's and a girl's name, for scripts
       yuanfen-cli [--json] [--] BOY GIRL
       yuanfen-cli --jsonl < pairs.jsonl
EXIT STATUS
yuanfen(1)"
check "yuanfen-cli.1 describes every option of yuanfen-cli --help" cli_page_has_help_options
check "the changelog is gzipped with no name or time stamp" gzip_without_stamp "$prefix/$changelog_rel"
check "the changelog's newest entry is the metainfo's release" changelog_is_release

echo "== cpack -G DEB"
deb_dir=$work/deb
deb=
if run_shown cpack --config "$build/CPackConfig.cmake" -G DEB -B "$deb_dir"; then
    shopt -s nullglob
    debs=("$deb_dir"/*.deb)
    shopt -u nullglob
    if [[ ${#debs[@]} -eq 1 ]]; then
        deb=${debs[0]}
        pass "cpack made one package: $(basename "$deb")"
    else
        fail "cpack made ${#debs[@]} packages, wanted 1"
    fi
else
    fail "cpack -G DEB succeeds"
fi

info=
contents=
if [[ -n "$deb" ]]; then
    info=$(dpkg-deb --info "$deb")
    contents=$(dpkg-deb --contents "$deb")
    echo "== dpkg-deb --info"
    echo "$info"
    echo "== dpkg-deb --contents"
    echo "$contents"
fi

field() {
    sed -n "s/^ $1: //p" <<<"$info" | head -n 1
}

# Matches whole package names (extended regular expressions) in a Depends-style
# list, so libicu72 is not met by libicu72-dev.
field_names() {
    local value
    value=$(field "$1")
    [[ -n "$value" ]] || { echo "  no $1 field" >&2; return 1; }
    local name
    for name in "${@:2}"; do
        grep -Eq "(^|[ ,|])$name( |,|\$)" <<<"$value" || { echo "  $1 lacks $name" >&2; return 1; }
    done
}

# No package of the list in the field, by the start of its name (libicu: any ICU).
field_lacks() {
    local value
    value=$(field "$1")
    local name
    for name in "${@:2}"; do
        ! grep -Eq "(^|[ ,|])$name" <<<"$value" || { echo "  $1 names $name: $value" >&2; return 1; }
    done
}

field_is() {
    local value
    value=$(field "$1")
    [[ "$value" == "$2" ]] || { echo "  $1 is '$value', wanted '$2'" >&2; return 1; }
}

has_path() {
    awk -v path="$1" '$NF == path { found = 1 } END { exit !found }' <<<"$contents" ||
        { echo "  $1 is not in the package" >&2; return 1; }
}

has_paths() {
    local path ok=0
    for path in "$@"; do has_path "$path" || ok=1; done
    return $ok
}

maintainer_has_address() {
    local value
    value=$(field Maintainer)
    [[ "$value" =~ ^[^\<\>@]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] ||
        { echo "  Maintainer is '$value'" >&2; return 1; }
}

# The icon tool and tests are build helpers; only the two programs belong in bin.
only_programs() {
    local listed
    listed=$(grep -Eo ' \./usr/bin/[^ ]+$' <<<"$contents" | sed 's:.*/::' | sort | tr '\n' ' ')
    [[ "$listed" == "yuanfen yuanfen-cli " ]] || { echo "  usr/bin holds: $listed" >&2; return 1; }
}

check "package is named yuanfen" field_is Package yuanfen
check "package version is the metainfo's release" field_is Version "$release"
check "package section is misc" field_is Section misc
check "Maintainer is a name and an address" maintainer_has_address
check "Depends names libqt6widgets6" field_names Depends libqt6widgets6
# The tables made from ICU are built in, and the command line's UTF-8 is its own.
check "Depends names no ICU library" field_lacks Depends libicu
check "Depends names libstdc++6" field_names Depends 'libstdc\+\+6'
check "Recommends names the fonts, qt6-wayland and bash-completion" field_names Recommends \
    fonts-arphic-uming fonts-wqy-microhei qt6-wayland bash-completion
check "package holds ./usr/bin/yuanfen" has_path ./usr/bin/yuanfen
check "package holds ./usr/bin/yuanfen-cli" has_path ./usr/bin/yuanfen-cli
check "package holds the desktop file" has_path "./usr/$desktop_rel"
check "package holds the metainfo" has_path "./usr/$metainfo_rel"
check "package holds the 32x32 icon" has_path "./usr/$icon_rel"
check "package's usr/bin holds only the two programs" only_programs
check "package holds both manual pages" has_paths "./usr/$man_rel/yuanfen.1.gz" \
    "./usr/$man_rel/yuanfen-cli.1.gz"
check "package holds the changelog" has_path "./usr/$changelog_rel"
check "package holds both bash completions" has_paths "./usr/$completion_rel" \
    "./usr/$window_completion_rel"
check "package holds the about page" has_path ./usr/share/yuanfen/about.html

echo "== lintian"
# Errors and warnings fail the test. Informational and pedantic tags are
# shown but pass: lintian itself calls them matters of taste.
lintian_clean() {
    [[ -n "$deb" ]] || return 1
    local status=0 tags
    run_shown lintian --info --pedantic --display-experimental "$deb" || status=$?
    # 1 is lintian's answer to tags; anything else is lintian failing to run.
    [[ $status -eq 0 || $status -eq 1 ]] || return 1
    tags=$(grep -E '^[EW]: ' <<<"$shown" | grep -v '^W: [^ ]* appstream-metadata-validation-failed ')
    [[ -z $tags ]] || return 1
    grep -Eq '^[EW]: ' <<<"$shown" || return 0
    # Lintian's AppStream check gives no reason; the validator, on the
    # package's own tree, must give the one allowed above.
    dpkg-deb -x "$deb" "$work/unpacked" || return 1
    run_shown appstreamcli validate-tree --no-net "$work/unpacked" || only_homepage_missing "$shown"
}
check "lintian reports no error and no warning" lintian_clean

echo "== cpack with no dpkg-shlibdeps"
# Hides dpkg-shlibdeps in a private mount namespace, so the machine keeps it.
cpack_without_shlibdeps() {
    local tool out=$work/no-shlibdeps status=0
    tool=$(command -v dpkg-shlibdeps)
    local namespace=(unshare --mount)
    [[ $(id -u) -eq 0 ]] || namespace=(unshare --user --map-root-user --mount)
    run_shown "${namespace[@]}" bash -c 'mount --bind /dev/null "$1" && shift && exec "$@"' \
        hide "$tool" cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" || status=$?
    shopt -s nullglob
    local made=("$out"/*.deb)
    shopt -u nullglob
    [[ $status -ne 0 ]] || { echo "  cpack exited 0" >&2; return 1; }
    [[ ${#made[@]} -eq 0 ]] || { echo "  cpack still made ${made[*]}" >&2; return 1; }
    grep -q 'dpkg-shlibdeps is not installed' <<<"$shown" ||
        { echo "  cpack did not say dpkg-shlibdeps is missing" >&2; return 1; }
}
check "cpack fails, and says why, when dpkg-shlibdeps is missing" cpack_without_shlibdeps

echo "desktop integration: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
