# Sourced by the web page's check and bench: the pinned DevTools client
# (package-lock.json) installed once into a cache outside the tree, keyed by
# its lock file, and the system's chromium. Sets NODE_PATH and CHROMIUM.
web_client_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
web_client_cache=${RH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rockhail-web}/npm-$(sha256sum "$web_client_dir/package-lock.json" | cut -c1-16)
if [ ! -f "$web_client_cache/.complete" ]; then
    mkdir -p "$web_client_cache"
    cp "$web_client_dir/package.json" "$web_client_dir/package-lock.json" "$web_client_cache/"
    # No browser download: the check runs the system's chromium.
    (cd "$web_client_cache" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >&2 ||
        { echo "npm ci of the DevTools client failed" >&2; exit 1; }
    touch "$web_client_cache/.complete"
fi
export NODE_PATH=$web_client_cache/node_modules
CHROMIUM=${CHROMIUM:-$(command -v chromium || true)}
[ -x "$CHROMIUM" ] || { echo "no chromium (tools/install-deps.sh web installs it)" >&2; exit 1; }
export CHROMIUM
