#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# A player who opens the game (scripts/play.sh, `make run`) is given what building and running
# it need and none of the servers and checkers the tests start; the tests' own command
# (scripts/test.sh, `make test`) still installs all of them. Read from what the scripts and
# the Makefile would run, with install-deps.sh listing instead of installing.
#   check-play-deps.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
fail() { echo "check-play-deps: $*" >&2; exit 1; }
test_only=(xvfb xauth openbox xdotool xclip dbus-daemon at-spi2-core python3-pyatspi pulseaudio pulseaudio-utils
           xsettingsd lintian reuse appstream desktop-file-utils qt6-gtk-platformtheme gnome-themes-extra
           x11-xserver-utils)
needed_to_play=(cmake g++ make qt6-base-dev libcanberra-dev qt6-translations-l10n fonts-liberation)

# The package list of every install-deps.sh that COMMAND (play or test) would run.
installs() {
    local calls
    case $1 in
        play) calls=$(grep -o 'scripts/install-deps.sh[^;&|]*' "$source_dir/scripts/play.sh"
                      make -s -n -B -C "$source_dir" run | grep -o '^scripts/install-deps.sh.*') ;;
        test) calls=$(grep -o 'scripts/install-deps.sh[^;&|]*' "$source_dir/scripts/test.sh"
                      make -s -n -B -C "$source_dir" test | grep -o '^scripts/install-deps.sh.*') ;;
    esac
    [ -n "$calls" ] || fail "nothing installs what $1 needs"
    while read -r script options; do
        # shellcheck disable=SC2086 # the options as the script gives them
        "$source_dir/$script" $options --list || fail "$script $options --list failed"
    done <<<"$calls"
}

play=$(installs play | sort -u)
test=$(installs test | sort -u)
for name in "${test_only[@]}"; do
    ! grep -qx "$name" <<<"$play" || fail "opening the game installs $name, which only the tests need"
    grep -qx "$name" <<<"$test" || fail "the tests' command does not install $name"
done
for name in "${needed_to_play[@]}"; do
    grep -qx "$name" <<<"$play" || fail "opening the game does not install $name"
done
echo "check-play-deps: the game gets $(wc -l <<<"$play") packages, none of the tests' ${#test_only[@]}"
