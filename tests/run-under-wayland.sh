#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a test program as a native Wayland client of the named compositor, nested in a
# private X server (which lets xdotool drive the compositor's pointer and keyboard), on a
# desktop of its own as run-under-xvfb.sh makes it: a D-Bus session bus, and nothing left
# running however it ends. The program starts once the compositor's socket is there.
#   run-under-wayland.sh weston|mutter COMMAND [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/support/desktop.sh"
desktop_guard "$0" "$@"

[ $# -ge 2 ] || desktop_fail "usage: run-under-wayland.sh weston|mutter COMMAND [ARGUMENT...]"
compositor=$1
shift
socket=garbivolta-test
case $compositor in
    # --debug lets weston-debug read the scene graph: titles and places of the windows.
    weston) command=(weston --backend=x11-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=900 --debug) ;;
    mutter) command=(env MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x900 mutter --nested --wayland --no-x11
                     --wayland-display="$socket" --sm-disable) ;;
    *) desktop_fail "no compositor called $compositor" ;;
esac
command -v "$compositor" >/dev/null || desktop_fail "$compositor is missing (scripts/install-deps.sh installs it)"

desktop_begin
desktop_bus
desktop_x
"${command[@]}" >"$desktop_scratch/compositor.log" 2>&1 &
pid=$! deadline=$((SECONDS + desktop_bound))
until [ -S "$XDG_RUNTIME_DIR/$socket" ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$desktop_scratch/compositor.log" >&2; desktop_fail "$compositor ended at start"; }
    [ "$SECONDS" -lt "$deadline" ] || desktop_fail "$compositor did not open its socket within $desktop_bound s"
    sleep 0.05
done
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland GARBIVOLTA_COMPOSITOR=$compositor
desktop_run "$@"
