#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build as a player meets it, under Wine on a private X server with a window
# manager: opens build-windows/deploy/garbivolta.exe (scripts/build-windows.sh), waits for
# the cover to be drawn, saves it, clicks its button, waits for the board and saves it.
#
#   scripts/check-windows.sh [DIRECTORY]   the screenshots cover.png and board.png
#                                          (build-windows/screenshots by default)
#
# Wine draws its own frames and has no sound scheme or UI Automation: what this shows is
# the windows' insides, the plugins and the DLLs the program finds, not Windows' frames.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${GARBIVOLTA_WINDOWS_DESKTOP:-}" ]; then
    # Once more on a desktop of its own, which the runner takes down whatever happens.
    exec env GARBIVOLTA_WINDOWS_DESKTOP=1 "$here/tests/run-under-xvfb.sh" "$0" "$@"
fi

deploy=$here/build-windows/deploy
shots=$(realpath -m "${1:-$here/build-windows/screenshots}")
[ -x "$deploy/garbivolta.exe" ] || { echo "check-windows: no $deploy/garbivolta.exe: run scripts/build-windows.sh" >&2; exit 1; }
mkdir -p "$shots"

wine=/usr/lib/wine/wine64
# A Wine of its own for each run, begun afresh: nothing a previous run left shapes this one.
WINEPREFIX=$(mktemp -d /tmp/garbivolta-wine.XXXXXX)
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
# Wine 10 (Debian 13) aborts at its start whenever TMPDIR is set; its temp folder is the prefix's.
unset TMPDIR
game=""
finish() {
    [ -z "$game" ] || kill "$game" 2>/dev/null || true
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap finish EXIT

fail() {
    echo "check-windows: $1" >&2
    import -window root "$shots/failed.png" 2>/dev/null && echo "check-windows: the screen: $shots/failed.png" >&2
    exit 1
}

"$wine" wineboot --init >/dev/null 2>&1 || fail "wineboot --init failed"

# A window holds more than a few colours once Qt has drawn its pictures into it; before
# then Wine shows it blank.
wait_drawn() { # WINDOW-NAME; prints the X window's id
    local id="" deadline=$((SECONDS + 20))
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ] && [ "$(import -window "$id" -format '%k' info: 2>/dev/null || echo 0)" -gt 64 ]; then
            echo "$id"
            return 0
        fi
        xdotool sleep 0.2
    done
    fail "no window named \"$1\" drawn within 20 s"
}

(cd "$deploy" && exec "$wine" garbivolta.exe) >"$shots/game.log" 2>&1 &
game=$!

cover=$(wait_drawn "^Què saps d'Orvalleda\?$")
import -window root "$shots/cover.png"
# The cover's button, D'acord, by its place in the design (3600, 5160 twips; 1455 × 495).
xdotool mousemove --window "$cover" $(((3600 + 1455 / 2) / 15)) $(((5160 + 495 / 2) / 15)) click 1
wait_drawn "^GARBIVOLTA: el joc d'Orvalleda$" >/dev/null
import -window root "$shots/board.png"
kill -0 "$game" 2>/dev/null || fail "the game ended by itself (its output: $shots/game.log)"
echo "check-windows: $shots/cover.png and $shots/board.png"
