// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/services.h"

namespace forms {

// Installs the run time for the life of the application object: services (the real ones
// open the event sound once the first window has painted its first frame), fonts, Qt's own texts in Catalan, what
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
