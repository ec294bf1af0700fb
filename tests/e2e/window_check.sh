#!/usr/bin/env bash
# The window service on a real display: the start-up question answered with
# Return (Yes, 6) and with Escape (No, 7); the game's window centred on a
# 1280x1024 desktop with a 640x400 inside; a close request through the window
# manager's protocol (what the title bar's close button sends) reported as the
# raw system command, then event 16, with the window left open until the
# program ends.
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

# The window is 640x400 inside and centred: Xvfb has no window manager, so no
# frame, and the outer rectangle is the inside.
expected_geometry="$(((1280 - 640) / 2)) $(((1024 - 400) / 2)) 640 400"

check_run() {
    local key=$1 expected=$2
    local out="$work/$key.log"
    "$program" >"$out" 2>&1 &
    local pid=$!
    e2e_on_exit "kill $pid 2>/dev/null"
    e2e_on_failure "sed 's/^/  $key run: /' '$out' >&2"

    local box
    box=$(e2e_wait_window "$question")
    [ -n "$shots" ] && e2e_screenshot "$box" "$shots/question.png"
    e2e_key "$box" "$key"
    e2e_wait_output "$out" "^answer $expected\$"
    e2e_wait_gone "$question"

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
    echo "$key: answer $expected, window $geometry, close gave 274 then 16, Escape ended it"
}

check_run Return 6
check_run Escape 7
