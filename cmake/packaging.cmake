# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# `make package` (scripts/build-package.sh, then cpack) builds a Debian package of what
# `cmake --install` puts in place, stripped, with its library dependencies computed by
# dpkg-shlibdeps. The maintainer and the home page are the project's cache settings.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME garbivolta)
set(CPACK_PACKAGE_VENDOR "L'escola d'Orvalleda")
set(CPACK_PACKAGE_CONTACT "${GARBIVOLTA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board game with a quiz about the town of Orvalleda")
# Below the summary, lines as the control file wants them: under 80 columns, a paragraph
# break as an empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "GARBIVOLTA, el joc d'Orvalleda, is a single-player board game, all in
Catalan. Throw the die and walk the token along a board of 32 pictures of
the town; a throw that goes past the last square bounces back from it.

The squares with the town's crest open a quiz: draw a question about
Orvalleda and type the answer. Land exactly on the last square to win.

The game can be played with the keyboard alone and with a screen reader.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GARBIVOLTA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The metric-compatible stand-ins for the design's fonts, which no library names. (Qt's X11
# platform plugin comes with libqt6gui6.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The event sound reaches PulseAudio or PipeWire through this libcanberra backend and plays
# the theme's bell; without them the game falls back to the X bell. GNOME's sound settings
# are read with GSettings' own tool where no X settings manager gives them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, sound-theme-freedesktop, libglib2.0-bin")

include(CPack)
