#!/usr/bin/env bash
# Measures a screen presenting under Xvfb (windowed unless asked for the full
# screen): the processor time of the program over a stretch of presenting
# (user + system, as a share of one core) and the spread of the intervals
# between its presents. Not a check: run by hand, the numbers depend on the
# machine and what else it runs.
# Usage: screen_measure.sh PATH/e2e_screen_check [windowed|full] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
mode=${2:-windowed}
seconds=${3:-10}

e2e_require Xvfb xdpyinfo xwininfo xdotool
e2e_start_xvfb 1280x1024

work=$(mktemp -d)
e2e_on_exit "rm -rf '$work'"
out="$work/out.log"
RH_SCREEN_CHECK_LOG="$work/presents" "$program" "$mode" >"$out" 2>&1 &
pid=$!
e2e_on_exit "kill $pid 2>/dev/null"
window=$(e2e_wait_window "Rockhail Screen Check")
e2e_wait_output "$out" "^presenting\$"

# utime and stime, fields 14 and 15 of /proc/PID/stat, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$pid/stat")
    stat=${stat##*) }  # the fields after the command name
    awk '{ print $12 + $13 }' <<<"$stat"
}
hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
start=$(date +%s%N)
sleep "$seconds" # the stretch measured, not a wait for something
after=$(cpu_ticks)
elapsed_ns=$(($(date +%s%N) - start))

timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$window"
xdotool keydown Escape
e2e_wait_output "$out" "^done\$"
xdotool keyup Escape
e2e_wait_exit "$pid"

awk -v ticks=$((after - before)) -v hz="$hz" -v ns="$elapsed_ns" 'BEGIN {
    printf "processor: %.1f%% of one core over %.1f s\n", 100 * ticks / hz / (ns / 1e9), ns / 1e9 }'
awk 'NR > 1 { print $1 - last } { last = $1 }' "$work/presents" | sort -n | awk '
    { d[NR] = $1; sum += $1; squares += $1 * $1 }
    END {
        n = NR; mean = sum / n
        printf "presents: %d intervals, mean %.0f us (%.2f a second), standard deviation %.0f us\n",
            n, mean, 1e6 / mean, sqrt(squares / n - mean * mean)
        printf "intervals: min %d, 1%% %d, 5%% %d, median %d, 95%% %d, 99%% %d, max %d us\n",
            d[1], d[int(n * 0.01) + 1], d[int(n * 0.05) + 1], d[int(n / 2) + 1],
            d[int(n * 0.95)], d[int(n * 0.99)], d[n]
    }'
