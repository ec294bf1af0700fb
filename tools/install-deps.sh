#!/usr/bin/env bash
# Installs the Debian packages that the build needs and that are missing.
# Usage: tools/install-deps.sh run|test   (test also brings the test tools)
set -euo pipefail

# dpkg-dev's dpkg-shlibdeps finds the Debian package's dependencies.
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev dpkg-dev)
if [ "${1:-run}" = test ]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb x11-utils xdotool imagemagick)
    # The package's checks.
    packages+=(desktop-file-utils appstream lintian)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
