#!/usr/bin/env bash
# The game as a web page in a headless chromium (web/page_check.cjs says what
# is checked), against the pictures the headless backend shows.
# Usage: web_check.sh PAGE_DIR PATH/e2e_web_pictures [SCREENSHOT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$1
pictures=$2
shots=${3:-}
source "$here/web/client.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$pictures" "$work"
ship="$here/../../assets/04_ship.png"
convert "$ship" -depth 8 rgb:"$work/ship.rgb"
[ -z "$shots" ] || mkdir -p "$shots"
node "$here/web/page_check.cjs" "$page" "$work" "$work/ship.rgb" "$(identify -format %w "$ship")" $shots
