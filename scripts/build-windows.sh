#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds the game for 64-bit Windows with Debian's mingw-w64: first a small Qt for
# Windows from Debian's own qt6-base source (the version of the host's Qt, whose moc, rcc and
# uic the build uses), cached outside the clone, then the game with the `windows` preset
# into build-windows/.
#
#   scripts/build-windows.sh            Qt (when its cache does not match), the game,
#                                       build-windows/deploy/: the game with what it needs,
#                                       and its zip and installer (scripts/package-windows.sh)
#   scripts/build-windows.sh --qt-only  Qt alone; prints its prefix
#
# The cache (GARBIVOLTA_WINDOWS_CACHE, /var/cache/garbivolta-windows by default) holds one Qt
# per key: the source's version, the compiler's version and the configure line. A Qt is built
# in a directory of its own and renamed into place only once installed whole, so a build cut
# short leaves nothing that a later run would take for a Qt.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${GARBIVOLTA_WINDOWS_CACHE:-/var/cache/garbivolta-windows}
jobs=${GARBIVOLTA_WINDOWS_JOBS:-$(nproc)}
toolchain=$here/cmake/mingw-w64-x86_64.cmake
qt_only=false
for option in "$@"; do
    case $option in
        --qt-only) qt_only=true ;;
        *) echo "build-windows: unknown option $option (--qt-only)" >&2; exit 2 ;;
    esac
done

"$here/scripts/install-deps.sh" --windows
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# The host's Qt and Windows' Qt must be one version: the host's moc writes the target's code.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
compiler="$(x86_64-w64-mingw32-g++-posix -dumpfullversion) $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
configure_line=(-xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -qt-host-path /usr -release -shared -nomake examples -nomake tests
    -no-dbus -no-opengl -no-icu -no-openssl -accessibility
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype
    -no-feature-sql -no-feature-network
    # Debian's +dfsg source leaves out Wacom's wintab header, which the Windows tablet code needs.
    -no-feature-tabletevent)
key=$(printf '%s\n' "$version" "$compiler" "${configure_line[*]}" "$(sha256sum <"$toolchain")" |
      sha256sum | cut -c1-16)
qt=$cache/qt-$key

if [ ! -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    "${as_root[@]}" mkdir -p "$cache"
    "${as_root[@]}" chown "$(id -u):$(id -g)" "$cache"
    work=$(mktemp -d "$cache/.qt-$key.XXXXXX")
    trap 'rm -rf "$work"' EXIT

    # Debian's source of the host's Qt, with Debian's patches applied; apt needs a deb-src line.
    if ! apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $version"; then
        # The same Debian sites and suites as the binary packages come from, whichever
        # release and mirror this machine has.
        apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 'Origin: Debian' \
                'Component: main' | sort -u |
            sed 's|^|deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] |; s|$| main|' |
            "${as_root[@]}" tee /etc/apt/sources.list.d/garbivolta-deb-src.list >/dev/null
        "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq
    fi
    echo "build-windows: Qt $version for Windows into $qt (a few minutes, once)"
    # apt's and dpkg-source's notices (a download unsandboxed as root, a patch's odd end) are
    # the log's; only a failure is the builder's to read.
    (cd "$work" && apt-get source -qq "qt6-base=$version" >"$work/source.log" 2>&1) ||
        { tail -n 20 "$work/source.log" >&2; exit 1; }
    source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

    mkdir "$work/build"
    (cd "$work/build" &&
        "$source_dir/configure" -prefix "$qt" "${configure_line[@]}" -- -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1) ||
        { tail -n 40 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
        { grep -m 20 -B 2 -A 8 'error' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2; exit 1; }
    DESTDIR=$work/install cmake --install "$work/build" >/dev/null
    # Into place in one rename, on the cache's own file system; a build beside this one that
    # got there first has put the same Qt there.
    mv -T "$work/install$qt" "$qt" 2>/dev/null || [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] ||
        { echo "build-windows: cannot move Qt into $qt" >&2; exit 1; }
    rm -rf "$work"
    trap - EXIT
fi

if $qt_only; then
    echo "$qt"
    exit 0
fi
cd "$here"
# A tree configured with another Qt keeps that one's packages in its cache: begun afresh.
fresh=()
grep -qx "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" build-windows/CMakeCache.txt 2>/dev/null || fresh=(--fresh)
cmake --preset windows "${fresh[@]}" -DCMAKE_PREFIX_PATH="$qt" >/dev/null
cmake --build --preset windows

# The game as it is handed to a Windows machine: the exe, the plugins Qt loads for it (the
# window system, JPEG, Windows' own style) and every DLL these import, found in their
# import tables, and theirs in turn. A DLL none of Qt, the compiler and mingw-w64 holds
# must be Windows' own: Wine's set of them says which are, and api-ms-win-* names are the
# API sets Windows' loader maps onto its own.
deploy=build-windows/deploy
rm -rf "$deploy"
mkdir -p "$deploy"/{platforms,imageformats,styles,licences}
cp build-windows/garbivolta.exe "$deploy/"
cp "$qt/plugins/platforms/qwindows.dll" "$deploy/platforms/"
cp "$qt/plugins/imageformats/qjpeg.dll" "$deploy/imageformats/"
# Windows' own style: qwindowsvistastyle up to Qt 6.6, qmodernwindowsstyle from 6.7.
cp "$qt"/plugins/styles/q*windows*style.dll "$deploy/styles/"
dll_directories=("$qt/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
                 /usr/x86_64-w64-mingw32/lib)
windows_own=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
pending=("$deploy"/garbivolta.exe "$deploy"/*/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$deploy/$dll" ] && continue
        found=
        for directory in "${dll_directories[@]}"; do
            [ -e "$directory/$dll" ] && { found=$directory/$dll; break; }
        done
        if [ -n "$found" ]; then
            cp "$found" "$deploy/"
            pending+=("$deploy/$dll")
            # Its licence as Debian gives it: Qt's is its source package's, the rest their packages'.
            if [ "$directory" = "$qt/bin" ]; then
                copyright=/usr/share/doc/qt6-base-dev/copyright name=Qt
            else
                name=$(dpkg-query -S "$found" | cut -d: -f1)
                copyright=/usr/share/doc/$name/copyright
            fi
            cp -L "$copyright" "$deploy/licences/$name.txt"
        elif [ ! -e "$windows_own/${dll,,}" ] && [[ ${dll,,} != api-ms-win-* ]]; then
            echo "build-windows: $file needs $dll, which is neither Qt's, the compiler's nor Windows'" >&2
            exit 1
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\tDLL Name: //p')
done
# Without their symbols, which no Windows user has a use for, a third of the size; strip
# stamps each with the time it ran, which goes back to 0 as in the game's own link, and the
# header's checksum with it.
x86_64-w64-mingw32-strip --strip-unneeded "$deploy"/*.exe "$deploy"/*.dll "$deploy"/*/*.dll
python3 - "$deploy"/*.exe "$deploy"/*.dll "$deploy"/*/*.dll <<'PYTHON'
import array, struct, sys
for path in sys.argv[1:]:
    with open(path, "rb") as image:
        data = bytearray(image.read())
    (header,) = struct.unpack_from("<I", data, 0x3C)
    if data[header:header + 4] != b"PE\0\0":
        sys.exit(f"{path}: not a PE image")
    struct.pack_into("<I", data, header + 8, 0)  # the COFF header's TimeDateStamp
    checksum_at = header + 24 + 64  # in the optional header, for PE32+ as for PE32
    struct.pack_into("<I", data, checksum_at, 0)
    # The sum of the 16-bit words with their carries folded back in, plus the length.
    total = sum(array.array("H", data + b"\0" * (len(data) % 2)))
    while total > 0xFFFF:
        total = (total & 0xFFFF) + (total >> 16)
    struct.pack_into("<I", data, checksum_at, total + len(data))
    with open(path, "wb") as image:
        image.write(data)
PYTHON
# The game's own licences, and the full texts the others name but Windows has no copy of.
cp data/copyright "$deploy/licences/GARBIVOLTA.txt"
cp LICENSES/GPL-2.0-or-later.txt "$deploy/licences/"
cp /usr/share/common-licenses/GPL-3 "$deploy/licences/GPL-3.0.txt"
cp /usr/share/common-licenses/LGPL-3 "$deploy/licences/LGPL-3.0.txt"
printf '%s\n' "Qt for Windows was built from Debian's qt6-base source package, version $version," \
               "configured with: ${configure_line[*]}" >"$deploy/licences/Qt-source.txt"
echo "build-windows: $deploy/garbivolta.exe and what it needs (Qt from $qt)"

# The zip and the installer, packed twice, the second time later and elsewhere: the same
# bytes, or something in them depends on the clock or the directory.
"$here/scripts/package-windows.sh" "$deploy" build-windows
again=$(mktemp -d)
trap 'rm -rf "$again"' EXIT
"$here/scripts/package-windows.sh" "$deploy" build-windows "$again" >/dev/null
for package in "$again"/*; do
    cmp "$package" "build-windows/${package##*/}" ||
        { echo "build-windows: two packings of one build differ: ${package##*/} is not reproducible" >&2; exit 1; }
done
rm -rf "$again"
trap - EXIT
