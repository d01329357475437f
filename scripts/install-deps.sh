#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that building, running and testing need, make and the
# compiler included, so it runs before make is there. Silent when everything is already
# there; uses sudo when not run as root.
#
#   scripts/install-deps.sh            what building, running and testing need
#   scripts/install-deps.sh --render   what scripts/render-pictures.sh needs
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libvulkan-dev libxcb1-dev
    fonts-liberation fonts-dejavu-core
    xvfb xauth openbox xdotool x11-utils xclip
    dbus-daemon at-spi2-core python3-pyatspi
    libcanberra-dev libcanberra-pulse sound-theme-freedesktop qt6-translations-l10n
    pulseaudio pulseaudio-utils xsettingsd libxcb-xkb-dev  # test: libxcb-xkb-dev counts the X bells rung
    appstream desktop-file-utils dpkg-dev file
)
if [ "${1:-}" = --render ]; then
    # rsvg-convert draws the SVG sources; convert and montage write JPEG, BMP and the sheet.
    packages=(librsvg2-bin imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
# The lock timeout waits for another installation to finish rather than failing on its lock.
apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install-deps: not root and no sudo; install: ${missing[*]}" >&2; exit 1; }
    # env sets the frontend on the far side of sudo, which drops the caller's environment.
    apt_get=(sudo "${apt_get[@]}")
fi
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
