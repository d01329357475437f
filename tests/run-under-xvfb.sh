#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a test program on a desktop of its own, as a real one would give it: a private X
# server, a window manager that has taken the screen before the first window is mapped,
# and a D-Bus session bus, so that nothing autolaunches one. Whatever it started, and
# whatever that started, is gone when it returns: after a pass, a failure, Ctrl+C, or
# the end of its own parent.
#   run-under-xvfb.sh [--wm NAME] [--monitors COUNT] [--theme NAME] COMMAND [ARGUMENT...]
# The window manager is openbox unless --wm or GARBIVOLTA_TEST_WM names another:
# metacity, xfwm4, mutter, kwin, a command line of one that sets _NET_SUPPORTING_WM_CHECK,
# or none. --monitors gives the screen that many monitors of 1280 × 900 side by side;
# --theme the desktop's colours: adwaita, adwaita-dark, breeze-dark or high-contrast.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/support/desktop.sh"
desktop_guard "$0" "$@"

usage="usage: run-under-xvfb.sh [--wm NAME] [--monitors COUNT] [--theme NAME] COMMAND [ARGUMENT...]"
wm=${GARBIVOLTA_TEST_WM:-openbox}
monitors=""
theme=""
while [ $# -gt 0 ]; do
    case $1 in
        --wm | --monitors | --theme) [ $# -ge 2 ] || desktop_fail "$1 needs a value" ;;
        *) break ;;
    esac
    case $1 in
        --wm) wm=$2 ;;
        --monitors) [[ $2 =~ ^[1-4]$ ]] || desktop_fail "--monitors takes 1 to 4, not $2"; monitors=$2 ;;
        --theme) theme=$2 ;;
    esac
    shift 2
done
[ $# -gt 0 ] || desktop_fail "$usage"

desktop_begin
desktop_bus
desktop_x ${monitors:+"$monitors"}
[ -z "$theme" ] || desktop_theme "$theme"
desktop_wm "$wm"
desktop_run "$@"
