#!/usr/bin/env bash
# The web page's budgets (web_page_bench.cjs says what is measured) and, given
# the native program, its processor time a frame against the page's: the
# native figure from tests/e2e/game_measure.sh (the game windowed under Xvfb,
# over as long a stretch of play). Not a check: the figures depend on the
# machine and what else it runs.
# Usage: web_page_bench.sh PAGE_DIR [PATH/rockhail] [RUNS] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$1
native=${2:-}
runs=${3:-9}
seconds=${4:-10}
source "$here/../tests/e2e/web/client.sh"

out=$(mktemp)
trap 'rm -f "$out"' EXIT
node "$here/web_page_bench.cjs" "$page" "$runs" "$seconds" | tee "$out"
[ -n "$native" ] || exit 0
echo "native game ($native), windowed under Xvfb:"
bash "$here/../tests/e2e/game_measure.sh" "$native" "$seconds" | tee -a "$out"
awk '/^page cpu per frame:/ { page = $5 } /^processor per frame:/ { native = $4 }
    END { if (page && native) printf "processor a frame, page against native: %.2f ms / %.2f ms = %.1f\n", page, native, page / native }' "$out"
