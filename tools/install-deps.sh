#!/usr/bin/env bash
# Installs the Debian packages that the build needs and that are missing.
# Usage: tools/install-deps.sh run|test|fuzz|docs   (test also brings the test
# tools, fuzz clang and libFuzzer for the fuzz targets, docs Doxygen)
#
# The program: the compiler and build tools, SDL2 (windows, events, sound;
# its own dependencies bring the X11 and Wayland client libraries), libpng
# and zlib; libdecor's cairo plugin draws a Wayland window's title bar and
# close button (without it libdecor shows no decorations at all). The tests: GoogleTest and Google Benchmark; clang with its
# sanitizer runtimes for the sanitizer pass; for the end-to-end checks a
# virtual X server (xvfb), the X11 headers of the close helper (libx11-dev),
# xwininfo and xdpyinfo (x11-utils), xdotool for keys and clicks, and
# ImageMagick's import, convert, identify and compare for the screenshots;
# weston, the Wayland compositor that the Wayland check runs nested in the
# virtual X server, and Mesa's EGL and software OpenGL (libegl1,
# libgl1-mesa-dri), through which SDL draws a Wayland window without a GPU.
# The X core fonts (xfonts-base) are not needed: the program draws its own
# message boxes with its built-in font. Doxygen makes the runtime's reference
# (make docs), which the tests build with its warnings as errors.
set -euo pipefail

# dpkg-dev's dpkg-shlibdeps finds the Debian package's dependencies.
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev dpkg-dev
    libdecor-0-plugin-1-cairo)
if [ "${1:-run}" = test ]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
        xvfb libx11-dev x11-utils xdotool imagemagick weston libegl1 libgl1-mesa-dri)
    # The package's checks.
    packages+=(desktop-file-utils appstream lintian man-db)
    packages+=(doxygen)
fi
if [ "${1:-run}" = docs ]; then
    packages+=(doxygen)
fi
if [ "${1:-run}" = fuzz ]; then
    packages+=(clang libclang-rt-dev)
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
