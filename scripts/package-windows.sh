#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Packs the Windows build's deploy directory (scripts/build-windows.sh) for a school: a zip to
# unpack anywhere and an installer (cmake/garbivolta.nsi), both the same bytes from one
# commit: every date in them is the last commit's (SOURCE_DATE_EPOCH), the zip's entries are
# sorted and carry no attributes beyond the plain ones.
#
#   scripts/package-windows.sh DEPLOY BUILD [OUTPUT]
#       OUTPUT (BUILD by default)/garbivolta-VERSION-windows-x86_64.zip and
#       garbivolta-VERSION-windows-x86_64-setup.exe; VERSION and the icon are BUILD's.
set -euo pipefail
[ $# -ge 2 ] && [ $# -le 3 ] || { echo "usage: package-windows.sh DEPLOY BUILD [OUTPUT]" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
deploy=$(realpath "$1") build=$(realpath "$2") output=$(realpath -m "${3:-$2}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
icon=$build/src/garbivolta.ico
[ -n "$version" ] && [ -f "$icon" ] && [ -f "$deploy/garbivolta.exe" ] ||
    { echo "package-windows: no built game in $build and $deploy: run scripts/build-windows.sh" >&2; exit 1; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct)}
name=garbivolta-$version-windows-x86_64
mkdir -p "$output"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy with the commit's date on every file: the installer keeps each file's date.
cp -r "$deploy" "$work/$name"
find "$work/$name" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

# The zip beside the installer, each on a core of its own.
python3 - "$work" "$name" "$output/$name.zip" <<'PYTHON' &
import os, sys, time, zipfile

work, name, target = sys.argv[1:]
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]  # a zip's dates begin in 1980
paths = []
for directory, folders, files in os.walk(os.path.join(work, name)):
    paths += [os.path.join(directory, f) for f in files]
with zipfile.ZipFile(target + ".part", "w") as archive:
    for path in sorted(paths, key=lambda p: os.path.relpath(p, work).encode()):
        entry = zipfile.ZipInfo(os.path.relpath(path, work), stamp)
        entry.create_system = 0  # MS-DOS: no Unix owner or mode, which Windows has no use for
        entry.external_attr = 0
        entry.compress_type = zipfile.ZIP_DEFLATED
        with open(path, "rb") as source:
            archive.writestr(entry, source.read(), compresslevel=9)
os.replace(target + ".part", target)
PYTHON
zip=$!

# What the installer puts where and the uninstaller removes, from the deploy directory itself;
# folders are removed deepest first, once empty.
(cd "$work/$name" && find . -type f | LC_ALL=C sort) | while read -r file; do
    file=${file#./}
    folder=$(dirname "$file")
    [ "$folder" = . ] && folder= || folder=\\${folder//\//\\}
    printf 'SetOutPath "$INSTDIR%s"\nFile "%s"\n' "$folder" "$work/$name/$file" >>"$work/install.nsh"
    printf 'Delete "$INSTDIR\\%s"\n' "${file//\//\\}" >>"$work/uninstall.nsh"
done
(cd "$work/$name" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r folder; do
    folder=${folder#./}
    printf 'RMDir "$INSTDIR\\%s"\n' "${folder//\//\\}" >>"$work/uninstall.nsh"
done
size_kb=$(du -sk --apparent-size "$work/$name" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DOUTFILE="$output/$name-setup.exe.part" \
    -DICON="$icon" -DSIZE_KB="$size_kb" -DFILES="$work" "$here/cmake/garbivolta.nsi" >"$work/makensis.log" ||
    { cat "$work/makensis.log" >&2; exit 1; }
mv "$output/$name-setup.exe.part" "$output/$name-setup.exe"
wait "$zip"
echo "package-windows: $output/$name.zip and $output/$name-setup.exe"
