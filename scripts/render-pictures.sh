#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Renders the picture sources (assets/svg/*.svg) into the files the build embeds
# (assets/pictures/): board pictures as JPEG, the cover as an uncompressed 24-bit
# BMP, each at 1x (82 x 123) and 2x (164 x 246); and the program's icon from the
# crest (assets/icons/). The build never runs this; run it after editing a source
# and commit what it writes.
#
#   scripts/render-pictures.sh [NAME...]      render all sources, or only NAME.svg
#   scripts/render-pictures.sh --sheet FILE   also write a contact sheet PNG of the 1x set
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/assets/svg
out=$root/assets/pictures
cover=cover-church

sheet=""
names=()
while [ $# -gt 0 ]; do
    case $1 in
        --sheet) sheet=$2; shift 2 ;;
        *) names+=("$1"); shift ;;
    esac
done
if [ ${#names[@]} -eq 0 ]; then
    for f in "$src"/*.svg; do names+=("$(basename "$f" .svg)"); done
fi

"$root/scripts/install-deps.sh" --render

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

for name in "${names[@]}"; do
    for scale in 1 2; do
        suffix=""; [ $scale = 2 ] && suffix="@2x"
        png=$tmp/$name$suffix.png
        rsvg-convert -w $((82 * scale)) -h $((123 * scale)) "$src/$name.svg" -o "$png"
        if [ "$name" = $cover ]; then
            convert "$png" -background white -alpha remove -alpha off -type TrueColor \
                -compress None "BMP3:$out/$name$suffix.bmp"
        else
            # 4:4:4 keeps the crest's red edges sharp; quality 92 keeps the fine lines.
            convert "$png" -background white -alpha remove -alpha off -strip \
                -sampling-factor 4:4:4 -quality 92 "$out/$name$suffix.jpg"
        fi
    done
done

# The program's icon is the crest, cropped square around its ring and crown: kept as
# SVG for the scalable icon and rendered at the hicolor theme's usual sizes.
icons=$root/assets/icons
mkdir -p "$icons"
sed 's/viewBox="0 0 82 123" width="82" height="123"/viewBox="-8 2 98 98" width="98" height="98"/' \
    "$src/crest.svg" > "$icons/garbivolta.svg"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w $size -h $size "$icons/garbivolta.svg" -o "$icons/garbivolta-$size.png"
done

if [ -n "$sheet" ]; then
    shopt -s nullglob
    files=()
    for f in "$out"/*.jpg "$out"/*.bmp; do
        case $f in *@2x.*) ;; *) files+=("$f") ;; esac
    done
    montage -label '%t' -pointsize 9 "${files[@]}" -tile 8x -geometry +6+6 -background '#dddddd' "$sheet"
    echo "contact sheet: $sheet"
fi
