#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# `make bench`: runs the benchmarks, offscreen when there is no display, in a runtime
# directory of their own. On X they also get a session bus and a sound server of their own
# (PulseAudio with a null sink), so that the program meets real services, and nobody else's:
#   bench/run-bench.sh build/bench/garbivolta_bench
#   tests/run-under-xvfb.sh bench/run-bench.sh build/bench/garbivolta_bench   # on a private X server
set -euo pipefail
bench=$1

tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Polls for a server to answer, for ten seconds at most.
ready() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "run-bench: $what did not start" >&2
    exit 1
}

export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No client may start a sound server of its own behind the benchmark's back.
printf 'autospawn = no\n' >"$tmp/client.conf"
export PULSE_CLIENTCONFIG=$tmp/client.conf
if [ -n "${DISPLAY:-}" ]; then
    mkfifo "$tmp/bus"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$tmp/bus" >/dev/null 2>&1 &
    pids+=($!)
    read -r DBUS_SESSION_BUS_ADDRESS <"$tmp/bus"
    export DBUS_SESSION_BUS_ADDRESS

    pulseaudio --daemonize=no --exit-idle-time=-1 -n --load="module-null-sink sink_name=nul" \
        --load=module-native-protocol-unix >/dev/null 2>&1 &
    pids+=($!)
    export GARBIVOLTA_BENCH_SOUND_SERVER_PID=$!
    ready "the sound server" pactl info
fi
"$bench"
