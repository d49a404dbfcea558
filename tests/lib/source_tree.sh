# The files of a source tree, found without git, so that a tree unpacked from
# a tarball is seen as a checkout is. Sourced, not run.

# source_files ROOT: prints every file under ROOT, relative to it and sorted,
# leaving out .git and build folders (build, build-*, and any folder that
# holds a CMakeCache.txt, wherever it was made).
source_files() {
    (cd "$1" && find . \( -name .git -o -path ./build -o -path './build-*' -o \
        \( -type d -exec test -e '{}/CMakeCache.txt' \; \) \) -prune -o -type f -print) |
        sed 's|^\./||' | LC_ALL=C sort
}
