#!/usr/bin/env bash
# The runtime as a user gets it: installed (component dev) into a scratch
# prefix; every installed header compiles on its own, and none is internal;
# the CMake package's version rule, one version in the package, pkg-config
# and the header; examples/catcher built from that prefix
# alone, once through find_package and once through pkg-config, its headless
# test run from both builds; and the game run under Xvfb, in a window (the
# score moves on by itself, the arrow key moves the cup) and full screen, each
# ended by Escape.
# Usage: library_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"

build=$(cd "$1" && pwd)
example=$(cd "$2/examples/catcher" && pwd)

e2e_require cmake pkg-config c++ Xvfb xwininfo xdotool import convert

work=$(mktemp -d)
[ -n "${E2E_KEEP:-}" ] || e2e_on_exit "rm -rf '$work'"
prefix=$work/prefix
flags="-O2 -Wall -Wextra -Werror"

# --- The install ----------------------------------------------------------------
cmake --install "$build" --prefix "$prefix" --component dev >"$work/install.log" ||
    e2e_fail "cmake --install failed: $(cat "$work/install.log")"
headers=$(cd "$prefix/include" && find rockhail -name '*.h' | sort)
! grep -q "_internal\.h$" <<<"$headers" || e2e_fail "internal headers were installed"
for header in $headers; do
    echo "#include <$header>" | c++ -std=c++17 -fsyntax-only -Wall -Wextra -Werror \
        -I"$prefix/include" -x c++ - 2>"$work/header.log" ||
        e2e_fail "<$header> does not compile on its own: $(cat "$work/header.log")"
done
echo "install: $(wc -w <<<"$headers") headers, each compiling on its own"

# --- The CMake package: 1.x is found, 2.0 is not ----------------------------------
version_check() {
    mkdir -p "$work/version-$1"
    cat >"$work/version-$1/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(VersionCheck LANGUAGES CXX)
find_package(Rockhail $1 CONFIG REQUIRED)
CMAKE
    cmake -S "$work/version-$1" -B "$work/version-$1/build" -DCMAKE_PREFIX_PATH="$prefix" \
        >"$work/version-$1.log" 2>&1
}
version_check 1.0 || e2e_fail "find_package(Rockhail 1.0) failed: $(cat "$work/version-1.0.log")"
! version_check 2.0 || e2e_fail "find_package(Rockhail 2.0) found version 1"

# --- The example, through find_package -------------------------------------------
cmake -S "$example" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$flags" >"$work/cmake.log" 2>&1 &&
    cmake --build "$work/cmake" -j2 >>"$work/cmake.log" 2>&1 ||
    e2e_fail "the example did not build through find_package: $(cat "$work/cmake.log")"
ctest --test-dir "$work/cmake" --output-on-failure >"$work/ctest.log" 2>&1 ||
    e2e_fail "the example's headless test failed: $(cat "$work/ctest.log")"
echo "find_package: built, its headless test passed"

# --- The example, through pkg-config ---------------------------------------------
export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name rockhail-runtime.pc)")
# One version: the package's, pkg-config's and the header's.
printf '#include <rockhail/runtime.h>\n#include <cstdio>\nint main() { std::puts(ROCKHAIL_VERSION); }\n' |
    c++ -std=c++17 -I"$prefix/include" -x c++ - -o "$work/version" || e2e_fail "ROCKHAIL_VERSION"
[ "$(pkg-config --modversion rockhail-runtime)" = "$("$work/version")" ] &&
    [ "$("$work/version")" = "$(sed -n 's/^set(PACKAGE_VERSION "\([0-9.]*\)")$/\1/p' \
        "$(find "$prefix" -name RockhailConfigVersion.cmake)")" ] ||
    e2e_fail "the versions differ: pkg-config $(pkg-config --modversion rockhail-runtime), header $("$work/version")"
mkdir -p "$work/pc" && cp "$example"/*.cpp "$example"/*.h "$example"/Makefile "$work/pc/"
make -C "$work/pc" CXXFLAGS="$flags" all check >"$work/pc.log" 2>&1 ||
    e2e_fail "the example did not build or pass through pkg-config: $(cat "$work/pc.log")"
echo "pkg-config: built, its headless test passed"

# --- The example under Xvfb -------------------------------------------------------
e2e_start_xvfb 800x600

# Where the cup's bottom stands at the start, on the 320 x 240 screen.
cup_x=160
cup_y=233
yellow="#FFFF00"

"$work/cmake/catcher" >"$work/windowed.out" 2>&1 &
pid=$!
e2e_on_failure "kill $pid 2>/dev/null; cat '$work/windowed.out' >&2"
window=$(e2e_wait_window Catcher)
read -r _ _ width height < <(e2e_geometry "$window")
[ "$width $height" = "320 240" ] || e2e_fail "the window's inside is ${width}x$height"
e2e_wait_pixel "$window" $cup_x $cup_y $yellow
# The game goes on by itself: within a few seconds the first gem is caught or
# missed, and the score's text changes.
score() { import -window "$window" -crop 220x16+0+0 rgb:- 2>/dev/null | md5sum; }
first_score=$(score)
score_changed() { [ "$(score)" != "$first_score" ]; }
e2e_wait_for "$E2E_TIMEOUT" score_changed || e2e_fail "the score did not change"
timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$window" || e2e_fail "cannot focus the window"
xdotool keydown Right
sleep 0.3
xdotool keyup Right
moved() { [ "$(e2e_pixel "$window" $cup_x $cup_y)" != $yellow ]; }
e2e_wait_for "$E2E_TIMEOUT" moved || e2e_fail "the cup did not move with the arrow key"
e2e_screenshot "$window" "$work/windowed.png"
xdotool key Escape
e2e_wait_exit $pid || e2e_fail "the windowed game ended with $?"
echo "windowed: the cup shown, the score moving on, the cup moved by the arrow key; Escape ended it with 0"

"$work/pc/catcher" --fullscreen >"$work/full.out" 2>&1 &
pid=$!
e2e_on_failure "kill $pid 2>/dev/null; cat '$work/full.out' >&2"
window=$(e2e_wait_window Catcher)
read -r _ _ width height < <(e2e_geometry "$window")
[ "$width $height" = "800 600" ] || e2e_fail "the full screen's window is ${width}x$height"
# 320 x 240 scaled 2.5 times fills 800 x 600: the cup's bottom at 2.5 x its place.
e2e_wait_pixel "$window" 400 584 $yellow
e2e_key "$window" Escape
e2e_wait_exit $pid || e2e_fail "the full-screen game ended with $?"
echo "full screen: the picture scaled to the desktop; Escape ended it with 0"
