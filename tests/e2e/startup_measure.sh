#!/usr/bin/env bash
# Measures the real program's start-up under Xvfb (1280x1024): the time from
# its exec to its first picture (the start-up question's box), noted by the
# preloaded libe2e_present_clock.so of the same build; several runs, each
# ended once its picture is there, with the median. Not a check: run by
# hand, the numbers depend on the machine and what else it runs.
# Usage: startup_measure.sh PATH/rockhail [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
runs=${2:-9}
clock="$(dirname "$program")/../tests/e2e/libe2e_present_clock.so"
[ -f "$clock" ] || e2e_fail "no $clock to note the first picture"

e2e_require Xvfb xdpyinfo python3
e2e_start_xvfb 1280x1024

work=$(mktemp -d)
e2e_on_exit "rm -rf '$work'"

# The clock is read just before the exec, in the process that becomes the
# program, on the clock the preloaded library uses.
launch='import os, sys, time
print(time.monotonic_ns(), flush=True)
os.execv(sys.argv[1], sys.argv[1:])'

pictured() {
    [ -s "$work/presents" ]
}

for ((run = 1; run <= runs; run++)); do
    rm -f "$work/presents"
    LD_PRELOAD="$clock" RH_PRESENT_LOG="$work/presents" \
        python3 -c "$launch" "$program" >"$work/exec" 2>/dev/null &
    pid=$!
    e2e_wait_for "$E2E_TIMEOUT" pictured || e2e_fail "run $run showed nothing"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo $((($(head -1 "$work/presents") - $(head -1 "$work/exec")) / 1000))
done | sort -n | awk '
    { t[NR] = $1 }
    END { printf "first picture after exec: median %.1f ms (min %.1f, max %.1f, %d runs)\n",
        t[int((NR + 1) / 2)] / 1000, t[1] / 1000, t[NR] / 1000, NR }'
