#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Opens the game, or says in one line why it cannot.
set -u
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "garbivolta: no display to open the game on (DISPLAY and WAYLAND_DISPLAY are unset)" >&2
    exit 1
fi
exec "$1"
