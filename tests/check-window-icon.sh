#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The program's windows hand the X server only small icons (16, 32 and 48 pixels): Qt
# sends every size the window icon holds with every window, and the large ones are the
# icon theme's. The cover gets its icon once it is on the screen.
#   run-under-xvfb.sh check-window-icon.sh PROGRAM
set -uo pipefail
fail() { echo "check-window-icon: $*" >&2; exit 1; }
runtime=$(mktemp -d)
chmod 700 "$runtime"
program="" bus=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$bus" ] && kill "$bus" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
# A session bus of its own, and no sound server: neither is what this looks at.
{ read -r address && read -r bus; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
[ -n "$bus" ] || fail "no session bus could be started"
DBUS_SESSION_BUS_ADDRESS=$address XDG_RUNTIME_DIR=$runtime PULSE_SERVER=unix:/nonexistent/pulse/native \
    "$1" >/dev/null 2>&1 &
program=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "Què saps d'Orvalleda" | head -1)
[ -n "$window" ] || fail "the cover was not mapped within 10 s"
# The icon is set once the cover's first frame is on the screen.
icon_sizes() {
    xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -dc '0-9x \n' | tr -d ' ' | paste -sd ' '
}
for _ in $(seq 100); do
    sizes=$(icon_sizes)
    [ -n "$sizes" ] && break
    sleep 0.05
done
[ "$sizes" = "16x16 32x32 48x48" ] || fail "the cover's icon holds the sizes '$sizes', not 16x16 32x32 48x48"
echo "check-window-icon: the cover's icon holds $sizes"
