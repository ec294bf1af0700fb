#!/usr/bin/env bash
# Runs present_bench under a private Xvfb (1280x1024, 24-bit), as the game's
# measurements are: the runtime's present against bare SDL2 and Xlib loops.
# Usage: bench/present_bench.sh PATH/present_bench [BENCHMARK OPTIONS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"

program=$1
shift
e2e_require Xvfb xdpyinfo
e2e_start_xvfb 1280x1024
"$program" "$@"
