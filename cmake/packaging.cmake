# `make package` (cpack) builds a Debian package of what `cmake --install` puts in place,
# stripped, with its library dependencies computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME garbivolta)
set(CPACK_PACKAGE_VENDOR "L'escola d'Orvalleda")
set(CPACK_PACKAGE_CONTACT "L'escola d'Orvalleda")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "board game with a quiz about the town of Orvalleda")
set(CPACK_PACKAGE_DESCRIPTION "GARBIVOLTA, el joc d'Orvalleda: throw the die and walk the token \
along a board of 32 pictures of the town; the crest squares ask a question about Orvalleda. \
A single-player game, all in Catalan.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so invisible to dpkg-shlibdeps: Qt's X11 platform plugin, the
# metric-compatible stand-ins for the design's fonts, and the event sound theme.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, sound-theme-freedesktop")
# The event sound reaches PulseAudio or PipeWire through this libcanberra backend;
# without it the game falls back to the X bell.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse")

include(CPack)
