#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package twice as `make package` does and checks what a packager and a
# machine would see: the two builds (one in a tree last built for another commit) are byte
# for byte the same; lintian, pedantic, has nothing at all to say (no tag is suppressed);
# the program is in /usr/games, stripped as Debian strips, with no library search path; the
# licences, the changelog and the manual page are where Debian keeps them; Depends names the
# libraries and nothing the program does not need; and a school's own maintainer and home
# page reach the package.
#   check-package.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
id=cat.orvalleda.garbivolta
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }
# Two whole builds on a machine that others share.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

build() { # DIR [CMAKE_ARGS...]: the package of that build, in $out/$1
    "$source_dir/scripts/build-package.sh" "$out/$1" "$out/$1" "${@:2}" >"$out/$1.log" 2>&1 ||
        { cat "$out/$1.log"; fail "the package build in $1 failed"; }
    debs=("$out/$1"/garbivolta_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "the build in $1 made no garbivolta_*.deb"
}
# One tree first built for an earlier commit, as `make package` finds it after the next one,
# and one built from nothing.
epoch=$(git -C "$source_dir" log -1 --format=%ct)
SOURCE_DATE_EPOCH=$((epoch - 3600)) build one
SOURCE_DATE_EPOCH=$epoch build one
SOURCE_DATE_EPOCH=$epoch build two
deb=$out/one/$(basename "${debs[0]}")
if ! cmp -s "$deb" "${debs[0]}"; then
    dpkg-deb -e "$deb" "$out/one/control" && dpkg-deb -e "${debs[0]}" "$out/two/control"
    fail "two builds of one commit differ: $(diff "$out/one/control/md5sums" "$out/two/control/md5sums" || true)"
fi

# (lintian says, when run as root, that it would rather not be: that line is no tag)
said=$(lintian --info --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$said" ] || fail "lintian has something to say: $said"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
doc=/usr/share/doc/garbivolta
for path in /usr/games/garbivolta /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/$id.svg \
            /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png \
            $doc/copyright $doc/changelog.gz /usr/share/man/man6/garbivolta.6.gz; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
stray=$(grep -v '/$' <<<"$contents" | grep -v -e '^/usr/games/garbivolta$' -e '^/usr/share/' || true)
[ -z "$stray" ] || fail "the package installs more than the program outside /usr/share: $stray"

depends=$(dpkg-deb -f "$deb" Depends)
# Computed by dpkg-shlibdeps from the binary: a versioned dependency on the package that
# holds each library the program links, whatever this release calls it (Debian 13's
# libqt6core6t64 is Debian 12's libqt6core6).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6 libcanberra.so.0 libglib-2.0.so.0 libdbus-1.so.3 \
               libc.so.6; do
    owner=$(dpkg-query -S "*/$multiarch/$library" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || fail "no installed package holds $library"
    grep -qF "$owner (>= " <<<"$depends" || fail "Depends lacks $owner (>= ...), which holds $library: $depends"
done
# Then the fonts, which no library names.
grep -qF fonts-liberation <<<"$depends" || fail "Depends lacks fonts-liberation: $depends"
# The X11 platform plugin is libqt6gui6's; without the sound theme the game rings the X bell.
for unneeded in qt6-qpa-plugins sound-theme-freedesktop; do
    ! grep -qF "$unneeded" <<<"$depends" || fail "Depends names $unneeded, which the program can do without"
done
grep -qF sound-theme-freedesktop <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "sound-theme-freedesktop not recommended"
# Wayland is optional: without Qt's plugin the game runs on XWayland.
grep -qF qt6-wayland <<<"$depends" && fail "Depends names qt6-wayland: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = garbivolta ] || fail "the package is not called garbivolta"
version=$(dpkg-deb -f "$deb" Version)

root=$out/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/games/garbivolta
if readelf -S "$program" | grep -qE '\.symtab|\.debug_|\.comment'; then
    fail "the packaged program is not stripped as Debian strips: $(readelf -S "$program" | grep -oE '\.(symtab|debug_\w+|comment)')"
fi
if readelf -d "$program" | grep -qE '\((RUN)?PATH\)'; then
    fail "the packaged program carries a library search path: $(readelf -d "$program" | grep PATH)"
fi
# On a private X server: the check takes the program past its cover.
"$source_dir/tests/run-under-xvfb.sh" "$source_dir/tests/check-library-path.sh" "$program" >/dev/null

grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$root$doc/copyright" ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-2.0-or-later' "$root$doc/copyright" || fail "the copyright file does not give the program's licence"
grep -q '^Files: qtbase_ca.qm' "$root$doc/copyright" || fail "the copyright file leaves out the built-in Qt translation"
# Debian's compression: no name and no date in the header (bytes 4-7, the time, all zero).
for gz in $doc/changelog.gz /usr/share/man/man6/garbivolta.6.gz; do
    [ "$(od -An -tx1 -j3 -N5 "$root$gz" | tr -d ' ')" = 0000000000 ] || fail "$gz holds a name or a date"
done
gunzip -c "$root$doc/changelog.gz" >"$out/changelog"
changelog_version=$(dpkg-parsechangelog -l "$out/changelog" -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's last version is $changelog_version, the package's $version"
page=$(MANWIDTH=80 man -l "$root/usr/share/man/man6/garbivolta.6.gz" 2>&1)
for section in NAME SYNOPSIS DESCRIPTION KEYS 'EXIT STATUS'; do
    grep -qx "$section" <<<"$page" || fail "the manual page has no $section: $page"
done
grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo's release is not the package's version $version"

# A school's own settings, in place of the defaults, reach the package, the metainfo and the changelog.
maintainer='Escola del Pla <tic@escoladelpla.example>'
homepage=https://escoladelpla.example/garbivolta
build two -DGARBIVOLTA_MAINTAINER="$maintainer" -DGARBIVOLTA_HOMEPAGE="$homepage"
[ "$(dpkg-deb -f "${debs[0]}" Maintainer)" = "$maintainer" ] || fail "Maintainer is not the setting: $(dpkg-deb -f "${debs[0]}" Maintainer)"
[ "$(dpkg-deb -f "${debs[0]}" Homepage)" = "$homepage" ] || fail "Homepage is not the setting: $(dpkg-deb -f "${debs[0]}" Homepage)"
dpkg-deb -x "${debs[0]}" "$out/school"
metainfo=$out/school/usr/share/metainfo/$id.metainfo.xml
grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "the metainfo's home page is not the setting"
grep -qF "<url type=\"help\">$homepage/" "$metainfo" || fail "the metainfo's help page does not follow the home page"
gunzip -c "$out/school$doc/changelog.gz" >"$out/changelog"
[ "$(dpkg-parsechangelog -l "$out/changelog" -S Maintainer)" = "$maintainer" ] ||
    fail "the changelog is not signed by the maintainer setting"
echo "check-package: $(basename "$deb"), twice the same, lintian silent; Depends: $depends"
