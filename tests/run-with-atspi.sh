#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a command as a screen reader's desktop would see it: on a private desktop
# (run-under-xvfb.sh: X server, window manager, D-Bus session) that also carries the
# accessibility bus, with Qt's accessibility switched on for the programs it starts.
#   run-with-atspi.sh COMMAND [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
if [ "${1:-}" != --inside ]; then
    [ -x "$launcher" ] || { echo "run-with-atspi: $launcher is missing (scripts/install-deps.sh installs at-spi2-core)" >&2; exit 1; }
    exec "$here/run-under-xvfb.sh" "$0" --inside "$@"
fi
shift
# The desktop's end takes the launcher and its bus with everything else.
"$launcher" --launch-immediately >/dev/null 2>&1 &
# A program that comes before the bus would find no screen reader's desktop at all.
/usr/bin/python3 "$here/atspi/registry.py" 20 ||
    { echo "run-with-atspi: timed out waiting for the accessibility registry" >&2; exit 1; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec "$@"
