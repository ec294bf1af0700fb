#!/usr/bin/env bash
# Looks for window events on a real display take what came before them: see
# look_check.cpp.
# Usage: look_check.sh PATH/e2e_look_check
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

e2e_require Xvfb xdpyinfo
e2e_start_xvfb
"$1"
