#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a Windows program of the Windows build under Wine, as ctest's emulator for that
# build: a Wine of its own begun afresh for each run, so that nothing one suite leaves
# shapes the next, and taken down, its server included, however the program ends.
#   run-under-wine.sh PROGRAM.exe [ARGUMENT...]
# The DLLs come from WINEPATH, which the tests' environment sets. Wine hands a Windows
# program no QT_* variable of Unix's: WINEQT_X arrives as QT_X.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: run-under-wine.sh PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/garbivolta-wine.XXXXXX")
export WINEPREFIX WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
# Wine 10 (Debian 13) aborts at its start whenever TMPDIR is set; its temp folder is the prefix's.
unset TMPDIR
finish() {
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap finish EXIT
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || { echo "run-under-wine: wineboot --init failed" >&2; exit 1; }
status=0
/usr/lib/wine/wine64 "$@" || status=$?
# The program's end is not the prefix's: its services go with the server, waited for here.
/usr/lib/wine/wineserver64 -w 2>/dev/null || true
exit $status
