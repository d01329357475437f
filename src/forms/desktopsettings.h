// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace forms {

// What the desktop says about event sounds: its switch, and the user's sound theme
// (empty for the default, "freedesktop").
struct DesktopSoundSettings {
    bool eventSounds = true;
    QString theme;
};

// Read from the X settings manager (XSETTINGS: Net/EnableEventSounds and
// Net/SoundThemeName) when it publishes them, as Xfce's, MATE's, Cinnamon's and KDE's do,
// and GNOME's on X, mirroring its own; otherwise from GSettings (org.gnome.desktop.sound:
// event-sounds and theme-name) where that schema is installed, which is where GNOME keeps
// them and all a program on Wayland can read. Without either, the defaults: sounds on,
// the default theme. GSettings' usual store (dconf) is read from its file; only its change
// notices use the session bus, and never wait for it.
DesktopSoundSettings desktopSoundSettings();

} // namespace forms
