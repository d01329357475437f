#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from the build tree and checks what it would put on a
# machine: the program (stripped), its menu entry, its metainfo and its icons under
# /usr, and a Depends line that names the Qt libraries and the run-time extras.
#   check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
id=cat.orvalleda.garbivolta
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

(cd "$build" && cpack -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack failed"; }
debs=("$out"/garbivolta_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no garbivolta_*.deb"
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/garbivolta /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/$id.svg \
            /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
stray=$(grep -v '/$' <<<"$contents" | grep -v -e '^/usr/bin/' -e '^/usr/share/' || true)
[ -z "$stray" ] || fail "the package installs outside /usr/bin and /usr/share: $stray"

depends=$(dpkg-deb -f "$deb" Depends)
# Computed by dpkg-shlibdeps from the binary, then the extras the binary loads at run time.
for needed in 'libqt6widgets6 (>= ' 'libqt6gui6 (>= ' 'libqt6core6 (>= ' 'libcanberra0 (>= ' 'libc6 (>= ' \
              qt6-qpa-plugins fonts-liberation sound-theme-freedesktop; do
    grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Wayland is optional: without Qt's plugin the game runs on XWayland.
grep -qF qt6-wayland <<<"$depends" && fail "Depends names qt6-wayland: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = garbivolta ] || fail "the package is not called garbivolta"

dpkg-deb -x "$deb" "$out/root"
if readelf -S "$out/root/usr/bin/garbivolta" | grep -qE '\.symtab|\.debug_'; then
    fail "the packaged program is not stripped"
fi
echo "check-package: $(basename "$deb"), Depends: $depends"
