// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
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
// the default theme. GSettings is read once a run, in a child process given a second:
// its usual store (dconf) would otherwise leave threads behind in the program that watch
// it over the session bus.
DesktopSoundSettings desktopSoundSettings();

// Starts reading GSettings now, for desktopSoundSettings() to take when it is needed. Call
// while the program has no thread but its main one (before the application object): the
// child then loads GIO and the six libraries it brings itself, and the program never does.
// Without it, the program loads them before it forks the child, once it has threads.
void askGSettingsAhead();

// The name of the desktop's GTK theme as its X settings manager publishes it (Net/ThemeName);
// empty where there is none.
QString desktopThemeName();

// The sound settings held in the bytes of an XSETTINGS property, read over `settings`;
// whether either was there. Anything malformed ends the reading quietly, keeping what
// came before it.
bool readXSettings(const QByteArray& property, DesktopSoundSettings& settings);

} // namespace forms
