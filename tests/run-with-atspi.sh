#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a command as a screen reader's desktop would see it: on a private X server with a
# window manager (run-under-xvfb.sh), inside a private D-Bus session that carries the
# accessibility bus, with Qt's accessibility switched on for the programs it starts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
if [ "${1:-}" != --inside ]; then
    command -v dbus-run-session >/dev/null || { echo "run-with-atspi: dbus-run-session is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
    [ -x "$launcher" ] || { echo "run-with-atspi: $launcher is missing (scripts/install-deps.sh installs at-spi2-core)" >&2; exit 1; }
    exec dbus-run-session -- "$here/run-under-xvfb.sh" "$0" --inside "$@"
fi
shift
# A private runtime directory, so that nothing here meets another session's sockets.
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
cleanup() {
    kill "$bus" 2>/dev/null || true
    wait "$bus" 2>/dev/null || true
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
