#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that running, building, packaging and testing need, make and
# the compiler included, so it runs before make is there. Silent when everything is already
# there; uses sudo when not run as root.
#
#   scripts/install-deps.sh             everything: what the tests need and all below
#                                       but --render
#   scripts/install-deps.sh --play      what running and building need, and no more
#   scripts/install-deps.sh --package   ... and what `make package` needs
#   scripts/install-deps.sh --render    what scripts/render-pictures.sh needs
#   scripts/install-deps.sh --windows   what scripts/build-windows.sh needs
#   scripts/install-deps.sh [OPTION] --list   the names, one a line, installing nothing
set -euo pipefail

# What the game needs at run time beside the libraries its build pulls in: the fonts its
# design names (or their metric-compatible stand-ins) and the event sound's backend and theme.
run_packages=(
    fonts-liberation fonts-dejavu-core
    libcanberra-pulse sound-theme-freedesktop
    libglib2.0-bin  # gsettings, which reads GNOME's sound settings
)
# What building needs: the tools, Qt with its Catalan translation, which the program embeds,
# and the libraries' headers.
build_packages=(
    cmake ninja-build g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libvulkan-dev libxcb1-dev
    libcanberra-dev qt6-translations-l10n
    libxcb-xkb-dev  # XKB, with which a sound suite counts the X bells
    libxcb-damage0-dev  # the benchmarks see from outside when a window is drawn
    libxcb-icccm4-dev  # the place a window asks for, as the program's own
    libglib2.0-dev  # GLib's log writer, through which its messages become the program's lines
    libdbus-1-dev  # the buses asked before Qt meets them
)
# What `make package` needs: the Debian package tools, and file, with which CPack computes
# the dependencies.
package_packages=(
    dpkg-dev file
)
# What the tests need: a private X server, a window manager and the X tools that drive it,
# a D-Bus session with the accessibility bus, a sound server, a settings daemon, desktop themes
# and monitors, and the checkers of the installed files, the package and the licences.
test_packages=(
    xvfb xauth openbox xdotool x11-utils xclip imagemagick  # import: a failing scenario's screenshot
    dbus-daemon at-spi2-core python3-pyatspi
    pulseaudio pulseaudio-utils xsettingsd
    appstream desktop-file-utils lintian reuse
    gsettings-desktop-schemas  # a settings suite compiles a schema of its own
    metacity xfwm4 mutter kwin-x11 wmctrl  # the window managers of Debian's desktops, and a close from outside
    weston xwayland qt6-wayland  # the game as a native Wayland client (never a dependency of the package)
    orca speech-dispatcher speech-dispatcher-espeak-ng  # a real screen reader listening to a game
    qt6-gtk-platformtheme gnome-themes-extra  # GNOME's dark and high-contrast themes as Qt takes them
    x11-xserver-utils  # xrandr: two monitors on one private X server
)
# The Windows build: the mingw-w64 cross compiler with POSIX threads (std::thread and
# std::mutex, which Qt needs), dpkg-dev for Qt's source (apt-get source), Wine to run the exe,
# Xvfb's tools to look at it under Wine, icotool for its icon, wrestool and Python, which read
# its resources back, and NSIS for its installer (Python writes the zip). Qt for Windows
# itself is built from Debian's qt6-base source; its host tools (moc, rcc, uic) are the
# build's own.
windows_packages=(
    g++-mingw-w64-x86-64-posix dpkg-dev cmake ninja-build
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    wine64
    icoutils nsis  # the exe's icon, the installer
    xvfb xauth openbox xdotool imagemagick dbus-daemon
    x11-utils python3  # xwininfo; the zip's writer and the Linux side of a game under Wine, which counts its X bells
    fonts-liberation
)
# rsvg-convert draws the SVG sources; convert and montage write JPEG, BMP and the sheet.
render_packages=(
    librsvg2-bin imagemagick
)

list=false
group=test
for option in "$@"; do
    case $option in
        --play) group=play ;;
        --package) group=package ;;
        --render) group=render ;;
        --windows) group=windows ;;
        --list) list=true ;;
        *) echo "install-deps: unknown option $option (--play, --package, --render, --windows, --list)" >&2; exit 2 ;;
    esac
done
case $group in
    play) packages=("${run_packages[@]}" "${build_packages[@]}") ;;
    package) packages=("${run_packages[@]}" "${build_packages[@]}" "${package_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}"
                    "${windows_packages[@]}") ;;
    render) packages=("${render_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
esac
if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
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
