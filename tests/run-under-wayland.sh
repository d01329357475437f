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

pids=()
work=$(mktemp -d)
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
read -r display <"$work/display"
export DISPLAY=":$display"

dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/bus" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || { echo "run-under-wayland: the D-Bus session did not start" >&2; exit 1; }
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
socket=garbivolta-test
unset WAYLAND_DISPLAY WAYLAND_SOCKET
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
