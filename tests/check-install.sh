#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the build into a scratch prefix, stripped, and checks what a desktop will read
# there: the metainfo and the desktop entry pass their validators with nothing to say,
# the icon is in the hicolor theme at every usual size, and the binary has no symbols and
# no library search path.
#   check-install.sh BUILD_DIR
set -euo pipefail
build=$1
id=cat.orvalleda.garbivolta
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null

appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
    { appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"; fail "metainfo is not valid"; }
# validate-tree also checks that the metainfo's launchable and icon are installed beside it.
appstreamcli validate-tree --no-net "$prefix" >/dev/null ||
    { appstreamcli validate-tree --no-net "$prefix"; fail "installed tree is not valid"; }
said=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || fail "desktop entry is not valid: $said"
[ -z "$said" ] || fail "desktop-file-validate has something to say: $said"

for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$icon" ] || fail "no ${size}x$size icon"
    [ "$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "${size}x$size" ] ||
        fail "the ${size}x$size icon is not $size pixels square"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"

grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=garbivolta" "$prefix/share/applications/$id.desktop" || fail "the desktop entry starts something else"
[ -x "$prefix/bin/garbivolta" ] || fail "no program in bin/"
for page in share/man/man6/garbivolta.6.gz share/doc/garbivolta/copyright share/doc/garbivolta/changelog.gz; do
    [ -f "$prefix/$page" ] || fail "no $page"
done
if readelf -S "$prefix/bin/garbivolta" | grep -qE '\.symtab|\.debug_'; then
    fail "the installed program is not stripped"
fi
# Its libraries are all the system's: an installed program has nothing to search besides.
if readelf -d "$prefix/bin/garbivolta" | grep -qE '\((RUN)?PATH\)'; then
    fail "the installed program carries a library search path: $(readelf -d "$prefix/bin/garbivolta" | grep PATH)"
fi
# On a private X server: the check takes the program past its cover.
"$(dirname "$0")"/run-under-xvfb.sh "$(dirname "$0")"/check-library-path.sh "$prefix/bin/garbivolta" >/dev/null
echo "check-install: $prefix holds a valid, stripped installation"
