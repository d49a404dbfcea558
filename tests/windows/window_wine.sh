# Sourced by the window's tests under Wine: a Wine of the test's own on the
# display the test runs on. Its prefix, its wineserver's folder (Wine puts it
# in TMPDIR) and its temporary files all live in one scratch folder, so that
# nothing is left in the home folder or /tmp; its wineserver is started here
# and ended by its process id, and the prefix maps 宋体 and the dialog fonts'
# Chinese to an installed CJK font so that the window's texts show.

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

wine_scratch=
wine_server=

# wine_start: a fresh prefix with its own running wineserver.
wine_start() {
    wine_scratch=$(mktemp -d)
    export TMPDIR=$wine_scratch/tmp WINEPREFIX=$wine_scratch/prefix
    mkdir -p "$TMPDIR" "$WINEPREFIX"
    # No Mono or Gecko to offer, no desktop menus written into the home folder.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all
    wineserver -f -p >/dev/null 2>&1 &
    wine_server=$!
    wine wineboot -i >/dev/null 2>&1 || { echo "FAILED: wineboot could not make a prefix" >&2; exit 1; }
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

# wine_stop: ends what runs in the prefix, then its server, and removes the scratch folder.
wine_stop() {
    [[ -n $wine_server ]] || return 0
    # -k asks this prefix's server, and only it, to end the programs it serves.
    wineserver -k >/dev/null 2>&1
    kill "$wine_server" 2>/dev/null
    wait "$wine_server" 2>/dev/null
    wine_server=
    rm -rf "$wine_scratch"
}

# The Windows path of a file, in UTF-8.
windows_path() { winepath -w "$1" 2>/dev/null; }
