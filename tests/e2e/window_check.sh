#!/usr/bin/env bash
# The window service on a real display. The start-up question: its box centred
# on the 1280x1024 desktop, its text and its Yes and No buttons in the built-in
# font, the focus on Yes; answered with Return (Yes, 6), Escape (No, 7), Tab
# then Return (the focus moved to No: 7), a click on Yes (6) or on No (7), and
# the box's close button (as Escape: 7). After the first two answers: the
# game's window centred with a 640x400 inside; a close request through the
# window manager's protocol (what the title bar's close button sends) reported
# as the raw system command, then event 16, with the window left open until
# the program ends.
# Usage: window_check.sh PATH/e2e_window_check PATH/e2e_request_close [SCREENSHOT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
request_close=$2
shots=${3:-}

e2e_require Xvfb xdpyinfo xwininfo xdotool import convert
e2e_start_xvfb

work=$(mktemp -d)
e2e_on_exit "rm -rf '$work'"

title="Rockhail By Varek / Lumora"
question="Fullscreen / Windowed"
text="Do you want to switch to full screen mode?"

# The window is 640x400 inside and centred: Xvfb has no window manager, so no
# frame, and the outer rectangle is the inside.
expected_geometry="$(((1280 - 640) / 2)) $(((1024 - 400) / 2)) 640 400"

# Answers the question: "key KEY..." types into the box, "tab" moves the focus
# to No and takes it with Return, "click INDEX" clicks a button, "close" sends
# the box the close request. The box is read first.
answer() {
    local box=$1 how=$2 focus
    shift 2
    focus=$(e2e_check_box "$box" "$work" "$text" Yes No)
    [ "$focus" = 0 ] || e2e_fail "the focus starts on button $focus, not on Yes"
    [ -z "$shots" ] || cp "$work/box.png" "$shots/question.png"
    case $how in
        key) e2e_key "$box" "$@" ;;
        tab)
            e2e_key "$box" Tab
            focus=$(e2e_check_box "$box" "$work" "$text" Yes No)
            [ "$focus" = 1 ] || e2e_fail "Tab left the focus on button $focus, not on No"
            e2e_key "$box" Return
            ;;
        click) e2e_click_box "$box" "$work" "$1" ;;
        close) "$request_close" "$box" || e2e_fail "cannot send the box the close request" ;;
    esac
}

# One run of the program: the question answered HOW, the answer EXPECTED; with
# "window", the game's window after it is checked too.
check_run() {
    local expected=$1 then=$2 how=$3
    shift 3
    local run="$how${1:+-$1}"
    local out="$work/$run.log"
    "$program" >"$out" 2>&1 &
    local pid=$!
    e2e_on_exit "kill $pid 2>/dev/null"
    e2e_on_failure "sed 's/^/  $run run: /' '$out' >&2"

    local box x y width height
    box=$(e2e_wait_window "$question")
    read -r x y width height < <(e2e_geometry "$box")
    local dx=$((2 * x + width - 1280)) dy=$((2 * y + height - 1024))
    ((dx * dx <= 1 && dy * dy <= 1)) ||
        e2e_fail "the box at/size $x $y $width $height is not centred on the desktop"
    answer "$box" "$how" "$@"
    e2e_wait_output "$out" "^answer $expected\$"
    e2e_wait_gone "$question"
    if [ "$then" != window ]; then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        echo "$run: answer $expected"
        return
    fi

    local window
    window=$(e2e_wait_window "$title")
    e2e_wait_for "$E2E_TIMEOUT" e2e_is_viewable "$window" || e2e_fail "the window is not shown"
    local geometry
    geometry=$(e2e_geometry "$window")
    [ "$geometry" = "$expected_geometry" ] ||
        e2e_fail "window at/size $geometry, expected $expected_geometry"
    [ -n "$shots" ] && e2e_screenshot "$window" "$shots/window.png"

    "$request_close" "$window" || e2e_fail "cannot send the close request"
    e2e_wait_output "$out" "^event 16 window 0 "
    # The raw system command (0x112, SC_CLOSE) came first.
    grep -Eo "^event (274|16) " "$out" | head -1 | grep -q "^event 274 " ||
        e2e_fail "event 16 came before the raw close command: $(cat "$out")"
    grep -Eq "^event 274 window 0 wParam 61536 " "$out" ||
        e2e_fail "the raw close command is not SC_CLOSE: $(cat "$out")"
    e2e_is_viewable "$window" || e2e_fail "the window closed by itself"

    # Escape ends the program; its key message carries the PC scan code.
    e2e_key "$window" Escape
    e2e_wait_output "$out" "^event 256 window 0 wParam 27 lParam 65537\$"
    local code=0
    e2e_wait_exit "$pid" || code=$?
    [ "$code" -eq 0 ] || e2e_fail "the program ended with $code: $(cat "$out")"
    e2e_wait_gone "$title"
    echo "$run: answer $expected, window $geometry, close gave 274 then 16, Escape ended it"
}

check_run 6 window key Return
check_run 7 window key Escape
check_run 7 - tab
check_run 6 - click 0
check_run 7 - click 1
check_run 7 - close
