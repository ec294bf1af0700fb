#!/usr/bin/env bash
# No display: started with neither DISPLAY nor WAYLAND_DISPLAY, the program
# says on one line of stderr that no display could be opened, and why, and
# ends with exit code 1 within a few seconds instead of running unseen.
# Usage: no_display_check.sh PATH/rockhail
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

program=$1
work=$(mktemp -d)
e2e_on_exit "rm -rf '$work'"

# A login session's runtime directory, as every desktop has: without one the
# Wayland library complains on a line of its own.
code=0
XDG_RUNTIME_DIR="$work" timeout 5 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" \
    >"$work/out" 2>"$work/err" || code=$?
[ "$code" -ne 124 ] || e2e_fail "the program still ran after 5 seconds"
[ "$code" -eq 1 ] || e2e_fail "the program ended with $code, not 1: $(cat "$work/err")"
[ ! -s "$work/out" ] || e2e_fail "the program wrote to stdout: $(cat "$work/out")"
[ "$(wc -l <"$work/err")" -eq 1 ] || e2e_fail "not one line on stderr: $(cat "$work/err")"
grep -Eq "^$(basename "$program"): no display could be opened: .+" "$work/err" ||
    e2e_fail "stderr says: $(cat "$work/err")"
echo "no display: exit 1 with \"$(cat "$work/err")\""
