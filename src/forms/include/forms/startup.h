// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/services.h"

namespace forms {

// Looks at what the environment asks of Qt before Qt reads it, where Qt itself would
// crash, hang, draw windows thousands of pixels wide or blame the wrong thing:
// - a scale factor (QT_SCALE_FACTOR, each of QT_SCREEN_SCALE_FACTORS) that is not a
//   number from 0.5 to 5, or a font resolution (QT_FONT_DPI) that is not one from 48 to
//   480;
// - a window system (QT_QPA_PLATFORM) that Qt has no plugin name for;
// - a Wayland session: without Qt's Wayland plugin the game runs on the session's X
//   display (XWayland) when there is one, and says which Debian package is missing when
//   there is none; a Wayland display that does not answer is named.
// A setting it refuses is one `garbivolta:` line and status 1: the player asked for it,
// and running anyway at another size or on another window system would only hide the
// mistake. Also routes the sound library's own messages to the system log, where they
// do not appear on the player's terminal without the program's name. Call first in
// main, before anything else starts a thread.
void checkStartupSettings();

// Installs the run time for the life of the application object: services (the real ones
// open the event sound once the first window has closed), fonts, Qt's own texts in Catalan, what
// assistive technology is told about the controls, and the rule that the program ends
// when its last window is unloaded.
class Runtime {
public:
    explicit Runtime(Services* services = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Services& services() { return forms::services(); }

private:
    Services* previous_;
};

} // namespace forms
