#!/usr/bin/env bash
# Installs the Debian packages that the build needs and that are missing.
# Usage: tools/install-deps.sh run|test|fuzz|docs|web   (test also brings the
# test tools, Doxygen and what the web build needs, fuzz clang and libFuzzer
# for the fuzz targets, docs Doxygen, web the browser build and its test)
#
# The program: the compiler and build tools, SDL2 (windows, events, sound;
# its own dependencies bring the X11 and Wayland client libraries), Xlib and
# its Xext extension (a window on X shows the screen from shared memory),
# libpng and zlib; libdecor's cairo plugin draws a Wayland window's title bar and
# close button (without it libdecor shows no decorations at all). The tests: GoogleTest and Google Benchmark; clang with its
# sanitizer runtimes for the sanitizer pass; for the end-to-end checks a
# virtual X server (xvfb), xwininfo and xdpyinfo (x11-utils), xdotool for keys and clicks, and
# ImageMagick's import, convert, identify and compare for the screenshots;
# weston, the Wayland compositor that the Wayland check runs nested in the
# virtual X server, and Mesa's EGL and software OpenGL (libegl1,
# libgl1-mesa-dri), through which SDL draws a Wayland window without a GPU.
# The X core fonts (xfonts-base) are not needed: the program draws its own
# message boxes with its built-in font. Doxygen makes the runtime's reference
# (make docs), which the tests build with its warnings as errors.
#
# The web build: Debian's emscripten (the compiler, with its system libraries
# prebuilt), the source packages of SDL2, libpng and zlib that
# tools/build-web-libs.sh builds for it (apt-get source: dpkg-dev, and a
# deb-src entry, added here when the machine has none), chromium for its test
# and its bench (run headless), npm for the test's pinned DevTools client
# (unless the machine's node brings its own npm), python3 for make serve-web.
set -euo pipefail

mode=${1:-run}

# dpkg-dev's dpkg-shlibdeps finds the Debian package's dependencies.
packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libxext-dev libpng-dev zlib1g-dev
    dpkg-dev libdecor-0-plugin-1-cairo)
if [ "$mode" = test ]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
        xvfb x11-utils xdotool imagemagick weston libegl1 libgl1-mesa-dri)
    # The package's checks.
    packages+=(desktop-file-utils appstream lintian man-db)
    packages+=(doxygen)
fi
if [ "$mode" = docs ]; then
    packages+=(doxygen)
fi
if [ "$mode" = fuzz ]; then
    packages+=(clang libclang-rt-dev)
fi
web=false
if [ "$mode" = test ] || [ "$mode" = web ]; then
    web=true
    packages+=(emscripten chromium python3)
    command -v npm >/dev/null || packages+=(npm)
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo

# apt-get source reads deb-src entries: without any, the machine's Debian
# entries are copied as deb-src ones (same addresses, suites and keys).
add_deb_src() {
    local sources=/etc/apt/sources.list.d/debian.sources list=/etc/apt/sources.list
    grep -rqs '^Types:.*deb-src\|^deb-src ' $list /etc/apt/sources.list.d/ && return 1
    local target=/etc/apt/sources.list.d/rockhail-deb-src
    echo "Adding deb-src entries (for apt-get source of SDL2, libpng and zlib) as $target.*"
    if [ -f "$sources" ]; then
        sed 's/^Types: *deb$/Types: deb-src/' "$sources" | $sudo tee "$target.sources" >/dev/null
    elif grep -qs '^deb ' $list; then
        sed -n 's/^deb /deb-src /p' $list | $sudo tee "$target.list" >/dev/null
    else
        echo "install-deps: no Debian entry to copy as deb-src; add one for apt-get source" >&2
        exit 1
    fi
}
updated=false
if $web && add_deb_src; then
    $sudo apt-get update -qq
    updated=true
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
$updated || $sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
