# Sourced by the window's tests under Wine: the Wine of a test's own that
# wine_lib.sh makes, on the display the test runs on, with 宋体 and the dialog
# fonts' Chinese mapped to an installed CJK font so that the window's texts show.

# skip_without_wine: ends the test as skipped (77) when a tool it needs is missing.
skip_without_wine() {
    local tool
    for tool in wine wineserver Xvfb xdotool xprop; do
        command -v "$tool" >/dev/null || {
            echo "SKIPPED: no $tool (scripts/deps.sh windows)"
            exit 77
        }
    done
    [[ -n $(fc-list 'WenQuanYi Micro Hei' 2>/dev/null) ]] || {
        echo "SKIPPED: no WenQuanYi Micro Hei (fonts-wqy-microhei) to show Chinese with"
        exit 77
    }
}

. "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"

wine_scratch=

# window_wine_start: a fresh prefix with its own running wineserver, on this display.
window_wine_start() {
    local status=0
    # Wine reads arguments and writes window titles for X in the locale's
    # encoding; the titles and names are Chinese, so UTF-8 whatever the caller's.
    export LC_ALL=C.UTF-8
    wine_scratch=$(wine_work_folder yuanfen-window)
    wine_start "$wine_scratch" "$DISPLAY" || status=$?
    if [[ $status -ne 0 ]]; then
        [[ $status -eq 77 ]] && exit 77
        echo "FAILED: no Wine to run the window in" >&2
        exit 1
    fi
    # The .reg file is UTF-16, so that 宋体 reaches the registry whatever the locale.
    python3 - "$wine_scratch/fonts.reg" <<'PY'
import sys
font = "WenQuanYi Micro Hei"
names = ["SimSun", "宋体", "NSimSun", "新宋体"]
lines = ["Windows Registry Editor Version 5.00", "",
         r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
lines += [f'"{name}"="{font}"' for name in names]
link = "wqy-microhei.ttc," + font
value = ",".join(f"{b:02x}" for b in (link + "\0\0").encode("utf-16-le"))
lines += ["", r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]"]
lines += [f'"{face}"=hex(7):{value}' for face in ["Tahoma", "MS Shell Dlg", "MS Shell Dlg 2"]]
with open(sys.argv[1], "wb") as f:
    f.write(b"\xff\xfe" + "\r\n".join(lines + [""]).encode("utf-16-le"))
PY
    wine regedit /S "$(winepath -w "$wine_scratch/fonts.reg")" >/dev/null 2>&1
}

# window_wine_stop: ends what runs in the prefix and its server, and removes the prefix.
window_wine_stop() {
    wine_stop
    [[ -n $wine_scratch ]] && rm -rf "$wine_scratch"
    wine_scratch=
}

# The captions the tests find the window and its result box by.
main_title='缘分测试 - 愿天下有情人终成眷属    v1.1'
result_title='缘分测试 - 测试结果'

# window_session: the prefix for this test; on exit the program started in it
# ($pid) and the prefix end.
window_session() {
    pid=
    trap 'kill $pid 2>/dev/null; window_wine_stop' EXIT
    trap 'exit 143' TERM INT HUP
    window_wine_start
}

# probe ARG...: the probe program, its path in $probe, in the prefix.
probe() { wine "$probe" "$@" 2>/dev/null; }

# start EXE [WHAT]: the program in the background ($pid), its main window's X
# id in $main; WHAT names the step when there is no window.
start() {
    wine "$1" 2>"$wine_scratch/stderr" &
    pid=$!
    main=$(find_window "$main_title") || {
        echo "FAILED: ${2:+$2: }no main window: $(cat "$wine_scratch/stderr")" >&2
        exit 1
    }
}

# The Windows path of a file, in UTF-8.
windows_path() { winepath -w "$1" 2>/dev/null; }
