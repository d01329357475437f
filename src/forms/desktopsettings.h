// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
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
// Net/SoundThemeName), which GNOME, Xfce, MATE, Cinnamon and KDE keep for their
// programs. Without a settings manager, the defaults: sounds on, the default theme.
DesktopSoundSettings desktopSoundSettings();

} // namespace forms
