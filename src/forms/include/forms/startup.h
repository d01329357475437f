// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/services.h"

namespace forms {

// What the desktop and its window lists know the program by.
struct ProgramNames {
    const char* name;            // the application's and its settings' name
    const char* version;
    const char* desktopFileName; // its desktop entry, without ".desktop"
    const char* icon;            // the window icon's pictures, "%1" for their size (16, 32, 48); or none
};

// Starts the program, one step after another, and shows its first window until the
// program ends; the status to leave with:
// 1. Qt's messages as the program's own lines (installMessageHandler);
// 2. the checks before Qt: a scale factor (QT_SCALE_FACTOR, each of QT_SCREEN_SCALE_FACTORS)
//    that is not a number from 0.5 to 5, or a font resolution (QT_FONT_DPI) that is not one
//    from 48 to 480, a window system (QT_QPA_PLATFORM) that Qt has no plugin for, a Wayland
//    session without Qt's Wayland plugin (the game goes to XWayland, or says which package
//    is missing) or whose display does not answer;
// 3. the display: without one that opens, one line saying which, where Qt would abort
//    with advice to reinstall;
// 4. the buses: one that never answers is turned off for the run (settleBuses);
// 5. the application object, named for the desktop;
// 6. the run time (Runtime), with the real services or `services`;
// 7. the first window (`firstWindow`, say forms::run<frmJoc>), and the window icon once
//    the first frame is on the screen.
// What a check refuses is one `garbivolta:` line and status 1: the player asked for it,
// and running anyway at another size or on another window system would only hide the
// mistake.
int runProgram(int& argc, char** argv, const ProgramNames& names, int (*firstWindow)(), Services* services = nullptr);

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
