#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The program started as root without a session (no XDG_RUNTIME_DIR) and without a sound
# server prints nothing: Qt's notices about the runtime directory are not the player's.
# It has a D-Bus session bus of its own all the same, so that nothing it does meets
# another session's, and what it started is gone at the end (support/desktop.sh).
#   check-quiet-start.sh PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/support/desktop.sh"
desktop_guard "$0" "$@"
desktop_begin
desktop_bus
# (a server address that leads nowhere, so that no client starts a server of its own)
out=$(env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY PULSE_SERVER=unix:/nonexistent/pulse/native \
      QT_QPA_PLATFORM=offscreen timeout -s TERM 2 "$1" 2>&1)
status=$?
[ $status -eq 124 ] || { echo "check-quiet-start: the program ended by itself (status $status): $out" >&2; exit 1; }
[ -z "$out" ] || { echo "check-quiet-start: the program printed: $out" >&2; exit 1; }
echo "check-quiet-start: nothing printed in 2 s"
