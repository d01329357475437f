#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The installer as a school runs it, silently, in a Wine prefix of its own begun afresh:
# per user (/CurrentUser: %LOCALAPPDATA%\Programs, HKCU) or per machine (/AllUsers: Program
# Files, HKLM). It must put the deploy directory there as it is, a Start-menu shortcut and
# the uninstall entry of Add/Remove programs; the uninstaller that entry names, run
# silently, must leave the prefix's files and registry as they were before.
#   test-windows-installer.sh SETUP.exe DEPLOY VERSION CurrentUser|AllUsers
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: test-windows-installer.sh SETUP.exe DEPLOY VERSION CurrentUser|AllUsers" >&2; exit 2; }
setup=$(realpath -m "$1") deploy=$(realpath -m "$2") version=$3 mode=$4
[ -f "$setup" ] || { echo "test-windows-installer: no $setup: run make windows" >&2; exit 1; }
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/garbivolta-wine.XXXXXX")
work=$(mktemp -d)
# Wine 10 (Debian 13) aborts at its start whenever TMPDIR is set; its temp folder is the prefix's.
unset TMPDIR
# No menu entries or icons for the host's desktop from the shortcut: Wine's menu builder off.
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
finish() {
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    rm -rf "$WINEPREFIX" "$work"
}
trap finish EXIT
wine() { /usr/lib/wine/wine64 "$@"; }
fail() { echo "test-windows-installer ($mode): $1" >&2; exit 1; }

# The prefix's files, and its registry less what Wine rewrites itself at each start (the
# display adapters it finds, or finds missing without an X server).
snapshot() { # NAME
    (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort) >"$work/$1.files"
    local hive
    for hive in HKLM HKCU; do
        wine reg export "$hive" "$work/$1.$hive.reg" /y >/dev/null 2>&1 || fail "reg export $hive failed"
    done
    python3 - "$work/$1.HKLM.reg" "$work/$1.HKCU.reg" >"$work/$1.registry" <<'PYTHON'
import re, sys
for path in sys.argv[1:]:
    key = None
    for line in open(path, encoding="utf-16").read().splitlines():
        if line.startswith("["):
            key = line
        if re.match(r"\[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\(Class|Video)\\", key or "", re.I) \
                or line.startswith('"DriverDateData"='):
            continue
        print(line)
PYTHON
}

wine wineboot --init >/dev/null 2>&1 || fail "wineboot --init failed"
/usr/lib/wine/wineserver64 -w
snapshot before

case $mode in
    CurrentUser)
        folder="users/$(id -un)/AppData/Local/Programs/GARBIVOLTA" hive=HKCU
        menu="users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" ;;
    AllUsers)
        folder="Program Files/GARBIVOLTA" hive=HKLM
        menu="ProgramData/Microsoft/Windows/Start Menu/Programs" ;;
    *) fail "no install mode $mode (CurrentUser, AllUsers)" ;;
esac
key="$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\GARBIVOLTA"

wine "$setup" /S "/$mode" || fail "the installer ended with status $?"
/usr/lib/wine/wineserver64 -w
installed=$WINEPREFIX/drive_c/$folder
[ -d "$installed" ] || fail "nothing in C:\\${folder//\//\\}"
diff -r --exclude=uninstall.exe "$deploy" "$installed" >&2 || fail "C:\\${folder//\//\\} is not the deploy directory (above)"
[ -f "$installed/uninstall.exe" ] || fail "no uninstaller in C:\\${folder//\//\\}"
[ -f "$WINEPREFIX/drive_c/$menu/GARBIVOLTA.lnk" ] || fail "no shortcut GARBIVOLTA.lnk in C:\\${menu//\//\\}"
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r') || fail "no uninstall entry $key"
value() { sed -n "s/^ *$1 *REG_[A-Z]* *//p" <<<"$entry"; }
[ "$(value DisplayVersion)" = "$version" ] || fail "the uninstall entry's DisplayVersion is \"$(value DisplayVersion)\", not $version"
quiet=$(value QuietUninstallString)
[[ $quiet =~ ^\"(C:\\${folder//\//\\\\}\\uninstall.exe)\"\ (.*)$ ]] ||
    fail "the uninstall entry's QuietUninstallString is \"$quiet\", not C:\\${folder//\//\\}'s uninstaller"

# As Add/Remove programs runs it. The uninstaller copies itself into the temp folder and
# runs that copy, which the server's end waits for. The copy and its folder are deleted at
# Windows' next start, as the copy asked: Wine's next start here.
read -ra arguments <<<"${BASH_REMATCH[2]}"
wine "${BASH_REMATCH[1]}" "${arguments[@]}" || fail "the uninstaller ended with status $?"
/usr/lib/wine/wineserver64 -w
wine wineboot --restart >/dev/null 2>&1 || fail "wineboot --restart failed"
/usr/lib/wine/wineserver64 -w
snapshot after

# The one trace allowed: the copy's folder, once empty, which Wine's start does not remove
# after the copy in it.
grep -Ev '^d users/[^/]+/(AppData/Local/)?Temp/~nsu[^/]*\.tmp$' "$work/after.files" >"$work/after.kept" || true
status=0
diff "$work/before.files" "$work/after.kept" >&2 || { echo "test-windows-installer ($mode): files the uninstaller left (>) or took (<), above" >&2; status=1; }
diff "$work/before.registry" "$work/after.registry" >&2 || { echo "test-windows-installer ($mode): registry keys and values the uninstaller left (>) or took (<), above" >&2; status=1; }
[ $status -eq 0 ] && echo "test-windows-installer ($mode): installed into C:\\${folder//\//\\} with its shortcut and $key; uninstalled without a trace"
exit $status
