#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# What Windows reads of the program without running it, read back from the built exe: a
# program of the graphical subsystem, the crest as its icon at every size Windows asks for,
# and the version resource's numbers and names, the version being project()'s.
#   check-windows-resources.sh PROGRAM.exe VERSION
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check-windows-resources.sh PROGRAM.exe VERSION" >&2; exit 2; }
exe=$1 version=$2
failures=0
fail() { echo "check-windows-resources: $exe: $1" >&2; failures=$((failures + 1)); }

subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Subsystem[[:space:]]*//p')
[[ $subsystem == *"(Windows GUI)" ]] || fail "subsystem is \"$subsystem\", not Windows GUI: a console opens beside the game"

# icotool reads an icon's PNG entries only from a file it can seek in.
icon=$(mktemp)
trap 'rm -f "$icon"' EXIT
wrestool --extract --type=group_icon --output="$icon" "$exe"
sizes=$(icotool --list "$icon" |
        sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32 .*/\1x\2/p' | sort -n | paste -sd ' ')
[ "$sizes" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256" ] ||
    fail "icon sizes (32-bit) are \"$sizes\", not 16 to 256 px"

wrestool --extract --raw --type=version "$exe" | python3 -c '
import struct, sys

data = sys.stdin.buffer.read()
expected = sys.argv[1]

def block(offset):
    # One VS_VERSIONINFO node: its key, its value (bytes) and its children, each 32-bit aligned.
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = data.index(b"\0\0", offset + 6)
    while (key_end - offset - 6) % 2:
        key_end = data.index(b"\0\0", key_end + 1)
    key = data[offset + 6:key_end].decode("utf-16-le")
    position = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[position:position + size]
    position = (position + size + 3) & ~3
    children = []
    while position < end:
        child, position = block(position)
        children.append(child)
    return (key, value, kind, children), (end + 3) & ~3

(root, _) = block(0)
key, fixed, _, children = root
problems = []
if key != "VS_VERSION_INFO" or len(fixed) < 52 or struct.unpack_from("<I", fixed)[0] != 0xFEEF04BD:
    sys.exit("no VS_FIXEDFILEINFO in the version resource")
numbers = [int(n) for n in expected.split(".")] + [0]
packed = ((numbers[0] << 16 | numbers[1]), (numbers[2] << 16 | numbers[3]))
for name, at in (("FILEVERSION", 8), ("PRODUCTVERSION", 16)):
    found = struct.unpack_from("<II", fixed, at)
    if found != packed:
        problems.append(f"{name} is {found[0] >> 16}.{found[0] & 0xFFFF}.{found[1] >> 16}.{found[1] & 0xFFFF}")
strings = {}
for child in children:
    if child[0] == "StringFileInfo":
        for table in child[3]:
            for entry in table[3]:
                strings[entry[0]] = entry[1].decode("utf-16-le").rstrip("\0")
wanted = {"FileVersion": expected, "ProductVersion": expected,
          "FileDescription": "GARBIVOLTA: el joc d\x27Orvalleda", "ProductName": "GARBIVOLTA",
          "CompanyName": "GARBIVOLTA developers", "OriginalFilename": "garbivolta.exe"}
for name, value in wanted.items():
    if strings.get(name) != value:
        problems.append(f"{name} is {strings.get(name)!r}, not {value!r}")
if "GARBIVOLTA developers" not in strings.get("LegalCopyright", ""):
    problems.append("LegalCopyright names no author: %r" % strings.get("LegalCopyright"))
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
' "$version" || fail "the version resource is not $version's (above)"

[ $failures -eq 0 ] && echo "check-windows-resources: $exe: GUI, icon 16 to 256 px, version $version"
exit $((failures > 0))
