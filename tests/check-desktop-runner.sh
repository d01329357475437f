#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The desktop runner gives the command a desktop that is ready (the window manager has
# taken the screen, started once more if it ended as it started; the session bus answers), hands back its status, and leaves nothing
# behind however it ends: the command passing, failing, the runner terminated (as when
# ctest dies) or the whole process group interrupted (Ctrl+C). What must go includes a
# process the command started in its own session, which no group kill reaches.
#   check-desktop-runner.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runner=$here/run-under-xvfb.sh
notes=$(mktemp -d)
trap 'rm -rf "$notes"' EXIT
fail() { echo "check-desktop-runner: $*" >&2; exit 1; }

"$runner" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id #"' ||
    fail "the command started before the window manager had taken the screen"
"$runner" dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null ||
    fail "the command has no session bus"
# A window manager that ends before it has taken the screen is started once more; one that
# keeps ending fails the run before the command starts.
printf '#!/bin/sh\n[ -e "$0.tried" ] && exec openbox\ntouch "$0.tried"\nexit 4\n' >"$notes/once"
printf '#!/bin/sh\nexit 4\n' >"$notes/never"
chmod +x "$notes/once" "$notes/never"
"$runner" --wm "$notes/once" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id #"' 2>/dev/null ||
    fail "a window manager that ended once as it started was not started again"
if "$runner" --wm "$notes/never" touch "$notes/ran" 2>/dev/null; then
    fail "a window manager that never took the screen did not fail the run"
fi
[ ! -e "$notes/ran" ] || fail "the command started without a window manager"
# Two monitors side by side are there when the command starts; a theme's settings manager
# has published the theme's name.
"$runner" --monitors 2 sh -c 'xrandr --listmonitors | grep -q "^ 0: MONITOR0 1280/338x900/238+0+0" &&
                             xrandr --listmonitors | grep -q "^ 1: MONITOR1 1280/338x900/238+1280+0"' ||
    fail "the command did not start on two monitors: $("$runner" --monitors 2 xrandr --listmonitors 2>&1 | tr '\n' ' ')"
"$runner" --theme adwaita-dark sh -c '[ "$XDG_CURRENT_DESKTOP" = GNOME ] &&
    for window in $(xwininfo -root -children | grep -o "^ *0x[0-9a-f]*"); do
        xprop -id $window _XSETTINGS_SETTINGS | grep -q "= " && exit 0
    done; exit 1' || fail "the command started before the settings manager had published the dark theme"
"$runner" --theme breeze-dark sh -c 'grep -q "^ColorScheme=BreezeDark" "$XDG_CONFIG_HOME/kdeglobals"' ||
    fail "the command has no Breeze Dark colours"
status=0
"$runner" sh -c 'exit 7' || status=$?
[ $status -eq 7 ] || fail "the command's status 7 came back as $status"

# The command notes what it started and what runs in its session, then ends as told.
# (What it leaves holds none of the output, so that a runner that fails to end it makes
# this check fail rather than wait.)
command='
    sleep 300 >/dev/null 2>&1 & echo $! >"$1/started"
    setsid sleep 300 >/dev/null 2>&1 & echo $! >>"$1/started"
    grep -lzxF "GARBIVOLTA_TEST_DESKTOP=$GARBIVOLTA_TEST_DESKTOP" /proc/[0-9]*/environ 2>/dev/null |
        sed "s|/proc/||; s|/environ||" >"$1/session"
    echo "$TMPDIR" >"$1/tmpdir"
    touch "$1/ready"
    case $2 in pass) exit 0 ;; fail) exit 1 ;; *) sleep 300 ;; esac'
interrupted() { # becomes the runner, in a process group of its own, with Ctrl+C's signal not ignored
    exec setsid python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.execv(sys.argv[1], sys.argv[1:])' "$@"
}
gone() { # the process no longer runs (a zombie waiting for init counts as gone)
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$state" = Z ]
}
for end in pass fail terminate interrupt; do
    rm -f "$notes"/*
    case $end in
        pass | fail) "$runner" sh -c "$command" sh "$notes" "$end" || true ;;
        terminate | interrupt)
            interrupted "$runner" sh -c "$command" sh "$notes" "$end" &
            runner_pid=$!
            for _ in $(seq 200); do [ -e "$notes/ready" ] && break; sleep 0.1; done
            [ -e "$notes/ready" ] || fail "$end: the command never got going"
            if [ $end = terminate ]; then kill -TERM $runner_pid; else kill -INT -- -$runner_pid; fi
            wait $runner_pid || true ;;
    esac
    [ -s "$notes/session" ] || fail "$end: the command saw nothing of its session"
    for pid in $(cat "$notes/started" "$notes/session"); do
        gone "$pid" || fail "$end: $(ps -o pid=,args= -p "$pid") outlived the runner"
    done
    [ ! -e "$(cat "$notes/tmpdir")" ] || fail "$end: the temporary directory $(cat "$notes/tmpdir") outlived the runner"
    echo "check-desktop-runner: $end: nothing left of $(wc -w <"$notes/session") processes"
done
