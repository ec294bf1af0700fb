# game_lib.sh: what the game's end-to-end checks share: the pictures of the
# game's screens checked pixel by pixel, and the steps of a run of the
# program. Source it after lib.sh, with `program` (the executable to run) and
# `shots` (a directory to keep the pictures in, or empty) set.
#
#   wait_picture SECONDS CHECK NAME   poll until a picture of `view` passes CHECK
#   is_title, is_play, is_paused, ship_seen, ship_climbs, shots_ahead: CHECKs
#   ship_y NAME                       the ship's top in picture NAME
#   start_game RUN [ARGUMENT...]      start the program; pid in `pid`
#   answer KEY | click INDEX          read the start-up question and answer it
#   windowed_window                   the game's window, checked centred
#   start_play NAME, shoot, end_with_escape, focus ID
#   start_play_by_click NAME WINDOW   a round started with quick clicks
assets="$here/../../assets"

e2e_require Xvfb xdpyinfo xwininfo xdotool import convert identify compare od

work=$(mktemp -d)
E2E_KEEP=${E2E_KEEP:-}
[ -n "$E2E_KEEP" ] || e2e_on_exit "rm -rf '$work'"

title="Rockhail By Varek / Lumora"
question="Fullscreen / Windowed"
# On the 1280x1024 desktop the full screen shows the picture twice as large,
# at this height, with bars above and below.
full_top=112

# --- Pictures -------------------------------------------------------------
# Every check reads a 640x400 picture of the game's screen as "red green blue"
# lines, one pixel a line, row after row.

rgb_lines() {
    convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3
}

# How the screen is seen: "window ID", "full" for the desktop's middle part
# scaled back to 640x400, or "scaled ID AREA" for the part AREA
# (WIDTHxHEIGHT+X+Y) of a window that shows the picture scaled.
view=

capture() {
    local name=$1 png="$work/$1.png"
    if [ "$view" = full ]; then
        import -window root "$work/$name-desktop.png" || return 1
        convert "$work/$name-desktop.png" -crop "1280x800+0+$full_top" +repage -sample 640x400 "$png" ||
            return 1
    elif [ "${view%% *}" = scaled ]; then
        local id area
        read -r _ id area <<<"$view"
        import -window "$id" "$work/$name-window.png" || return 1
        convert "$work/$name-window.png" -crop "$area" +repage -sample 640x400 "$png" || return 1
    else
        import -window "${view#window }" "$png" || return 1
    fi
    rgb_lines "$png" >"$work/$name.rgb"
}

# Polls until a fresh picture passes CHECK; the picture stays as NAME.png. The
# last complaint of the check is kept for the failure message.
_capture_and_check() {
    local check=$1 name=$2
    capture "$name" >"$work/why" 2>&1 || return 1
    "$check" "$name" >"$work/why" 2>&1
}

wait_picture() {
    local seconds=$1 check=$2 name=$3
    e2e_wait_for "$seconds" _capture_and_check "$check" "$name" ||
        e2e_fail "$check: $(cat "$work/why")"
    [ -z "$shots" ] || cp "$work/$name.png" "$shots/$name.png"
}

# The sprites' pictures, to be found on the screen: their solid (non-black)
# pixels as "x y red green blue".
solid_pixels() {
    local file=$1 width
    width=$(identify -format %w "$file")
    rgb_lines "$file" | awk -v w="$width" '
        $1 + $2 + $3 > 0 { i = NR - 1; print i % w, int(i / w), $1, $2, $3 }'
}
solid_pixels "$assets/23_logo.png" >"$work/logo.solid"
solid_pixels "$assets/04_ship.png" >"$work/ship.solid"
# The rock's frames that the animation shows (sprites 2 to 10).
for f in "$assets"/{05..13}_rock*.bmp; do
    solid_pixels "$f" >"$work/rock-$(basename "$f" .bmp).solid"
done
read -r logo_width logo_height < <(identify -format "%w %h\n" "$assets/23_logo.png")
# Colours found only in the explosions, in no other picture of the game.
explosion_colours=$(
    for f in "$assets"/1[5-8]_explosion0*.bmp; do rgb_lines "$f"; done | awk '{ print $1, $2, $3 }' |
        sort -u >"$work/explosion.colours"
    for f in "$assets"/*.png "$assets"/*.bmp; do
        case $f in */1[5-8]_explosion0*) continue ;; esac
        rgb_lines "$f"
    done | awk '{ print $1, $2, $3 }' | sort -u >"$work/other.colours"
    comm -23 "$work/explosion.colours" "$work/other.colours" | tr ' \n' ',;'
)

# The title: the logo at ((640 - its width) / 2, 20) pixel for pixel, and the
# five texts in white, each centred and its ink on exactly the rows that the
# font gives it (ascenders start on a line's third row, capitals on its
# fourth, descenders end on its last); every other pixel black.
is_title() {
    awk -v lw="$logo_width" -v lh="$logo_height" -v lx=$(((640 - logo_width) / 2)) '
        function fail(why) { print why; bad = 1; exit 1 }
        FNR == NR { logo[$1 "," $2] = $3 " " $4 " " $5; next }
        {
            i = FNR - 1; x = i % 640; y = int(i / 640); c = $1 " " $2 " " $3
            if (x >= lx && x < lx + lw && y >= 20 && y < 20 + lh) {
                key = (x - lx) "," (y - 20)
                want = key in logo ? logo[key] : "0 0 0"
                if (c != want) fail("logo pixel " x "," y " is " c ", not " want)
                next
            }
            if (c == "0 0 0") next
            if (c != "255 255 255") fail("pixel " x "," y " is " c ", neither black nor white")
            row = ""
            for (t = 1; t <= 5; t++) if (y >= top[t] && y < top[t] + 16) row = t
            if (row == "") fail("white pixel " x "," y " outside the text rows")
            if (!(row in left) || x < left[row]) left[row] = x
            if (x > right[row]) right[row] = x
            if (!(row in first)) first[row] = y
            last[row] = y
        }
        BEGIN {
            split("60 80 105 175 260", top, " ")
            split("62-75 82-95 107-120 177-190 263-272", ink, " ")
        }
        END {
            if (bad) exit 1
            for (t = 1; t <= 5; t++) {
                if (!(t in left)) fail("no text at y " top[t])
                # Centred: as much room to the left as to the right, give or
                # take the glyphs own margins.
                d = left[t] + right[t] - 639
                if (d < -3 || d > 3) fail("text at y " top[t] " spans " left[t] ".." right[t] ", not centred")
                if (first[t] "-" last[t] != ink[t]) fail("text at y " top[t] " is inked on rows " first[t] "-" last[t] ", not " ink[t])
            }
        }' "$work/logo.solid" "$work/$1.rgb"
}

# The top of the ship where its picture stands whole at x 40 (rocks and
# explosions are drawn over it), or nothing.
ship_y() {
    awk '
        FNR == NR { sx[++n] = $1 + 40; sy[n] = $2; sc[n] = $3 " " $4 " " $5; next }
        { i = FNR - 1; x = i % 640; if (x >= 40 && x < 70) at[x "," int(i / 640)] = $1 " " $2 " " $3 }
        END {
            for (y = 0; y < 400; y++) {
                for (k = 1; k <= n; k++) if (at[sx[k] "," y + sy[k]] != sc[k]) break
                if (k > n) { print y; exit }
            }
        }' "$work/ship.solid" "$work/$1.rgb"
}

# Play: grey HUD text from the left edge and to the right edge in the top
# rows; the sky mostly the clear colour, a grey (f, f, f); the water band
# mostly (g + 20, g + 20, g + 70) with g the clear's grey divided by 1.2
# (the flash fades each frame), with stars of grey 100 or less; the ship.
is_play() {
    awk '
        function fail(why) { print why; bad = 1; exit 1 }
        function main(counts, what,    c, best) {
            for (c in counts) if (best == "" || counts[c] > counts[best]) best = c
            share[what] = counts[best]
            return best
        }
        {
            i = NR - 1; x = i % 640; y = int(i / 640); c = $1 " " $2 " " $3
            if (y < 16) {
                if (c == "200 200 200") {
                    if (x < 320) hudLeft++; else hudRight++
                    if (lmin == "" || x < lmin) lmin = x
                    if (x > rmax) rmax = x
                }
            } else if (y >= 20 && y < 340) {
                sky[c]++
            } else if (y >= 350) {
                water[c]++
                if (y > 350 && $1 == $2 && $2 == $3 && $1 > 0) { stars++; if ($1 > 100) bright++ }
            }
        }
        END {
            if (bad) exit 1
            if (hudLeft < 30 || hudRight < 30) fail("no HUD text: " hudLeft + 0 " and " hudRight + 0 " grey pixels")
            if (lmin > 1 || rmax < 637) fail("HUD text from x " lmin " to " rmax ", not edge to edge")
            split(main(sky, "sky"), s, " ")
            if (s[1] != s[2] || s[2] != s[3]) fail("the sky is mostly " s[1] "," s[2] "," s[3] ", not a grey")
            if (share["sky"] < 0.8 * 320 * 640) fail("the sky is only " share["sky"] " pixels of its grey")
            split(main(water, "water"), w, " ")
            g = w[1] - 20
            if (w[2] != w[1] || w[3] != w[1] + 50 || g < 0 || g - s[1] / 1.2 > 0.5 || s[1] / 1.2 - g > 0.5)
                fail("the water is mostly " w[1] "," w[2] "," w[3] " under a sky of " s[1])
            if (share["water"] < 0.8 * 50 * 640) fail("the water is only " share["water"] " pixels of its colour")
            if (stars < 20) fail("only " stars + 0 " stars in the water")
            if (bright) fail(bright " stars in the water brighter than 100")
        }' "$work/$1.rgb" || return 1
    ship_seen "$1"
}

# The ship stands whole at x 40; its top is kept in NAME.ship.
ship_seen() {
    local y
    y=$(ship_y "$1")
    [ -n "$y" ] || { echo "no ship at x 40"; return 1; }
    echo "$y" >"$work/$1.ship"
}

# Space held: the ship rises to the top (y 0) and never sinks below
# dive_limit on the way.
ship_climbs() {
    local y
    y=$(ship_y "$1")
    if [ -n "$y" ] && ((y > dive_limit)); then
        echo "the ship went down to y $y with Space held" >"$work/dived"
    fi
    if [ -e "$work/dived" ]; then
        cat "$work/dived"
        return 1
    fi
    [ "$y" = 0 ] || { echo "the ship is at y ${y:-(hidden)}, not 0"; return 1; }
}

# Explosions ahead of the ship in the top rows, where only shots make them
# (a rock that crashes into the ship explodes at x below 110).
shots_ahead() {
    awk -v colours="$explosion_colours" '
        BEGIN { n = split(colours, list, ";"); for (k = 1; k <= n; k++) { gsub(",", " ", list[k]); fire[list[k]] = 1 } }
        { i = NR - 1; x = i % 640; y = int(i / 640); if (y < 60 && x >= 110 && ($1 " " $2 " " $3) in fire) found++ }
        END { if (found < 20) { print "only " found + 0 " explosion pixels ahead of the ship"; exit 1 } }' \
        "$work/$1.rgb"
}

# A rock in sight whose top edge lies within the rows of the ship at the top
# (1 to 20): the nearest such rock is what a shot hits. Prints "x y".
rock_in_reach() {
    awk '
        FILENAME != screen { t = FILENAME; rx[t, ++n[t]] = $1; ry[t, n[t]] = $2; rc[t, n[t]] = $3 " " $4 " " $5; next }
        { i = FNR - 1; x = i % 640; y = int(i / 640); if (y < 45 && x >= 250) at[x "," y] = $1 " " $2 " " $3 }
        END {
            for (y = 1; y <= 20; y++)
                for (x = 250; x <= 600; x++)
                    for (t in n) {
                        for (k = 1; k <= n[t]; k++) if (at[x + rx[t, k] "," y + ry[t, k]] != rc[t, k]) break
                        if (k > n[t]) { print x, y; exit }
                    }
        }' screen="$work/$1.rgb" "$work"/rock*.solid "$work/$1.rgb"
}

# Left Control fires every frame, but a rock still out of sight is shot down
# unseen: wait for a rock in reach and in sight with no explosion ahead yet,
# then hold the key until its explosion shows.
shoot() {
    local deadline=$((SECONDS + 2 * E2E_TIMEOUT)) rock
    while ((SECONDS < deadline)); do
        capture aim || continue
        rock=$(rock_in_reach aim)
        [ -n "$rock" ] || continue
        ! shots_ahead aim >/dev/null || continue
        xdotool keydown Control_L
        if e2e_wait_for 2 _capture_and_check shots_ahead shooting; then
            xdotool keyup Control_L
            [ -z "$shots" ] || cp "$work/aim.png" "$work/shooting.png" "$shots/"
            echo "$rock" >"$work/target"
            return 0
        fi
        xdotool keyup Control_L
    done
    e2e_fail "no shot seen: $(cat "$work/why")"
}

# Paused: one grey everywhere but white text centred in rows 200 to 215, on
# its black box; the capitals inked on rows 203 to 212.
is_paused() {
    awk '
        function fail(why) { print why; bad = 1; exit 1 }
        {
            i = NR - 1; x = i % 640; y = int(i / 640); c = $1 " " $2 " " $3
            if (i == 0) { ground = c; if ($1 != $2 || $2 != $3) fail("the screen is " c ", not a grey") }
            if (c == ground) next
            if (y < 200 || y >= 216) fail("pixel " x "," y " is " c " on a screen of " ground)
            if (c == "255 255 255") {
                if (left == "" || x < left) left = x
                if (x > right) right = x
                if (top == "") top = y
                bottom = y
            } else if (c != "0 0 0") fail("pixel " x "," y " of the text is " c)
        }
        END {
            if (bad) exit 1
            if (left == "") fail("no text")
            if (right - left < 60) fail("the text is " right - left + 1 " pixels wide")
            d = left + right - 639
            if (d < -3 || d > 3) fail("the text spans " left ".." right ", not centred")
            if (top != 203 || bottom != 212) fail("the text is inked on rows " top "-" bottom ", not 203-212")
        }' "$work/$1.rgb"
}

# --- Runs -----------------------------------------------------------------

start_game() {
    local run=$1
    shift
    out="$work/$run.log"
    "$program" "$@" >"$out" 2>&1 &
    pid=$!
    e2e_on_exit "kill $pid 2>/dev/null"
    e2e_on_failure "sed 's/^/  $run run: /' '$out' >&2"
}

# The start-up question, read from its box (its text, Yes and No, the focus on
# Yes), answered with a key or with a click on a button ("click INDEX").
answer() {
    local box focus
    box=$(e2e_wait_window "$question")
    focus=$(e2e_check_box "$box" "$work" "Do you want to switch to full screen mode?" Yes No)
    [ "$focus" = 0 ] || e2e_fail "the question's focus is on button $focus, not on Yes"
    [ -z "$shots" ] || cp "$work/box.png" "$shots/question.png"
    if [ "$1" = click ]; then
        e2e_click_box "$box" "$work" "$2"
    else
        e2e_key "$box" "$1"
    fi
    e2e_wait_gone "$question"
}

focus() {
    timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$1" || e2e_fail "cannot focus window $1"
}

# The program reads the keyboard once a frame: Return is held until the ship
# shows, then the whole play screen must.
start_play() {
    xdotool keydown Return
    wait_picture "$E2E_TIMEOUT" ship_seen "$1-started"
    xdotool keyup Return
    wait_picture "$E2E_TIMEOUT" is_play "$1"
}

# A click as a touchpad's tap gives it, press and release at once, over the
# middle of the window: it starts the round. The clicks come a second apart,
# three at most, as a player would try again.
start_play_by_click() {
    local name=$1 window=$2 click
    xdotool mousemove --window "$window" 320 200
    for click in 1 2 3; do
        xdotool click 1
        e2e_wait_for 1 _capture_and_check ship_seen "$name-started" && break
        ((click < 3)) || e2e_fail "three quick clicks on the title started no round"
    done
    wait_picture "$E2E_TIMEOUT" is_play "$name"
}

end_with_escape() {
    xdotool keydown Escape
    local code=0
    e2e_wait_exit "$pid" || code=$?
    xdotool keyup Escape
    [ "$code" -eq 0 ] || e2e_fail "the program ended with $code"
}

windowed_window() {
    local window geometry
    window=$(e2e_wait_window "$title")
    e2e_wait_for "$E2E_TIMEOUT" e2e_is_viewable "$window" || e2e_fail "the window is not shown"
    geometry=$(e2e_geometry "$window")
    # Xvfb has no window manager, so no frame: the outer rectangle is the inside.
    [ "$geometry" = "320 312 640 400" ] || e2e_fail "window at/size $geometry, expected centred 640x400"
    echo "$window"
}

