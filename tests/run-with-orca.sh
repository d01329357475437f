#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a command beside a real screen reader: the desktop of run-with-atspi.sh, a sound
# server with a null sink (speech-dispatcher, and Orca with it, blocks without a sink),
# speech-dispatcher and Orca, each with a home of its own. The command finds Orca's debug
# log, one "SPEECH OUTPUT" line for each thing said, in $ORCA_LOG. Orca is never started
# with --replace, which ends every Orca of the user.
# When the command fails and ORCA_LOG_KEEP names a file, the log is kept there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != --inside ]; then
    for tool in orca speech-dispatcher pulseaudio pactl; do
        command -v "$tool" >/dev/null || { echo "run-with-orca: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
    done
    exec "$here/run-with-atspi.sh" "$0" --inside "$@"
fi
shift

scratch=$(mktemp -d)
pids=()
# Asks a process to end, and ends it when it has not gone within five seconds: Orca
# stuck in a call to a program that died never gets round to its signal handler.
stop() {
    local tries
    kill "$1" 2>/dev/null || return 0
    for ((tries = 0; tries < 100; tries++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop "${pids[i]}"
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

# Waits up to ten seconds for a condition, polling; says what it waited for when it fails.
await() {
    local what=$1
    shift
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "run-with-orca: timed out waiting for $what" >&2
    return 1
}

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
export XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"

pulseaudio --daemonize=no --exit-idle-time=-1 -n --load="module-null-sink sink_name=nul" \
    --load=module-native-protocol-unix >"$scratch/pulseaudio.log" 2>&1 &
pids+=($!)
await "the sound server" pactl info

speech-dispatcher --run-single --timeout 0 --log-dir "$scratch" >"$scratch/speechd.log" 2>&1 &
pids+=($!)
await "speech-dispatcher" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"

# Orca writes its log in blocks; a test that waits for a line must see it when it is written.
cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<'EOF'
import orca.debug
orca.debug.debugFile.reconfigure(line_buffering=True)
EOF
export ORCA_LOG=$scratch/orca.log
# Orca will not start beside another "running for this session", and looks for one with
# pgrep among every process of the user named orca: another desktop's too (another suite's,
# another checkout's, a chroot's). It is given a pgrep that keeps to this desktop's
# processes, and is started through its interpreter, so that it bears the interpreter's
# name and no other desktop's Orca takes it for its own session's.
mkdir "$scratch/bin"
cat >"$scratch/bin/pgrep" <<EOF
#!/bin/sh
$(command -v pgrep) "\$@" | while read -r pid; do
    grep -qzxF "GARBIVOLTA_TEST_DESKTOP=\$GARBIVOLTA_TEST_DESKTOP" "/proc/\$pid/environ" 2>/dev/null && echo "\$pid"
done
exit 0
EOF
chmod +x "$scratch/bin/pgrep"
orca=$(command -v orca)
read -r shebang <"$orca"
interpreter=${shebang#\#!}
[ "$interpreter" != "$shebang" ] || interpreter=""
PATH=$scratch/bin:$PATH $interpreter "$orca" --debug-file="$ORCA_LOG" >"$scratch/orca.out" 2>&1 &
pids+=($!)
# Orca listens once the registry sends it what a game's moments raise: the window that
# comes to the front, the focus, a name changed, an object shown. Its connection is found
# by its process, whatever Orca's version logs on the way.
/usr/bin/python3 "$here/atspi/registry.py" 20 "$!" window:activate object:state-changed:focused \
    object:property-change:accessible-name object:state-changed:showing ||
    { echo "run-with-orca: Orca did not come to listen; its last words:" >&2
      tail -n 15 "$scratch/orca.out" "$ORCA_LOG" >&2; exit 1; }

status=0
"$@" || status=$?
if [ "$status" -ne 0 ] && [ -n "${ORCA_LOG_KEEP:-}" ]; then
    cp "$ORCA_LOG" "$ORCA_LOG_KEEP"
fi
exit "$status"
