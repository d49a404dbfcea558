# A Wine of a test's own: a throwaway prefix in a temporary folder and a
# wineserver started for it, ended by its process id; nothing of the caller's
# (~/.wine, the home folder, the display) is used or left behind. Sourced.
#   wine_work_folder NAME      makes a folder for a test's prefix and files, and prints it
#   wine_start DIR [DISPLAY]   makes the prefix in DIR (which must be empty) and starts its
#                              server; with DISPLAY, a test's own, its programs show windows there
#   wine_stop                  ends the server and removes its socket folder; the caller removes DIR
# wine_start sets WINEPREFIX and exports what Wine needs; run programs with `wine`.

wine_server_pid=
wine_server_dir=

# A prefix takes some 700 MB, too much for a /tmp in memory when several tests
# run at once: the tests' build folder names a place on disk, YUANFEN_WINE_WORK.
wine_work_folder() {
    local parent=${YUANFEN_WINE_WORK:-${TMPDIR:-/tmp}}
    mkdir -p "$parent" && mktemp -d "$parent/$1.XXXXXX"
}

wine_start() {
    local dir=$1
    local tool
    for tool in wine wineserver; do
        if ! command -v "$tool" >/dev/null; then
            echo "no $tool (bash scripts/deps.sh windows installs Wine)"
            return 77
        fi
    done
    mkdir -p "$dir/prefix" "$dir/home" "$dir/runtime" && chmod 700 "$dir/runtime" || return 1
    # A runtime folder with no Wayland in it, so that a Wine with a Wayland
    # driver looks for none and says nothing about it.
    export WINEPREFIX=$dir/prefix WINEDEBUG=-all HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime
    # Wine hands text to the Unix side (window titles, arguments, a console on
    # a terminal) in the locale's character set, which without LANG is ASCII
    # and would turn Chinese into question marks: a UTF-8 locale, whatever the
    # caller's. Debian always has C.UTF-8.
    export LC_ALL=C.UTF-8
    unset LANGUAGE
    # No Mono or Gecko to offer, no menu entries for the desktop, and no
    # window on whatever display the caller has.
    export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WINESERVER
    [[ -n ${2:-} ]] && export DISPLAY=$2
    # Kept between one program and the next, but not for ever should this
    # script be killed before wine_stop.
    wineserver --foreground --persistent=60 >"$dir/wineserver.log" 2>&1 &
    wine_server_pid=$!
    # The server works in its socket's folder, wherever this Wine keeps it
    # (/tmp/.wine-UID/server-*, or Debian's /tmp/wine-XXXXXX/server-*).
    local round
    for round in $(seq 300); do
        wine_server_dir=$(readlink "/proc/$wine_server_pid/cwd" 2>/dev/null)
        [[ $wine_server_dir == */server-* && -S $wine_server_dir/socket ]] && break
        if ! kill -0 "$wine_server_pid" 2>/dev/null; then
            echo "wineserver ended at once:"
            cat "$dir/wineserver.log"
            return 1
        fi
        sleep 0.1
    done
    if [[ $wine_server_dir != */server-* || ! -S $wine_server_dir/socket ]]; then
        echo "wineserver made no socket in 30 s"
        return 1
    fi
    # The prefix, made now so that what it says does not mix with a program's
    # output. Judged by what it made: its exit status differs between Wine's
    # versions over steps a console program does not need (the 32-bit part).
    wine wineboot --init >"$dir/wineboot.log" 2>&1
    if [[ ! -f $WINEPREFIX/drive_c/windows/system32/kernel32.dll ]]; then
        echo "wineboot could not make the prefix:"
        cat "$dir/wineboot.log"
        return 1
    fi
}

wine_stop() {
    [[ -n $wine_server_pid ]] || return 0
    wineserver -k 2>/dev/null
    wait "$wine_server_pid" 2>/dev/null
    wine_server_pid=
    # A program Wine was starting as the server ended can outlive it, on its
    # own: this prefix's Wine processes are found by their environment, and ended.
    local environ pid left round
    for round in $(seq 50); do
        left=()
        for environ in /proc/[0-9]*/environ; do
            pid=${environ#/proc/}
            pid=${pid%/environ}
            [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == *wine* ]] || continue
            grep -qzx "WINEPREFIX=$WINEPREFIX" "$environ" 2>/dev/null && left+=("$pid")
        done
        [[ ${#left[@]} -eq 0 ]] && break
        kill -KILL "${left[@]}" 2>/dev/null
        sleep 0.1
    done
    # The server leaves its folder behind, and the folder above it, when no
    # other server has one there.
    rm -rf "$wine_server_dir"
    rmdir "${wine_server_dir%/*}" 2>/dev/null
    wine_server_dir=
}
