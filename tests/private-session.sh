# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the runners of a desktop of the test's own (run-under-wm.sh,
# run-under-wayland.sh): a private X server, a D-Bus session and a runtime folder, all
# gone when the runner ends, however it ends. Set `me` to the runner's name first; add
# what else it starts to `pids`, and its files under "$work".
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

# The desktop's helpers and the program talk to this bus only, never the caller's.
dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/bus" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || { echo "$me: the D-Bus session did not start" >&2; exit 1; }
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY WAYLAND_SOCKET
