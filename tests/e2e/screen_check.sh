#!/usr/bin/env bash
# The screen on a real display. Windowed: the 640x400 screen fills the inside
# of the game's window, left half and right half in their colours, and the
# colours change with the next phase; presents are at least one pacing period
# apart; keys and mouse motion reach the program while its window has the
# focus; Escape ends it. Full screen, on a desktop taller and on one wider
# than 16:10: the picture fills the desktop as far as its aspect allows,
# centred, with black bars beside it and no blending; keys and relative mouse
# motion reach it. Both: losing the focus pauses the program, and when the
# focus is back it reads the mouse again.
# Usage: screen_check.sh PATH/e2e_screen_check [SCREENSHOT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
shots=${2:-}

e2e_require Xvfb xdpyinfo xwininfo xdotool import convert

work=$(mktemp -d)
E2E_KEEP=${E2E_KEEP:-}
[ -n "$E2E_KEEP" ] || e2e_on_exit "rm -rf '$work'"

title="Rockhail Screen Check"
red="#FF0000" blue="#0000FF" green="#00FF00" yellow="#FFFF00" black="#000000"
# The pacing period at 60 frames a second: 1/61 s, in microseconds.
period_us=16393

start_program() {
    local mode=$1 out=$2
    RH_SCREEN_CHECK_LOG="$work/$mode.presents" "$program" "$mode" >"$out" 2>&1 &
    program_pid=$!
    e2e_on_exit "kill $program_pid 2>/dev/null"
    e2e_on_failure "sed 's/^/  $mode run: /' '$out' >&2"
}

focus() {
    timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$1" || e2e_fail "cannot focus window $1"
}

# Holds a key down until the program has seen it, then lets it go.
check_key() {
    local out=$1 key=$2 code=$3
    xdotool keydown "$key"
    e2e_wait_output "$out" "^key $code down\$"
    xdotool keyup "$key"
    e2e_wait_output "$out" "^key $code up\$"
}

_moved_since() {
    xdotool mousemove_relative -- 5 5
    tail -n +"$2" "$1" | grep -q "^mouse "
}

# The desktop takes the focus and gives it back: the program pauses and goes
# on, and takes the mouse again (it may miss the first moves while it does).
check_focus_loss() {
    local out=$1 window=$2 root
    root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    focus "$root"
    e2e_wait_output "$out" "^focus 0\$"
    focus "$window"
    e2e_wait_output "$out" "^focus 1\$"
    local line
    line=$(grep -n "^focus 1\$" "$out" | tail -1 | cut -d: -f1)
    e2e_wait_for "$E2E_TIMEOUT" _moved_since "$out" "$line" ||
        e2e_fail "the mouse is not read after the focus came back"
}

# Held as a person holds it: the program reads the keyboard once a frame.
end_with_escape() {
    local out=$1
    xdotool keydown Escape
    e2e_wait_output "$out" "^done\$"
    xdotool keyup Escape
    local code=0
    e2e_wait_exit "$program_pid" || code=$?
    [ "$code" -eq 0 ] || e2e_fail "the program ended with $code"
    e2e_wait_gone "$title"
}

windowed_run() {
    e2e_start_xvfb 1280x1024
    local out="$work/windowed.log"
    start_program windowed "$out"
    local window
    window=$(e2e_wait_window "$title")
    e2e_wait_output "$out" "^presenting\$"
    local geometry
    geometry=$(e2e_geometry "$window")
    [ "$geometry" = "320 312 640 400" ] || e2e_fail "window at/size $geometry, expected centred 640x400"

    # Both halves, to the last pixel of the inside, then the next phase.
    e2e_wait_pixel "$window" 0 0 "$red"
    e2e_wait_pixel "$window" 319 399 "$red"
    e2e_wait_pixel "$window" 320 0 "$blue"
    e2e_wait_pixel "$window" 639 399 "$blue"
    [ -n "$shots" ] && e2e_screenshot "$window" "$shots/windowed.png"
    e2e_wait_pixel "$window" 0 0 "$green"
    e2e_wait_pixel "$window" 639 399 "$yellow"

    focus "$window"
    e2e_wait_output "$out" "^focus 1\$"
    check_key "$out" space 57
    # An extended key: its code has bit 7 set.
    check_key "$out" Control_R 157
    xdotool mousemove_relative -- 40 25
    e2e_wait_output "$out" "^mouse 40 25\$"
    check_focus_loss "$out" "$window"
    end_with_escape "$out"

    # Paced: on average no faster than one period apart (a single interval
    # also holds the copy's own time, which varies), and mostly about one.
    local presents="$work/windowed.presents" intervals="$work/windowed.intervals"
    awk 'NR > 1 { print $1 - last } { last = $1 }' "$presents" | sort -n >"$intervals"
    local count mean median
    count=$(wc -l <"$intervals")
    ((count >= 60)) || e2e_fail "only $count presents"
    mean=$((($(tail -1 "$presents") - $(head -1 "$presents")) / count))
    median=$(sed -n "$(((count + 1) / 2))p" "$intervals")
    ((mean >= period_us - 100)) || e2e_fail "presents a mean $mean us apart, less than the period"
    ((median <= 2 * period_us)) || e2e_fail "presents a median $median us apart"
    echo "windowed: colours in both halves, next phase shown, keys and mouse read, focus lost and back, presents paced"
}

# The picture scaled by min(width / 640, height / 400), centred.
full_run() {
    local size=$1
    e2e_start_xvfb "$size"
    local out="$work/full.log"
    start_program full "$out"
    local window
    window=$(e2e_wait_window "$title")
    e2e_wait_output "$out" "^presenting\$"

    local width=${size%x*} height=${size#*x}
    local pw ph x0 y0
    read -r pw ph x0 y0 < <(awk -v w="$width" -v h="$height" 'BEGIN {
        s = w / 640 < h / 400 ? w / 640 : h / 400
        pw = int(640 * s); ph = int(400 * s)
        print pw, ph, int((w - pw) / 2), int((h - ph) / 2) }')
    local middle_x=$((x0 + pw / 2)) middle_y=$((y0 + ph / 2))
    # Inside the picture, two pixels in from its edges (rounding of the scale).
    e2e_wait_pixel root $((x0 + 2)) $((y0 + 2)) "$red"
    e2e_wait_pixel root $((middle_x - 3)) $((y0 + ph - 3)) "$red"
    e2e_wait_pixel root $((middle_x + 3)) $((y0 + 2)) "$blue"
    e2e_wait_pixel root $((x0 + pw - 3)) $((y0 + ph - 3)) "$blue"
    # The bars: above and below, or left and right.
    if ((y0 > 2)); then
        e2e_wait_pixel root "$middle_x" $((y0 - 3)) "$black"
        e2e_wait_pixel root "$middle_x" $((y0 + ph + 2)) "$black"
    fi
    if ((x0 > 2)); then
        e2e_wait_pixel root $((x0 - 3)) "$middle_y" "$black"
        e2e_wait_pixel root $((x0 + pw + 2)) "$middle_y" "$black"
    fi
    # Scaled with nearest pixels: a row across the picture holds its two
    # colours and nothing blended between them.
    local colours
    colours=$(import -window root -crop "${pw}x1+$x0+$middle_y" png:- | convert png:- -format %k info:)
    [ "$colours" = 2 ] || e2e_fail "a row of the picture has $colours colours, not 2"
    [ -n "$shots" ] && e2e_screenshot root "$shots/full-$size.png"
    e2e_wait_pixel root $((x0 + 2)) $((y0 + 2)) "$green"

    focus "$window"
    check_key "$out" Return 28
    # The mouse is the full screen's alone: the device's own motion, without
    # the desktop's acceleration, so only its direction is known here.
    xdotool mousemove_relative -- 30 20
    e2e_wait_output "$out" "^mouse [1-9][0-9]* [1-9][0-9]*\$"
    check_focus_loss "$out" "$window"
    end_with_escape "$out"
    echo "full screen on $size: picture ${pw}x$ph at $x0,$y0 with black bars, keys and mouse read, focus lost and back"
}

windowed_run
full_run 1280x1024
full_run 1920x1080
