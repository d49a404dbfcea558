#!/usr/bin/env bash
# Fetches and unpacks the Debian source of an installed package, the very
# version installed, into a cache folder, and prints the unpacked folder. The
# cross build compiles what the native build links (simdjson) from it.
# apt is pointed at private lists and caches with deb-src entries made from
# this machine's own deb entries, so the machine's apt setup is left as it is
# and no root is needed.
# Usage: scripts/debian-source.sh [--cached] PACKAGE   (--cached: fetch nothing,
#        fail unless it is there; the cache: $YUANFEN_SOURCE_CACHE, or
#        ${XDG_CACHE_HOME:-~/.cache}/yuanfen/debian-sources)
set -euo pipefail

fail() { echo "scripts/debian-source.sh: $*" >&2; exit 1; }
cached=false
[[ ${1:-} == --cached ]] && { cached=true; shift; }
[[ $# -eq 1 && $1 != -* ]] || { echo "usage: scripts/debian-source.sh [--cached] PACKAGE" >&2; exit 2; }

fields=$(dpkg-query -W -f='${Status}|${source:Package}|${source:Version}' "$1" 2>/dev/null) ||
    fail "$1 is not installed (scripts/deps.sh installs it)"
IFS='|' read -r status source version <<<"$fields"
[[ $status == "install ok installed" ]] || fail "$1 is not installed (scripts/deps.sh installs it)"

cache=${YUANFEN_SOURCE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/yuanfen/debian-sources}
# dpkg-source names the folder for the upstream version, without epoch or revision.
upstream=${version#*:}
upstream=${upstream%-*}
folder=$cache/${source}_$version/$source-$upstream
if [[ -f $folder/.unpacked ]]; then
    echo "$folder"
    exit 0
fi
$cached && fail "the source of $source $version is not in $cache yet (bash scripts/deps.sh windows fetches it)"
command -v dpkg-source >/dev/null || fail "dpkg-source is missing (Debian: dpkg-dev)"

. /etc/os-release
codename=${VERSION_CODENAME:-}
[[ -n $codename ]] || fail "/etc/os-release names no release (VERSION_CODENAME)"

work=$cache/apt
rm -rf "$work" "$cache/${source}_$version"
mkdir -p "$work/sources" "$work/lists/partial" "$work/cache/archives/partial" "$cache/${source}_$version"

# The release's own suites (the release, its updates, its security fixes):
# other archives on the machine may carry no sources at all.
ours() {
    local suite=${1%%[-/]*}
    [[ $suite == "$codename" ]]
}

# One-line entries: "deb [options] URI SUITE COMPONENT...".
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $list ]] || continue
    while read -r type rest; do
        [[ $type == deb ]] || continue
        options=
        if [[ $rest == \[* ]]; then
            options="${rest%%]*}] "
            rest=${rest#*]}
        fi
        read -r uri suite components <<<"$rest"
        ours "$suite" && echo "deb-src $options$uri $suite $components"
    done <"$list"
done >"$work/sources/machine.list"

# deb822 entries: each stanza again as deb-src, with only the release's suites.
for list in /etc/apt/sources.list.d/*.sources; do
    [[ -f $list ]] || continue
    awk -v codename="$codename" '
        function flush() {
            if (stanza != "" && binary && suites != "" && enabled) print "Types: deb-src\nSuites:" suites "\n" stanza
            stanza = ""; suites = ""; binary = 0; enabled = 1
        }
        BEGIN { enabled = 1 }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        /^Types:/ { binary = (" " $0 " " ~ / deb /); next }
        /^Enabled:/ { enabled = ($2 != "no"); next }
        /^Suites:/ {
            for (i = 2; i <= NF; i++) { base = $i; sub(/[-\/].*/, "", base); if (base == codename) suites = suites " " $i }
            next
        }
        { stanza = stanza $0 "\n" }
        END { flush() }' "$list"
done >"$work/sources/machine.sources"

[[ -s $work/sources/machine.list || -s $work/sources/machine.sources ]] ||
    fail "no Debian $codename entry in /etc/apt/sources.list* to take the sources from"

apt=(apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources"
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
    -o Debug::NoLocking=1)
# As root, apt would hand the download to its _apt user, which may not enter
# the caller's cache folder.
[[ $(id -u) -ne 0 ]] || apt+=(-o APT::Sandbox::User=root)
log=$cache/${source}_$version.log
if ! { "${apt[@]}" update && (cd "$cache/${source}_$version" &&
        "${apt[@]}" source --only-source "$source=$version"); } >"$log" 2>&1; then
    tail -n 15 "$log" >&2
    fail "cannot fetch the source of $source $version (log: $log); check the network and the mirror"
fi
[[ -d $folder ]] || fail "apt-get source made no folder $folder (log: $log)"
rm -rf "$work"
touch "$folder/.unpacked"
echo "$folder"
