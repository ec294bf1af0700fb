#!/usr/bin/env bash
# Drawing on a real display: the sample screen of e2e_drawing_check in a
# 640x400 window. Boxes filled in their own and in the front colour, a hollow
# box, an inverted box across three colours, lines whose end point stays
# undrawn, points, the water band with its line; opaque texts hold exactly
# their colour and their background, a transparent text its colour over the
# panel under it and never its background. Escape ends the program.
# Usage: drawing_check.sh PATH/e2e_drawing_check [SCREENSHOT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
shots=${2:-}

e2e_require Xvfb xdpyinfo xwininfo xdotool import convert
e2e_start_xvfb 1280x1024

work=$(mktemp -d)
e2e_on_exit "rm -rf '$work'"

title="Rockhail Drawing Check"
out="$work/run.log"
"$program" >"$out" 2>&1 &
pid=$!
e2e_on_exit "kill $pid 2>/dev/null"
e2e_on_failure "sed 's/^/  run: /' '$out' >&2"

window=$(e2e_wait_window "$title")
e2e_wait_output "$out" "^presenting\$"

# Shapes, at places that the program draws.
e2e_wait_pixel "$window" 30 110 "#FF0000"   # filled in its own colour
e2e_wait_pixel "$window" 160 130 "#0000FF"  # filled in the front colour
e2e_wait_pixel "$window" 220 130 "#00FF00"  # hollow: its edge
e2e_wait_pixel "$window" 260 130 "#000000"  # and its inside
e2e_wait_pixel "$window" 80 150 "#00FFFF"   # red inverted
e2e_wait_pixel "$window" 110 170 "#FFFFFF"  # black inverted
e2e_wait_pixel "$window" 130 150 "#FFFF00"  # blue inverted
e2e_wait_pixel "$window" 419 210 "#FFFFFF"  # the line's last pixel
e2e_wait_pixel "$window" 420 210 "#000000"  # its end point is not drawn
e2e_wait_pixel "$window" 579 240 "#FFFFFF"  # lines from the centre
e2e_wait_pixel "$window" 520 181 "#FFFFFF"
e2e_wait_pixel "$window" 20 230 "#00FF00"   # a row of points
e2e_wait_pixel "$window" 21 230 "#000000"
e2e_wait_pixel "$window" 29 259 "#FFFF00"   # a square of points
e2e_wait_pixel "$window" 320 380 "#141446"  # the water band
e2e_wait_pixel "$window" 320 350 "#323264"  # and its line

# The colours inside a text's cell (its first 12 rows), sorted.
cell_colours() {
    local x y w
    read -r x y w < <(awk -v name="$1" '$1 == "text" && $2 == name { print $3, $4, $5; exit }' "$out")
    [ -n "${w:-}" ] && ((w > 0)) || e2e_fail "no width for the text $1"
    import -window "$window" -crop "${w}x12+$x+$y" png:- | convert png:- -format %c histogram:info:- |
        grep -o '#[0-9A-F]\{6\}' | sort -u | tr '\n' ' '
}

check_text() {
    local name=$1 expected=$2 colours
    colours=$(cell_colours "$name")
    [ "$colours" = "$expected" ] || e2e_fail "text $name holds colours '$colours', not '$expected'"
}
check_text title "#000000 #FFFFFF "
check_text red "#000000 #FF0000 "
check_text green "#0000FF #00FF00 "
check_text yellow "#FFFF00 #FFFFFF "
check_text clear "#808080 #FFFFFF "
check_text warning "#000000 #2C1514 "

[ -n "$shots" ] && e2e_screenshot "$window" "$shots/drawing.png"

timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$window" || e2e_fail "cannot focus the window"
xdotool keydown Escape
e2e_wait_output "$out" "^done\$"
xdotool keyup Escape
code=0
e2e_wait_exit "$pid" || code=$?
[ "$code" -eq 0 ] || e2e_fail "the program ended with $code"
echo "drawing: boxes, inverted box, lines, points, water band and texts in their colours"
