#!/usr/bin/env bash
# The game under a Wayland compositor: weston nested in the private X
# server, with its kiosk shell, which shows the window in focus over the
# whole of its 1280x800 output; the program is told to use Wayland. Two runs.
# Windowed: the start-up question's box shows (its white face), Escape
# answers No; the window, made as large as the output by the shell, shows
# the title twice as large in 2x2 pixels; the left mouse button starts a
# round, Space held (the keyboard) lifts the ship; another client takes the
# focus and gives it back, and play goes on; Escape ends it with 0. Full
# screen: Return answers Yes, the title shows, Return starts a round,
# Escape ends it with 0. weston forwards what xdotool sends its X window to
# the client in focus.
# Usage: wayland_check.sh PATH/rockhail [SCREENSHOT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
shots=${2:-}
source "$here/game_lib.sh"
e2e_require weston weston-simple-shm

# A software OpenGL draws every frame here: slower than under X.
E2E_TIMEOUT=40

e2e_start_xvfb 1280x1024
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=rockhail-check
weston --backend=x11-backend.so --shell=kiosk-shell.so --width=1280 --height=800 \
    --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
e2e_on_exit "kill $weston_pid 2>/dev/null"
e2e_on_failure "sed 's/^/  weston: /' '$work/weston.log' >&2"
e2e_wait_for "$E2E_TIMEOUT" test -S "$XDG_RUNTIME_DIR/$socket" || e2e_fail "weston did not start"
compositor=$(e2e_wait_window "Weston Compositor - screen0")
export WAYLAND_DISPLAY=$socket SDL_VIDEODRIVER=wayland
view="scaled $compositor 1280x800+0+0"

# The question's box: its white face somewhere on the output.
box_shown() {
    import -window "$compositor" "$work/box.png" || return 1
    local white
    white=$(convert "$work/box.png" -fill black +opaque white -fill white -opaque white \
        -format "%[fx:round(mean*w*h)]" info:)
    ((white > 15000)) || { echo "only $white white pixels"; return 1; }
}

press() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}

wait_box() {
    e2e_wait_for "$E2E_TIMEOUT" box_shown || e2e_fail "the start-up question did not show under Wayland"
    [ -z "$shots" ] || cp "$work/box.png" "$shots/wayland-question.png"
}

# Something other than play in front.
not_play() {
    ! is_play "$1" >/dev/null
}

windowed_run() {
    dive_limit=400
    start_game wayland-windowed
    focus "$compositor"
    wait_box
    press Escape
    wait_picture "$E2E_TIMEOUT" is_title wayland-title
    # The mouse: the left button starts the round.
    xdotool mousemove --window "$compositor" 640 400 mousedown 1
    wait_picture "$E2E_TIMEOUT" ship_seen wayland-started
    xdotool mouseup 1
    # The keyboard: Space held lifts the ship to the top.
    xdotool keydown space
    wait_picture "$E2E_TIMEOUT" ship_climbs wayland-climbed
    xdotool keyup space
    # Another client takes the focus, then goes: play goes on.
    weston-simple-shm >/dev/null 2>&1 &
    local other=$!
    e2e_on_exit "kill $other 2>/dev/null"
    e2e_wait_for "$E2E_TIMEOUT" _capture_and_check not_play wayland-away ||
        e2e_fail "the other client did not come to the front"
    kill "$other"
    wait "$other" 2>/dev/null || true
    wait_picture "$E2E_TIMEOUT" is_play wayland-resumed
    e2e_wait_for "$E2E_TIMEOUT" _capture_and_check is_play wayland-later || e2e_fail "no play after the focus came back"
    ! cmp -s "$work/wayland-resumed.rgb" "$work/wayland-later.rgb" || e2e_fail "the picture stands still after the focus came back"
    end_with_escape
    echo "wayland windowed: the question showed, Escape answered No, the title in 2x2 pixels, the mouse started" \
        "a round, Space lifted the ship, focus away and back, play went on, Escape ended it with 0"
}

full_run() {
    start_game wayland-full
    focus "$compositor"
    wait_box
    press Return
    wait_picture "$E2E_TIMEOUT" is_title wayland-full-title
    start_play wayland-full-play
    end_with_escape
    echo "wayland full screen: Return answered Yes, the title and play shown, Escape ended it with 0"
}

windowed_run
full_run
