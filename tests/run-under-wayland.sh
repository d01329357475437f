#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a test program as a native Wayland client of the named compositor, nested in a
# private X server (which lets xdotool drive the compositor's pointer and keyboard), in a
# D-Bus session of its own. The program starts once the compositor's socket answers;
# everything started here goes when the program ends, however it ends.
#
#   run-under-wayland.sh weston|mutter PROGRAM [ARGUMENT...]
set -euo pipefail
compositor=$1
shift
for tool in Xvfb dbus-daemon "$compositor"; do
    command -v "$tool" >/dev/null || { echo "run-under-wayland: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

me=run-under-wayland
# shellcheck source=private-session.sh
. "$(dirname "$0")/private-session.sh"
socket=garbivolta-test
case "$compositor" in
weston)
    # --debug lets weston-debug read the scene graph: titles and places of the windows.
    weston --backend=x11-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=900 --debug \
        >"$work/compositor.log" 2>&1 &
    ;;
mutter)
    MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x900 mutter --nested --wayland --no-x11 --wayland-display="$socket" \
        --sm-disable >"$work/compositor.log" 2>&1 &
    ;;
*) echo "run-under-wayland: no compositor called $compositor" >&2; exit 2 ;;
esac
pids+=($!)
compositor_pid=$!
for _ in $(seq 400); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$compositor_pid" 2>/dev/null || { echo "run-under-wayland: $compositor ended at start:" >&2; cat "$work/compositor.log" >&2; exit 1; }
    sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "run-under-wayland: $compositor did not open its socket" >&2; exit 1; }

export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland GARBIVOLTA_COMPOSITOR="$compositor"
status=0
"$@" || status=$?
kill -0 "$compositor_pid" 2>/dev/null || { echo "run-under-wayland: $compositor died during the test:" >&2; cat "$work/compositor.log" >&2; }
exit "$status"
