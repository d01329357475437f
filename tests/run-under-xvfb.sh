#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a test program on a desktop of its own, as a real one would give it: a private X
# server, a window manager that has taken the screen before the first window is mapped,
# and a D-Bus session bus, so that nothing autolaunches one. Whatever it started, and
# whatever that started, is gone when it returns: after a pass, a failure, Ctrl+C, or
# the end of its own parent.
#   run-under-xvfb.sh [--wm NAME] COMMAND [ARGUMENT...]
# The window manager is openbox unless --wm or GARBIVOLTA_TEST_WM names another:
# metacity, xfwm4, mutter, kwin, a command line of one that sets _NET_SUPPORTING_WM_CHECK,
# or none.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/support/desktop.sh"
desktop_guard "$0" "$@"

wm=${GARBIVOLTA_TEST_WM:-openbox}
if [ "${1:-}" = --wm ]; then
    [ $# -ge 2 ] || desktop_fail "--wm needs a window manager"
    wm=$2
    shift 2
fi
[ $# -gt 0 ] || desktop_fail "usage: run-under-xvfb.sh [--wm NAME] COMMAND [ARGUMENT...]"

desktop_begin
desktop_bus
desktop_x
desktop_wm "$wm"
desktop_run "$@"
