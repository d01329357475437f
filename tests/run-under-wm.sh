#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a test program on a private X server under the named window manager, in a D-Bus
# session of its own, as a desktop of that kind would: the program is started once the
# window manager has taken the screen (_NET_SUPPORTING_WM_CHECK on the root window).
# Everything started here goes when the program ends, however it ends.
#
#   run-under-wm.sh openbox|metacity|xfwm4|mutter|kwin PROGRAM [ARGUMENT...]
set -euo pipefail
wm_name=$1
shift
case "$wm_name" in
openbox) wm=(openbox --sm-disable) ;;
metacity) wm=(metacity --replace --sm-disable --no-composite) ;;
xfwm4) wm=(xfwm4 --replace --compositor=off --sm-client-disable) ;;
mutter) wm=(mutter --x11 --replace --sm-disable) ;;
kwin) wm=(kwin_x11 --replace) ;;
*) echo "run-under-wm: no window manager called $wm_name" >&2; exit 2 ;;
esac
for tool in Xvfb dbus-daemon xprop "${wm[0]}"; do
    command -v "$tool" >/dev/null || { echo "run-under-wm: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

me=run-under-wm
# shellcheck source=private-session.sh
. "$(dirname "$0")/private-session.sh"
# X11 only: the window manager (kwin is a Qt program too) and the test both on this X server.
export QT_QPA_PLATFORM=xcb
QT_QPA_PLATFORM=xcb "${wm[@]}" >"$work/wm.log" 2>&1 &
pids+=($!)
wm_pid=$!
for _ in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || { echo "run-under-wm: $wm_name ended at start:" >&2; cat "$work/wm.log" >&2; exit 1; }
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
    { echo "run-under-wm: $wm_name did not take the screen" >&2; cat "$work/wm.log" >&2; exit 1; }

export GARBIVOLTA_WINDOW_MANAGER="$wm_name"
status=0
"$@" || status=$?
kill -0 "$wm_pid" 2>/dev/null || { echo "run-under-wm: $wm_name died during the test:" >&2; cat "$work/wm.log" >&2; }
exit "$status"
