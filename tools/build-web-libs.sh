#!/usr/bin/env bash
# Builds zlib, libpng and SDL2 for WebAssembly with Debian's emscripten, from
# Debian's source packages of the same versions as the native build's (those
# of the installed -dev packages), and prints the prefix that holds them.
#
# emscripten's own ports download from the internet; these need only the
# Debian archive (apt-get source, which needs a deb-src entry: see
# install-deps.sh). The prefix is a cache outside the build directory, keyed
# by the compiler's and the three libraries' versions: later builds and CI
# runs on the machine reuse it, and a new version builds a new one. SDL2's
# configure step alone takes minutes.
#
# Usage: tools/build-web-libs.sh   (prints the prefix, alone, on stdout)
# The cache's place: $RH_WEB_CACHE, else ~/.cache/rockhail-web.
set -euo pipefail

cache=${RH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rockhail-web}
jobs=$(nproc)

# The source package and version behind an installed binary package.
source_of() {
    dpkg-query -W -f='${source:Package}=${source:Version}' "$1"
}
zlib=$(source_of zlib1g-dev)
png=$(source_of libpng-dev)
sdl=$(source_of libsdl2-dev)
emcc_version=$(emcc -dumpversion)
key="emcc$emcc_version-${zlib}-${png}-${sdl}"
key=${key//[:=+]/_}
prefix="$cache/$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
# One build at a time per cache; a second waits and then finds it done.
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
log="$work/log"
echo "Building zlib, libpng and SDL2 for the browser into $prefix (log: $log)" >&2

# The source of the version asked for; where the archive cannot serve it (a
# mirror without the security archive's sources), the newest it can of the
# same upstream version, which the prefix's VERSIONS file then names.
fetch() {
    local package=${1%%=*} version=${1#*=} candidate
    local candidates
    candidates=$(apt-cache showsrc --only-source "$package" | sed -n 's/^Version: //p' |
        grep -F "${version%-*}-" | sort -u | sort -r -V)
    for candidate in "$version" $candidates; do
        if (cd "$work" && apt-get source -qq --only-source "$package=$candidate" >>"$log" 2>&1); then
            [ "$candidate" = "$version" ] || echo "$package: $version cannot be fetched here; built $candidate" >&2
            echo "$package $candidate" >>"$prefix/VERSIONS"
            return 0
        fi
    done
    cat "$log" >&2
    echo "apt-get source $package failed (is there a deb-src entry?)" >&2
    exit 1
}
fetch "$zlib"
fetch "$png"
fetch "$sdl"
# The unpacked source folder of a package.
src() {
    local dir
    dir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -n1)
    [ -n "$dir" ] || { echo "no source folder $1 in $work" >&2; exit 1; }
    echo "$dir"
}

run() { "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "failed: $*" >&2; exit 1; }; }

# zlib: its CMake build fails on Debian's source (no win32/ folder) and then
# leaves zconf.h renamed; its own configure script works.
zdir=$(src 'zlib-*')
(cd "$zdir" && run emconfigure ./configure --static --prefix="$prefix" && run emmake make -j"$jobs" libz.a &&
    run emmake make install)

# libpng: the static library only, without its tests and tools, and without
# the processor-specific code (there is none for wasm).
pdir=$(src 'libpng1.6-*')
run emcmake cmake -S "$pdir" -B "$work/png" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DSKIP_INSTALL_PROGRAMS=ON
run cmake --build "$work/png" -j"$jobs"
run cmake --install "$work/png"

# SDL2: static, one thread (no pthreads in the page), without the HID game
# pad code and the drivers that show or play into nothing.
sdir=$(src 'libsdl2-*')
run emcmake cmake -S "$sdir" -B "$work/sdl" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    -DSDL_HIDAPI=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF
run cmake --build "$work/sdl" -j"$jobs"
run cmake --install "$work/sdl"

touch "$prefix/.complete"
echo "$prefix"
