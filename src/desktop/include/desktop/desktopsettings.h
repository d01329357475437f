// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace desktop {

// What the desktop says about event sounds: its switch, and the user's sound theme
// (empty for the default, "freedesktop").
struct DesktopSoundSettings {
    bool eventSounds = true;
    QString theme;
};

// Where the desktop keeps them: its X settings manager (XSETTINGS: Net/EnableEventSounds
// and Net/SoundThemeName) when it publishes them, as Xfce's, MATE's, Cinnamon's and KDE's do,
// and GNOME's on X, mirroring its own; otherwise GSettings (org.gnome.desktop.sound:
// event-sounds and theme-name) where that schema is installed, which is where GNOME keeps
// them and all a program on Wayland can read. Without either, the defaults: sounds on,
// the default theme.
//
// Read on the main thread, over the application's X connection; GSettings through its own
// tool (gsettings, a second at most), each time it is asked: the sound asks once a run.
// Linux's alone (soundsettings_linux.cpp): on Windows the user's sound scheme decides.
DesktopSoundSettings desktopSoundSettings();

// The name of the desktop's GTK theme as its X settings manager publishes it (Net/ThemeName);
// empty where there is none.
QString desktopThemeName();

// The sound settings held in the bytes of an XSETTINGS property, read over `settings`;
// whether either was there. Anything malformed ends the reading quietly, keeping what
// came before it.
bool readXSettings(const QByteArray& property, DesktopSoundSettings& settings);

} // namespace desktop
