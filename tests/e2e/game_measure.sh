#!/usr/bin/env bash
# Measures the real game windowed in play under Xvfb (1280x1024), with no key
# held: the processor time of the program over a stretch of play (user +
# system, as a share of one core), its peak resident memory, and the frames
# it showed a second, counted from the starfield's scroll (0.4 pixels a frame)
# in pictures taken a few seconds apart, and the spread of the intervals
# between the pictures it handed to SDL (noted by the preloaded
# libe2e_present_clock.so of the same build, where it is found), both over
# that stretch and over one as long with no pictures taken. Not a check:
# run by hand, the numbers depend on the machine and what else it runs.
# Usage: game_measure.sh PATH/rockhail [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
seconds=${2:-30}

e2e_require Xvfb xdpyinfo xwininfo xdotool import convert od
e2e_start_xvfb 1280x1024

work=$(mktemp -d)
e2e_on_exit "rm -rf '$work'"
out="$work/out.log"
presents="$work/presents"
clock="$(dirname "$program")/../tests/e2e/libe2e_present_clock.so"
if [ -f "$clock" ]; then
    LD_PRELOAD="$clock" RH_PRESENT_LOG="$presents" RH_ANSWER_MESSAGE_BOX=7 \
        "$program" >"$out" 2>&1 &
else
    echo "no $clock: the intervals are not measured" >&2
    "$program" >"$out" 2>&1 &
fi
pid=$!
e2e_on_exit "kill $pid 2>/dev/null"

# The question is answered No: by Escape in a box of the program's own, or,
# where SDL's box cannot be shown, by the preloaded library (7, No).
title="Rockhail By Varek / Lumora"
question="Fullscreen / Windowed"
asked() {
    [ -n "$(e2e_find_window "$question")" ] || [ -n "$(e2e_find_window "$title")" ]
}
e2e_wait_for "$E2E_TIMEOUT" asked || e2e_fail "neither the question nor the game appeared"
box=$(e2e_find_window "$question")
[ -z "$box" ] || e2e_key "$box" Escape
window=$(e2e_wait_window "$title")
timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$window"
# Held until the water band shows: the round has started.
xdotool keydown Return
e2e_wait_pixel "$window" 320 380 "#141446"
xdotool keyup Return

# utime and stime, fields 14 and 15 of /proc/PID/stat, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$pid/stat")
    stat=${stat##*) } # the fields after the command name
    awk '{ print $12 + $13 }' <<<"$stat"
}

# One star a row, at the same place in every row's period of 640: a picture's
# stars as "row x grey", for the rows with exactly one grey pixel.
stars() {
    import -window "$window" png:- | convert png:- -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '
        { i = NR - 1; x = i % 640; y = int(i / 640) }
        y >= 16 && $1 == $2 && $2 == $3 && $1 > 0 { n[y]++; at[y] = x; grey[y] = $1 }
        END { for (y in n) if (n[y] == 1) print y, at[y], grey[y] }'
}

# A picture's stars and the time it was taken (the middle of the taking).
snapshot() {
    local before after
    before=$(date +%s%N)
    stars >"$work/stars.$1"
    after=$(date +%s%N)
    echo $(((before + after) / 2)) >"$work/time.$1"
}

# The starfield's shift to the left between two pictures, in pixels: the
# most common shift of the rows whose star kept its grey.
shift_between() {
    awk 'FNR == NR { x[$1] = $2; g[$1] = $3; next }
        ($1 in x) && g[$1] == $3 { s = (x[$1] - $2 + 640) % 640; count[s]++ }
        END { for (s in count) if (best == "" || count[s] > count[best]) best = s; print best }' \
        "$work/stars.$1" "$work/stars.$2"
}

lines() {
    if [ -f "$presents" ]; then wc -l <"$presents"; else echo 0; fi
}

hz=$(getconf CLK_TCK)
first_present=$(lines)
before=$(cpu_ticks)
start=$(date +%s%N)
# Pictures every 4 s: the starfield moves about 100 pixels in between, well
# under the 320 that would make the direction unclear.
pictures=$(((seconds + 3) / 4))
snapshot 0
for ((k = 1; k <= pictures; k++)); do
    sleep 4 # the stretch measured, not a wait for something
    snapshot "$k"
done
after=$(cpu_ticks)
last_present=$(lines)
elapsed_ns=$(($(date +%s%N) - start))
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
now_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")

# The intervals again over a stretch of the same length in which this script
# takes no pictures: taking one keeps the X server busy for a while, and the
# program's hand-over of a frame waits for the server.
quiet_first=$(lines)
sleep "$seconds" # the stretch measured, not a wait for something
quiet_last=$(lines)

pixels=0
for ((k = 1; k <= pictures; k++)); do
    pixels=$((pixels + $(shift_between $((k - 1)) "$k")))
done
span_ns=$(($(cat "$work/time.$pictures") - $(cat "$work/time.0")))

timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$window"
xdotool keydown Escape
e2e_wait_exit "$pid"
xdotool keyup Escape

awk -v ticks=$((after - before)) -v hz="$hz" -v ns="$elapsed_ns" -v pixels="$pixels" -v span="$span_ns" \
    -v peak="$peak_kb" -v now="$now_kb" 'BEGIN {
    frames = pixels / 0.4; fps = frames / (span / 1e9)
    printf "processor: %.1f%% of one core over %.1f s\n", 100 * ticks / hz / (ns / 1e9), ns / 1e9
    printf "frames: about %.1f a second (%d pixels of scroll in %.1f s)\n", fps, pixels, span / 1e9
    printf "processor per frame: %.2f ms\n", 1000 * ticks / hz / (ns / 1e9) / fps
    printf "memory: peak resident %.1f MiB (now %.1f MiB)\n", peak / 1024, now / 1024 }'
# The statistics of the intervals between the presents noted on lines
# FIRST+1 to LAST of the log, under a heading.
interval_statistics() {
    local heading=$1 first=$2 last=$3
    ((last - first > 2)) || return 0
    sed -n "$((first + 1)),${last}p" "$presents" |
        awk 'NR > 1 { print $1 - last } { last = $1 }' | sort -n | awk -v heading="$heading" '
        { d[NR] = $1 / 1000; sum += $1 / 1000; squares += ($1 / 1000) ^ 2 }
        END {
            n = NR; mean = sum / n; sd = sqrt(squares / n - mean * mean)
            for (i = 1; i <= n; i++) if (d[i] > 1.5 * mean) over++
            printf "intervals %s: %d, mean %.0f us (%.2f a second), standard deviation %.0f us\n",
                heading, n, mean, 1e6 / mean, sd
            printf "intervals %s: min %d, median %d, 99%% %d, max %d us; max/mean %.2f; %d above 1.5x the mean\n",
                heading, d[1], d[int(n / 2) + 1], d[int(n * 0.99)], d[n], d[n] / mean, over
        }'
}
interval_statistics "while pictures are taken" "$first_present" "$last_present"
interval_statistics "with nothing else running" "$quiet_first" "$quiet_last"
