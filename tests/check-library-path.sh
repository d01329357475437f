#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The program never looks for its libraries in the directory it is started from: started
# in a directory that holds a planted libcanberra.so.0 (whose constructor leaves a mark),
# it loads the system's library and the plant's constructor never runs. The check takes the
# program past the cover, where the sound begins, and looks at what it has mapped. Each
# program's RUNPATH, if it has one, names absolute directories only (an empty entry is the
# current directory). The plant is first shown to load when it is searched for on purpose
# (LD_LIBRARY_PATH), so that a plant that could never load cannot make the check pass.
#   run-under-xvfb.sh check-library-path.sh PROGRAM...
set -euo pipefail
work=$(mktemp -d)
chmod 700 "$work"
child=
cleanup() {
    [ -z "$child" ] || { kill "$child" 2>/dev/null || true; wait "$child" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-library-path: $*" >&2; exit 1; }
library=libcanberra.so.0
cover="Què saps d'Orvalleda"

# Starts PROGRAM in the plant's directory with the environment given before it, closes the
# cover with its button's access key, waits until the program has mapped $library, sets
# `mapped` to the path it mapped it from, and stops it. No sound server: nothing is heard.
start_in_plant() {
    local program=${*: -1}
    (cd "$work/plant" && exec env "${@:1:$#-1}" XDG_RUNTIME_DIR="$work" PULSE_SERVER=unix:/nonexistent/pulse/native \
        "$program" >"$work/log" 2>&1) &
    child=$!
    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$child" --name "$cover" | head -1) || true
    [ -n "$window" ] || { cat "$work/log" >&2; fail "$program did not show its cover in 10 s"; }
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+a
    mapped=
    for _ in $(seq 200); do
        mapped=$(awk -v lib="/$library" 'index($6, lib) && !seen[$6]++ {print $6}' "/proc/$child/maps" 2>/dev/null) || true
        [ -n "$mapped" ] && break
        kill -0 "$child" 2>/dev/null || { cat "$work/log" >&2; fail "$program ended before it loaded $library"; }
        sleep 0.05
    done
    kill "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
    child=
    [ -n "$mapped" ] || { cat "$work/log" >&2; fail "$program did not load $library in 10 s once its cover had gone"; }
}

for program in "$@"; do
    program=$(readlink -f "$program")
    runpath=$(readelf -d "$program" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
    if [ -n "$runpath" ]; then
        IFS=: read -r -a entries <<<"$runpath:"
        for entry in "${entries[@]}"; do
            [ "${entry:0:1}" = / ] || fail "$program searches a relative directory '$entry' (RUNPATH [$runpath])"
        done
    fi

    # A stand-in for every function the program calls in the library, so that the plant,
    # once loaded, is the one the program uses.
    rm -rf "$work/plant" && mkdir "$work/plant"
    {
        echo "#include <fcntl.h>"
        echo "#include <unistd.h>"
        echo "extern \"C\" __attribute__((constructor)) void planted() { close(open(\"$work/planted-ran\", O_CREAT | O_WRONLY, 0644)); }"
        strings "$program" | grep -xE 'ca_[a-z_]+' | sort -u | awk '{print "extern \"C\" int " $1 "() { return -1; }"}'
    } >"$work/plant.cpp"
    grep -q ca_context_create "$work/plant.cpp" || fail "$program names no function of $library: is it still what it links?"
    "${CXX:-c++}" -shared -fPIC -Wl,-soname,$library -o "$work/plant/$library" "$work/plant.cpp" ||
        fail "could not build the plant"

    rm -f "$work/planted-ran"
    start_in_plant LD_LIBRARY_PATH="$work/plant" "$program"
    [ "$mapped" = "$work/plant/$library" ] && [ -e "$work/planted-ran" ] ||
        fail "the plant did not load even through LD_LIBRARY_PATH (mapped: $mapped): the check proves nothing"

    rm -f "$work/planted-ran"
    start_in_plant -u LD_LIBRARY_PATH "$program"
    [ "$mapped" != "$work/plant/$library" ] && [ ! -e "$work/planted-ran" ] ||
        fail "$program loaded $library from the directory it was started in"
    echo "check-library-path: $program loads $mapped, not the plant in its working directory"
done
