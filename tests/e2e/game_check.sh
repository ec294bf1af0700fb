#!/usr/bin/env bash
# The game itself on a real display, in three runs of the program. The
# windowed and full-screen runs read the start-up question's box first: its
# text and its Yes and No buttons.
# Windowed (No clicked with the mouse): the 640x400 window, centred; the title
# screen (the logo as its picture, five white texts centred, black elsewhere);
# Return held starts a round: the score and the time at the top corners, the
# water band in its colour under the sky's clear colour, with dim stars, the
# ship at x 40; Space held lifts the ship to the top, Left Control held shoots
# the rocks ahead of it; with the focus away "GAME PAUSED" stands alone on a
# plain screen, and with the focus back play goes on; Escape ends the program
# with 0. A second run (started with --windowed: no question), whose round a
# quick click starts, is closed by the window manager's close request during
# play, with 0. Full screen (Yes
# taken with Return): the same title scaled 2:1 into the 1280x1024 desktop
# between black bars, play shown there too, Escape ends it with 0. Before
# these, the command line's --help, --version and a bad option. Scaled
# (--windowed --scale 2): the window is 1280x800, centred, showing the same
# title at twice the size in whole 2x2 pixels; made 1500x800 by the desktop,
# the picture stays 1280x800 in the middle between black bars, play shows
# there, and Escape ends it with 0.
# Usage: game_check.sh PATH/rockhail PATH/e2e_request_close [SCREENSHOT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
request_close=$2
shots=${3:-}
source "$here/game_lib.sh"
windowed_run() {
    e2e_start_xvfb 1280x1024
    start_game windowed
    answer click 1
    local window
    window=$(windowed_window)
    view="window $window"
    wait_picture "$E2E_TIMEOUT" is_title title
    focus "$window"
    # Space held from the round's first frame: the ship, at rest at y 190,
    # rises straight to the top (y 0) and stays there while it shoots.
    xdotool keydown space
    start_play play
    local y0
    y0=$(cat "$work/play-started.ship")
    dive_limit=190
    ((y0 > 20 && y0 <= dive_limit)) || e2e_fail "the ship is at y $y0 at the start"
    wait_picture "$E2E_TIMEOUT" ship_climbs climbed
    shoot
    xdotool keyup space
    _e2e_not_running "$pid" && e2e_fail "the program ended while playing"

    local root
    root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    focus "$root"
    wait_picture "$E2E_TIMEOUT" is_paused paused
    focus "$window"
    wait_picture "$E2E_TIMEOUT" is_play resumed
    # Play goes on: the picture keeps changing.
    e2e_wait_for "$E2E_TIMEOUT" _capture_and_check is_play later || e2e_fail "no play after the pause"
    ! cmp -s "$work/resumed.rgb" "$work/later.rgb" || e2e_fail "the picture stands still after the pause"

    end_with_escape
    e2e_wait_gone "$title"
    echo "windowed: No clicked, window $title 640x400 centred, title screen, play with HUD, water and ship at y $y0 rising," \
        "thrust to the top, a rock in reach at $(cat "$work/target") shot, paused and resumed, Escape ended it with 0"
}

close_run() {
    e2e_start_xvfb 1280x1024
    start_game close --windowed
    local window
    window=$(windowed_window)
    [ -z "$(e2e_find_window "$question")" ] || e2e_fail "--windowed asked the start-up question"
    view="window $window"
    focus "$window"
    start_play_by_click close-play "$window"
    "$request_close" "$window" || e2e_fail "cannot send the close request"
    local code=0
    e2e_wait_exit "$pid" || code=$?
    [ "$code" -eq 0 ] || e2e_fail "the program ended with $code after the close request"
    e2e_wait_gone "$title"
    echo "closed: started with --windowed without the question, a quick click started the round, the close request in play ended it with 0"
}

# In IMAGE, the 1280x800 picture at GEOMETRY scaled with whole pixels (each
# 2x2 block one colour), and each BAR (a geometry; none when 0 wide) black.
scaled_with_bars() {
    local image=$1 geometry=$2 bar
    shift 2
    for bar in "$@"; do
        [ "${bar%%x*}" -gt 0 ] || continue
        [ "$(convert "$image" -crop "$bar" +repage -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}')" = "#000000" ] ||
            { echo "the bar $bar is not all black"; return 1; }
    done
    convert "$image" -crop "$geometry" +repage "$work/picture.png"
    convert "$work/picture.png" -sample 640x400 -sample 1280x800 "$work/blocks.png"
    local differ
    differ=$(compare -metric AE "$work/picture.png" "$work/blocks.png" null: 2>&1 || true)
    [ "$differ" = 0 ] || { echo "$differ pixels differ from their 2x2 block"; return 1; }
}

# The bars above and below black, the picture scaled with whole pixels.
is_letterboxed() {
    scaled_with_bars "$work/$1-desktop.png" "1280x800+0+$full_top" \
        "1280x$full_top+0+0" "1280x$full_top+0+$((full_top + 800))"
}

# The window's picture 1280x800 at x `scaled_left`, in whole 2x2 pixels,
# black bars beside it; the title seen in the plain window.
scaled_left=0
scaled_title() {
    is_title "$1" || return 1
    cmp -s "$work/$1.rgb" "$work/title.rgb" || { echo "not the title seen in the window"; return 1; }
    local window="$work/$1-window.png" width
    width=$(identify -format %w "$window")
    scaled_with_bars "$window" "1280x800+$scaled_left+0" "${scaled_left}x800+0+0" \
        "$((width - scaled_left - 1280))x800+$((scaled_left + 1280))+0"
}

width_is() {
    local geometry
    geometry=$(e2e_geometry "$1")
    read -r _ _ width _ <<<"$geometry"
    [ "$width" = "$2" ]
}

scaled_run() {
    # Room for the window to grow.
    e2e_start_xvfb 1920x1080
    start_game scaled --windowed --scale 2
    local window geometry
    window=$(e2e_wait_window "$title")
    e2e_wait_for "$E2E_TIMEOUT" e2e_is_viewable "$window" || e2e_fail "the scaled window is not shown"
    geometry=$(e2e_geometry "$window")
    [ "$geometry" = "320 140 1280 800" ] || e2e_fail "scaled window at/size $geometry, expected centred 1280x800"
    view="scaled $window 1280x800+0+0"
    wait_picture "$E2E_TIMEOUT" scaled_title scaled-title
    # The desktop makes it wider: the picture keeps its size and its aspect.
    xdotool windowsize "$window" 1500 800
    e2e_wait_for "$E2E_TIMEOUT" width_is "$window" 1500 || e2e_fail "the window was not resized"
    scaled_left=110
    view="scaled $window 1280x800+110+0"
    wait_picture "$E2E_TIMEOUT" scaled_title scaled-wide
    [ -z "$shots" ] || cp "$work/scaled-wide-window.png" "$shots/scaled-wide-window.png"
    focus "$window"
    start_play scaled-play
    end_with_escape
    e2e_wait_gone "$title"
    echo "scaled: --scale 2 opened 1280x800 centred with the title in 2x2 pixels; resized to 1500x800," \
        "the picture stayed 1280x800 between 110-pixel black bars; play shown, Escape ended it with 0"
}

full_title() {
    is_title "$1" || return 1
    cmp -s "$work/$1.rgb" "$work/title.rgb" || { echo "not the title seen in the window"; return 1; }
    is_letterboxed "$1"
}

full_run() {
    e2e_start_xvfb 1280x1024
    start_game full
    answer Return
    local window geometry
    window=$(e2e_wait_window Rockhail)
    e2e_wait_for "$E2E_TIMEOUT" e2e_is_viewable "$window" || e2e_fail "the full screen is not shown"
    geometry=$(e2e_geometry "$window")
    [ "$geometry" = "0 0 1280 1024" ] || e2e_fail "full screen at/size $geometry, expected the desktop"
    view=full
    # The same title as in the window, pixel for pixel.
    wait_picture "$E2E_TIMEOUT" full_title full-title
    [ -z "$shots" ] || cp "$work/full-title-desktop.png" "$shots/full-desktop.png"
    focus "$window"
    start_play full-play
    end_with_escape
    e2e_wait_gone Rockhail
    echo "full screen: the title scaled 2:1 at y $full_top between black bars, play shown, Escape ended it with 0"
}

# The command line, before anything is shown: --help and --version on
# stdout with 0, or 1 when stdout cannot take them; a bad option's usage on
# stderr with 2, the bad letter of a group named.
options_run() {
    local code
    "$program" --help >"$work/help" 2>"$work/help.err" || e2e_fail "--help ended with $?"
    grep -q "^Usage: rockhail" "$work/help" && grep -q "pad Start" "$work/help" && [ ! -s "$work/help.err" ] ||
        e2e_fail "--help printed: $(cat "$work/help" "$work/help.err")"
    "$program" --version >"$work/version" || e2e_fail "--version ended with $?"
    grep -Eq "^rockhail [0-9]+\.[0-9]+\.[0-9]+$" "$work/version" || e2e_fail "--version printed: $(cat "$work/version")"
    code=0
    "$program" --bogus >"$work/bad" 2>"$work/bad.err" || code=$?
    [ "$code" -eq 2 ] || e2e_fail "--bogus ended with $code"
    [ ! -s "$work/bad" ] && grep -q "^Usage: rockhail" "$work/bad.err" || e2e_fail "--bogus printed: $(cat "$work/bad" "$work/bad.err")"
    code=0
    "$program" --windowed -xh 2>"$work/group.err" >/dev/null || code=$?
    [ "$code" -eq 2 ] && grep -q ": unknown option '-x'$" "$work/group.err" ||
        e2e_fail "--windowed -xh ended with $code: $(head -1 "$work/group.err")"
    for word in --help --version; do
        code=0
        "$program" "$word" >/dev/full 2>"$work/full.err" || code=$?
        [ "$code" -eq 1 ] && grep -q "write error" "$work/full.err" ||
            e2e_fail "$word >/dev/full ended with $code: $(cat "$work/full.err")"
    done
    echo "options: --help and --version with 0 (1 when stdout is full), a bad option or letter named with the usage on stderr with 2"
}

options_run
windowed_run
close_run
scaled_run
full_run
