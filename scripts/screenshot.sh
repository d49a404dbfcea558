#!/usr/bin/env bash
# Takes docs/window.png (the window as it opens) and docs/result.png (the
# result box over the window after entering two names) on a virtual X screen
# under IceWM, a light window manager that draws the title bars and honours
# the window's own buttons, so the pictures show what a desktop shows and do
# not depend on the desktop they are taken from; and docs/web.png and
# docs/phone.png, the web page with its result box at a desktop's size and at
# a phone's, in headless Chromium.
# Usage: scripts/screenshot.sh [PROGRAM]     (default: build/bin/yuanfen)
# Environment: SHOT_BOY, SHOT_GIRL (default TOM, MARY), SHOT_SCREEN (800x600x24).
set -euo pipefail
cd "$(dirname "$0")/.."

title='缘分测试'
boy=${SHOT_BOY:-TOM}
girl=${SHOT_GIRL:-MARY}
screen=${SHOT_SCREEN:-800x600x24}

if [[ -z "${SHOT_ON_XVFB:-}" ]]; then
    program=${1:-build/bin/yuanfen}
    if [[ $# -eq 0 && ! -x "$program" ]]; then
        bash scripts/deps.sh build window
        cmake -S . -B build
        cmake --build build -j "$(nproc)"
    fi
    [[ -x "$program" ]] || { echo "screenshot.sh: no program at $program" >&2; exit 1; }
    bash scripts/deps.sh shots web

    # The page needs no X screen: headless Chromium draws it.
    if [[ ! -f build-web/site/index.html ]]; then
        cmake --preset web
        cmake --build --preset web -j "$(nproc)"
    fi
    # python3-selenium belongs to Debian's own python3.
    python=/usr/bin/python3
    [[ -x $python ]] || python=python3
    "$python" scripts/lib/web_shot.py build-web/site docs/web.png "$boy" "$girl"
    "$python" scripts/lib/web_shot.py --phone build-web/site docs/phone.png "$boy" "$girl"

    program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
    exec env SHOT_ON_XVFB=1 xvfb-run -a -s "-screen 0 $screen" bash "$0" "$program"
fi

# From here on we are inside xvfb-run, on a display of our own.
program=$1
mkdir -p docs
scratch=$(mktemp -d)
# Qt complains on every start without one, and a fresh one keeps runs apart.
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The window manager's own settings, kept apart from the user's: a CJK face
# for the title bars, and no task bar across the screen.
mkdir "$scratch/icewm"
cat >"$scratch/icewm/preferences" <<'EOT'
TitleFontNameXft="WenQuanYi Micro Hei:size=9:bold"
ShowTaskBar=0
EOT
ICEWM_PRIVCFG=$scratch/icewm icewm >"$scratch/icewm.log" 2>&1 &
wm=$!
pid=
cleanup() {
    local id
    for id in $pid $wm; do
        kill "$id" 2>/dev/null || true
        wait "$id" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

# A window manager says it manages the screen through this property of the root.
for _ in $(seq 1 80); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.25
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "screenshot.sh: IceWM did not start:" >&2; cat "$scratch/icewm.log" >&2; exit 1; }

"$program" &
pid=$!

# Keeps the pointer off the window so no hover effect shows in the pictures.
xdotool mousemove 0 0

main=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name "$title" | head -n 1) ||
    { echo "screenshot.sh: no window titled $title appeared" >&2; exit 1; }

# A window's rectangle on the screen with the frame the window manager drew
# round it: left top right bottom.
framed() {
    local extents=
    for _ in $(seq 1 40); do
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',')
        [[ -n "$extents" ]] && break
        sleep 0.25
    done
    [[ -n "$extents" ]] || { echo "screenshot.sh: window $1 got no frame" >&2; return 1; }
    local left right top bottom X Y WIDTH HEIGHT
    read -r left right top bottom <<<"$extents"
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X - left)) $((Y - top)) $((X + WIDTH + right)) $((Y + HEIGHT + bottom))"
}

# Grabs until two shots in a row agree, so a half-painted window is never kept.
grab_settled() {
    local out=$1
    shift
    local previous=$scratch/previous.png current=$scratch/current.png
    import "$@" "$previous"
    for _ in $(seq 1 40); do
        sleep 0.25
        import "$@" "$current"
        if [[ "$(compare -metric AE "$previous" "$current" null: 2>&1 || true)" == 0 ]]; then
            cp "$current" "$out"
            return 0
        fi
        mv "$current" "$previous"
    done
    echo "screenshot.sh: $out never stopped changing" >&2
    return 1
}

# The part of the screen that rectangles (left top right bottom, one a line)
# cover together, once it has settled, as out.
grab_covering() {
    local out=$1 left top right bottom
    read -r left top right bottom < <(
        awk 'NR == 1 { l = $1; t = $2; r = $3; b = $4 }
             { if ($1 < l) l = $1; if ($2 < t) t = $2; if ($3 > r) r = $3; if ($4 > b) b = $4 }
             END { print l, t, r, b }')
    grab_settled "$scratch/screen.png" -window root
    convert "$scratch/screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$out"
}

grab_covering docs/window.png < <(framed "$main")
echo "wrote docs/window.png"

xdotool windowactivate --sync "$main"
xdotool type --delay 60 "$boy"
xdotool key Tab
xdotool type --delay 60 "$girl"
xdotool key Return

# xdotool's search can answer with the root window itself, so it is left out too.
root=$(xwininfo -root -int | sed -n 's/.*Window id: \([0-9]*\).*/\1/p')
box=
for _ in $(seq 1 80); do
    box=$(xdotool search --onlyvisible --pid "$pid" --name '' | grep -vx -e "$main" -e "$root" | tail -n 1 || true)
    [[ -n "$box" ]] && break
    sleep 0.25
done
[[ -n "$box" ]] || { echo "screenshot.sh: no result box appeared after Enter" >&2; exit 1; }

# The picture spans both windows, so the box is seen where it sits over the window.
grab_covering docs/result.png < <(framed "$main" && framed "$box")
echo "wrote docs/result.png"
