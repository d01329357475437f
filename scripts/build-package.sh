#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package as Debian builds its own: a build tree of its own without tests,
# the compiler and linker flags of dpkg-buildflags with every hardening feature (bindnow
# too), the program in /usr/games, and every date in the package set to the last commit's,
# so that two builds of one commit give the same bytes.
#   build-package.sh [BUILD_DIR [OUTPUT_DIR [CMAKE_ARGS...]]]
# BUILD_DIR is build-package unless given, OUTPUT_DIR (where the .deb goes) BUILD_DIR; the
# arguments after them go to cmake's configure step (-DGARBIVOLTA_MAINTAINER=... and such).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$source_dir/build-package}")
output=$(realpath -m "${2:-$build}")
shift $(($# < 2 ? $# : 2))

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) ||
        { echo "build-package: not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# From the source directory, where the flags' -ffile-prefix-map points, and with the build tree
# mapped too: neither path reaches the debugging notes that the build id is computed over.
cd "$source_dir"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$build=build"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake --preset package -B "$build" -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
# rcc writes the date into the resources it compiles, and a build made for another commit
# would keep its own: such a build starts again from nothing.
stamp=$build/source-date-epoch
if [ "$(cat "$stamp" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
    cmake --build "$build" --target clean >/dev/null
    echo "$SOURCE_DATE_EPOCH" >"$stamp"
fi
cmake --build "$build"
(cd "$build" && cpack -B "$output" >/dev/null)
# CPack's scratch tree stays in the output directory; only the package is wanted there.
rm -rf "$output/_CPack_Packages"
ls "$output"/garbivolta_*.deb
