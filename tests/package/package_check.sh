#!/usr/bin/env bash
# The game as a system installs it: installed into a scratch DESTDIR under
# /usr, exactly the expected files are there; the desktop entry and the
# AppStream metainfo pass their validators; the Debian package that CPack
# makes depends on the runtime libraries (no -dev package), holds the same
# files and passes lintian without an error or a warning;
# and the installed program shows its title screen from its installed path.
# Beside it the runtime's development package: its dependencies, its files
# (no internal header, the pkg-config files under /usr) and lintian.
# Usage: package_check.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
e2e=$here/../e2e
source "$e2e/lib.sh"

build=$(cd "$1" && pwd)

e2e_require cpack desktop-file-validate appstreamcli lintian dpkg-deb dpkg-shlibdeps gzip man

work=$(mktemp -d)
[ -n "${E2E_KEEP:-}" ] || e2e_on_exit "rm -rf '$work'"

expected_files() {
    cat <<'LIST'
/usr/games/rockhail
/usr/share/applications/rockhail.desktop
/usr/share/doc/rockhail/changelog.gz
/usr/share/doc/rockhail/copyright
/usr/share/icons/hicolor/128x128/apps/rockhail.png
/usr/share/icons/hicolor/16x16/apps/rockhail.png
/usr/share/icons/hicolor/256x256/apps/rockhail.png
/usr/share/icons/hicolor/32x32/apps/rockhail.png
/usr/share/icons/hicolor/48x48/apps/rockhail.png
/usr/share/icons/hicolor/64x64/apps/rockhail.png
/usr/share/man/man6/rockhail.6.gz
/usr/share/metainfo/org.example.Rockhail.metainfo.xml
LIST
}

# --- The install ------------------------------------------------------------
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr --component game >"$work/install.log" ||
    e2e_fail "cmake --install failed: $(cat "$work/install.log")"
(cd "$root" && find . -type f | sed 's/^\.//' | sort) >"$work/installed"
diff -u <(expected_files) "$work/installed" || e2e_fail "the installed files differ from the list"
for size in 16 32 48 64 128 256; do
    [ "$(identify -format %wx%h "$root/usr/share/icons/hicolor/${size}x$size/apps/rockhail.png")" = "${size}x$size" ] ||
        e2e_fail "the ${size}x$size icon has another size"
done
echo "install: $(wc -l <"$work/installed") files, as listed, icons at their sizes"

desktop-file-validate "$root/usr/share/applications/rockhail.desktop" || e2e_fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.Rockhail.metainfo.xml" ||
    e2e_fail "appstreamcli validate"
man --warnings -l "$root/usr/share/man/man6/rockhail.6.gz" 2>"$work/man.warnings" >/dev/null
[ ! -s "$work/man.warnings" ] || e2e_fail "the manual page: $(cat "$work/man.warnings")"
echo "desktop entry, metainfo and manual page valid"

# --- The package ------------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
    e2e_fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/rockhail_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libpng16-16; do
    [[ ", $depends" == *", $library "* ]] || e2e_fail "the package does not depend on $library: $depends"
done
[[ "$depends" != *-dev* ]] || e2e_fail "the package depends on a -dev package: $depends"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/packaged"
diff -u <(expected_files) "$work/packaged" || e2e_fail "the package's files differ from the list"

# No tag is suppressed: an error or a warning fails the check.
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
if grep -E "^[EW]: " "$work/lintian"; then
    e2e_fail "lintian found errors or warnings"
fi
echo "package: $(basename "$deb"), depends on $depends; lintian clean"

# --- The development package ---------------------------------------------------
dev=$(ls "$work"/package/librockhail-runtime-dev_*.deb)
[ "$(dpkg-deb -f "$dev" Section)" = libdevel ] || e2e_fail "the development package is not in libdevel"
[ "$(dpkg-deb -f "$dev" Depends)" = "libsdl2-dev, libpng-dev, libx11-dev, libxext-dev" ] ||
    e2e_fail "the development package depends on $(dpkg-deb -f "$dev" Depends)"
dpkg-deb -c "$dev" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/dev-files"
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for file in /usr/include/rockhail/runtime.h /usr/include/rockhail/headless.h \
    /usr/lib/$arch/librockhail-runtime.a /usr/lib/$arch/librockhail-headless.a \
    /usr/lib/$arch/cmake/Rockhail/RockhailConfig.cmake \
    /usr/lib/$arch/cmake/Rockhail/RockhailConfigVersion.cmake \
    /usr/lib/$arch/pkgconfig/rockhail-runtime.pc /usr/lib/$arch/pkgconfig/rockhail-headless.pc \
    /usr/share/doc/librockhail-runtime-dev/copyright; do
    grep -qx "$file" "$work/dev-files" || e2e_fail "the development package lacks $file"
done
! grep -E "_internal\.h$|^/usr/(games|share/applications)/" "$work/dev-files" ||
    e2e_fail "the development package holds internal headers or the game's files"
dpkg-deb --fsys-tarfile "$dev" | tar -xO "./usr/lib/$arch/pkgconfig/rockhail-runtime.pc" |
    grep -qx "prefix=/usr" || e2e_fail "rockhail-runtime.pc does not name the prefix /usr"
lintian --tag-display-limit 0 "$dev" >"$work/lintian-dev" 2>&1 || true
if grep -E "^[EW]: " "$work/lintian-dev"; then
    e2e_fail "lintian found errors or warnings in the development package"
fi
echo "development package: $(basename "$dev"), $(wc -l <"$work/dev-files") files; lintian clean"

# --- The installed program ----------------------------------------------------
program=$root/usr/games/rockhail
shots=
here=$e2e
source "$e2e/game_lib.sh"
e2e_start_xvfb 1280x1024
start_game installed --windowed
window=$(windowed_window)
view="window $window"
wait_picture "$E2E_TIMEOUT" is_title title
focus "$window"
end_with_escape
echo "installed program: the title screen from $program, Escape ended it with 0"
