#!/usr/bin/env bash
# The game played with a game pad on a real display: SDL's virtual pad,
# plugged in while the title shows. Its Start starts a round; A held from
# the first frame lifts the ship to the top; let go, the ship falls; the right trigger pulled lifts
# it again; unplugged with the trigger held, the pad lets go and the ship
# falls; plugged in again, Back ends the program with 0.
# Usage: pad_check.sh PATH/e2e_pad_driver [SCREENSHOT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
shots=${2:-}
source "$here/game_lib.sh"

# The driver takes its commands from a pipe, each echoed once done.
sent=0
pad() {
    echo "$*" >&3
    sent=$((sent + 1))
    e2e_wait_for "$E2E_TIMEOUT" _pad_done "$sent" || e2e_fail "the pad did not do '$*': $(cat "$out")"
    ! grep -q "^failed" "$out" || e2e_fail "the pad failed: $(grep "^failed" "$out")"
}
_pad_done() {
    (($(grep -Ec "^(done|failed) " "$out") >= $1))
}

# The ship's top lower than 100.
ship_fallen() {
    local y
    y=$(ship_y "$1")
    [ -n "$y" ] && ((y > 100)) || { echo "the ship is at y ${y:-(hidden)}"; return 1; }
}

e2e_start_xvfb 1280x1024
mkfifo "$work/commands"
exec 3<>"$work/commands"
# Started by hand: a command started in the background reads nothing unless
# told where to read.
out="$work/pad.log"
"$program" <&3 >"$out" 2>&1 &
pid=$!
e2e_on_exit "kill $pid 2>/dev/null"
e2e_on_failure "sed 's/^/  pad run: /' '$out' >&2"
window=$(windowed_window)
view="window $window"
wait_picture "$E2E_TIMEOUT" is_title title
focus "$window"

# A held from the round's first frame: the ship, at rest at y 190, rises
# straight to the top.
pad plug
pad press a
pad press start
wait_picture "$E2E_TIMEOUT" ship_seen pad-started
pad release start
wait_picture "$E2E_TIMEOUT" is_play pad-play
y0=$(cat "$work/pad-started.ship")
dive_limit=190
((y0 <= dive_limit)) || e2e_fail "the ship is at y $y0 at the start"
wait_picture "$E2E_TIMEOUT" ship_climbs pad-climbed
pad release a
wait_picture "$E2E_TIMEOUT" ship_fallen pad-fell

rm -f "$work/dived"
dive_limit=400
pad trigger 32767
wait_picture "$E2E_TIMEOUT" ship_climbs pad-trigger
pad unplug
wait_picture "$E2E_TIMEOUT" ship_fallen pad-unplugged

pad plug
pad press back
code=0
e2e_wait_exit "$pid" || code=$?
[ "$code" -eq 0 ] || e2e_fail "the program ended with $code"
echo "pad: plugged in at the title, Start began a round, A lifted the ship from y $y0 to the top," \
    "the right trigger lifted it again, unplugging let go, plugged in again Back ended it with 0"
