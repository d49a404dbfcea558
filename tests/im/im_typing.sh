#!/usr/bin/env bash
# Types 张三 and 李四 as pinyin through a real input method into the program on
# a private X display, reads the boxes back through the clipboard, and checks
# that Enter while composing commits the letters instead of calculating.
# Each run has its own PID namespace, D-Bus session, display and HOME, so an
# input method already running on the machine is neither used nor disturbed;
# whatever the daemons spawn ends with the namespace.
# Usage: im_typing.sh ibus|fcitx5 YUANFEN CLOSE_WINDOW
set -euo pipefail
source "$(dirname "$0")/../lib/display.sh"

usage() {
    echo "usage: $0 ibus|fcitx5 YUANFEN CLOSE_WINDOW" >&2
    exit 2
}

stage=outer
case "${1:-}" in
    --namespace | --session) stage=${1#--}; shift ;;
esac
[[ $# -eq 3 ]] || usage
im=$1
yuanfen=$2
close_window=$3

# What each input method needs: its daemon, Qt's module name, the programs
# that must be installed, and which candidate number gives 张三 and 李四 with
# a fresh user dictionary.
case "$im" in
    ibus)
        qt_module=ibus
        tools="ibus-daemon ibus gdbus /usr/libexec/ibus-engine-libpinyin"
        zhangsan_key=2
        lisi_key=5
        ;;
    fcitx5)
        qt_module=fcitx
        tools="fcitx5 fcitx5-remote dbus-send"
        zhangsan_key=1
        lisi_key=3
        ;;
    *) usage ;;
esac

if [[ $stage == outer ]]; then
    missing=
    for tool in unshare dbus-run-session Xvfb xdotool xclip $tools; do
        command -v "$tool" >/dev/null || missing+=" $tool"
    done
    if [[ -n "$missing" ]]; then
        echo "SKIPPED: not installed:$missing (bash scripts/deps.sh desktop installs them)"
        exit 77
    fi
    [[ -x "$yuanfen" && -x "$close_window" ]] || usage
    # Removed only once the namespace is gone: the kernel ends every process
    # left in it before its first process is reaped, and until then the
    # daemons may still write their caches here.
    export YUANFEN_IM_SCRATCH
    YUANFEN_IM_SCRATCH=$(mktemp -d)
    ns_pid=
    trap '[[ -z "$ns_pid" ]] || kill "$ns_pid" 2>/dev/null; exit 1' INT TERM
    trap 'rm -rf "$YUANFEN_IM_SCRATCH"' EXIT
    # A user who is not root gets the namespace inside a user namespace.
    user_namespace=()
    [[ $(id -u) -eq 0 ]] || user_namespace=(--user --map-root-user)
    # --kill-child: if unshare is stopped, the namespace and all in it go too.
    unshare "${user_namespace[@]}" --fork --pid --mount-proc --kill-child \
        bash "$0" --namespace "$@" &
    ns_pid=$!
    status=0
    wait "$ns_pid" || status=$?
    ns_pid=
    exit "$status"
fi

if [[ $stage == namespace ]]; then
    scratch=$YUANFEN_IM_SCRATCH
    xvfb_pid=
    cleanup() {
        if [[ -n "$xvfb_pid" ]]; then
            kill "$xvfb_pid" 2>/dev/null || true
            wait "$xvfb_pid" 2>/dev/null || true
        fi
    }
    trap cleanup EXIT
    export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/home/.config
    mkdir -p "$HOME" "$XDG_CONFIG_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # No dconf service in the private session; the defaults are what is wanted.
    export GSETTINGS_BACKEND=memory
    if [[ $im == fcitx5 ]]; then
        mkdir -p "$XDG_CONFIG_HOME/fcitx5"
        cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
EOF
    fi

    if ! start_xvfb "$scratch/xvfb.log" -screen 0 1024x768x24; then
        echo "FAILED: Xvfb did not start:" >&2
        cat "$scratch/xvfb.log" >&2
        exit 1
    fi
    xvfb_pid=$xvfb
    export DISPLAY=$display
    status=0
    dbus-run-session -- bash "$0" --session "$@" || status=$?
    exit "$status"
fi

# --session: inside the private bus and display.
log=$HOME/im.log
im_pid=
app_pid=
cleanup() {
    local pid
    for pid in $app_pid $im_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS: $1"; }
fail() { failed=$((failed + 1)); echo "FAIL: $1" >&2; }
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
give_up() {
    fail "$1"
    echo "--- input method log" >&2
    tail -n 30 "$log" >&2 || true
    echo "$im typing: $passed passed, $failed failed"
    exit 1
}

ibus_ready() {
    ibus engine libpinyin >/dev/null 2>&1 || true
    [[ "$(ibus engine 2>/dev/null)" == libpinyin ]]
}
ibus_focused_context() {
    gdbus call --address "$(ibus address)" --dest org.freedesktop.IBus \
        --object-path /org/freedesktop/IBus --method org.freedesktop.DBus.Properties.Get \
        org.freedesktop.IBus CurrentInputContext 2>/dev/null
}
fcitx5_ready() {
    # Asks the bus, not fcitx5, so that the question does not start a second fcitx5.
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q true
}
fcitx5_state_is() {
    [[ "$(fcitx5-remote 2>/dev/null)" == "$1" ]]
}

case "$im" in
    ibus)
        ibus-daemon --panel=disable --emoji-extension=disable >"$log" 2>&1 &
        im_pid=$!
        until_true ibus_ready || give_up "ibus-daemon started with the libpinyin engine"
        context_before=$(ibus_focused_context || true)
        ;;
    fcitx5)
        # Cloud pinyin would ask a web service for candidates.
        fcitx5 --disable=cloudpinyin >"$log" 2>&1 &
        im_pid=$!
        until_true fcitx5_ready || give_up "fcitx5 started"
        ;;
esac
pass "$im started"

QT_IM_MODULE=$qt_module "$yuanfen" >>"$log" 2>&1 &
app_pid=$!

# The first visible window whose title is exactly $1. xdotool reads titles
# and patterns in the locale's encoding, so it gets a UTF-8 one whatever the
# caller's is.
window_named() {
    LC_ALL=C.UTF-8 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
has_window() {
    [[ -n "$(window_named "$1")" ]]
}
no_window() {
    local id
    id=$(window_named "$1")
    [[ -z "$id" ]] || { echo "  a window titled '$1' is open" >&2; return 1; }
}
main_title='缘分测试 - 愿天下有情人终成眷属    v1.1'
result_title='缘分测试 - 测试结果'
error_title='出错啦...'

until_true has_window "$main_title" || give_up "the main window appeared"
main=$(window_named "$main_title")
xdotool windowfocus --sync "$main"

# Keys typed before the program's input context is focused in the daemon would
# bypass the input method.
case "$im" in
    ibus)
        context_changed() {
            local now
            now=$(ibus_focused_context) || return 1
            [[ "$now" == *InputContext_* && "$now" != "$context_before" ]]
        }
        until_true context_changed || give_up "the window has a focused IBus input context"
        ;;
    fcitx5)
        until_true fcitx5_state_is 1 || give_up "the window has a focused Fcitx input context"
        xdotool key ctrl+space
        until_true fcitx5_state_is 2 || give_up "ctrl+space switches Fcitx to pinyin"
        ;;
esac
pass "the window's input context is live"

# Clipboard text, byte for byte (command substitution would drop trailing newlines).
clipboard() {
    local text
    text=$(xclip -o -selection clipboard 2>/dev/null; printf .) || return 1
    printf '%s' "${text%.}"
}
# Copies with KEYS until the clipboard holds exactly EXPECTED, for at most
# 10 s. The keys go again every half second: on a loaded machine the input
# method may commit its text after a first copy found the box still empty.
copied_is() {
    local expected=$1 got= i
    shift
    for i in $(seq 0 199); do
        ((i % 10 == 0)) && xdotool key "$@"
        got=$(clipboard; printf .)
        got=${got%.}
        [[ "$got" == "$expected" ]] && return 0
        sleep 0.05
    done
    printf '  clipboard holds: %q\n  wanted:          %q\n' "$got" "$expected" >&2
    return 1
}
box_text_is() {
    local title=$1 expected=$2 box
    box=$(window_named "$title")
    [[ -n "$box" ]] || return 1
    xdotool windowfocus --sync "$box"
    copied_is "$expected" ctrl+c
}
close_box() {
    local title=$1 box
    box=$(window_named "$title")
    [[ -n "$box" ]] || return 1
    xdotool windowfocus --sync "$box"
    xdotool key Return
    # With no window manager, focus falls to the root window when the box goes.
    until_true no_window "$title" 2>/dev/null && xdotool windowfocus --sync "$main"
}
# Pixel centre of the boy's box, from its twips (2685, 240, 2895 × 270).
click_boy_box() {
    xdotool mousemove --window "$main" 275 25 click 1
}
# And of the girl's box (2685, 735, 2895 × 270). A click, not Tab: Tab goes
# through the input method like any key, and on a loaded machine the focus
# can move only after the engine has committed the next name to the old box.
click_girl_box() {
    xdotool mousemove --window "$main" 275 58 click 1
}

echo "== 张三 and 李四 typed as pinyin"
xdotool type zhangsan
xdotool key "$zhangsan_key"
check "the boy's box holds 张三" copied_is '张三' ctrl+a ctrl+c
click_girl_box
xdotool type lisi
xdotool key "$lisi_key"
check "the girl's box holds 李四" copied_is '李四' ctrl+a ctrl+c
xdotool key Return
if until_true has_window "$result_title"; then
    pass "Enter shows the box titled $result_title"
    check "the result box reads the index 9% and its verdict" box_text_is "$result_title" \
        $'缘分指数: 9%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求.'
    check "Enter closes the result box" close_box "$result_title"
else
    fail "Enter shows the box titled $result_title"
fi

echo "== Enter while composing"
click_boy_box
xdotool key ctrl+a BackSpace
xdotool type zhangsan
xdotool key Return
# The copy runs after Enter was handled; a box opened by Enter would be modal
# and take the keys.
check "Enter while composing commits the letters zhangsan" copied_is 'zhangsan' ctrl+a ctrl+c
check "Enter while composing shows no error box" no_window "$error_title"
check "Enter while composing shows no result box" no_window "$result_title"
xdotool key Return
if until_true has_window "$error_title"; then
    pass "Enter after composing calculates: the box titled $error_title"
    check "the box reads the merge error of zhangsan and 李四" box_text_is "$error_title" \
        $'合并出错, 请检查输入是否正确.\r\n也许你应该全填中文名, 或者全填英文名.'
    check "Enter closes the error box" close_box "$error_title"
else
    fail "Enter after composing calculates: the box titled $error_title"
fi

"$close_window" "$main"
exited() { ! kill -0 "$app_pid" 2>/dev/null; }
if until_true exited; then
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    exited_zero() { [[ $status -eq 0 ]] || { echo "  exit status $status" >&2; return 1; }; }
    check "the program exited 0 after its window closed" exited_zero
else
    fail "the program ended after its window closed"
fi

echo "$im typing: $passed passed, $failed failed"
if [[ $failed -ne 0 ]]; then
    echo "--- input method and program log" >&2
    tail -n 30 "$log" >&2
fi
[[ $failed -eq 0 ]]
