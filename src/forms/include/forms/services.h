// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace forms {

// The side effects of the run time that tests must be able to script or observe:
// the random generator, the beep, the clock that drives timers, and the two ways the
// program can end. The program reaches them only through the free functions below.
class Services {
public:
    virtual ~Services() = default;

    // One uniform draw in [0, 1), never 1.0.
    virtual float Rnd() = 0;
    // Starts the generator anew from the clock.
    virtual void Randomize() = 0;
    virtual void Beep() = 0;
    // Whether timers tick by the real clock; when false, ticks are delivered by hand.
    virtual bool realTimers() const { return true; }
    // Ends the program with the status; must not return.
    [[noreturn]] virtual void end(int status) = 0;
    // Reports a run-time error and ends the program; must not return.
    [[noreturn]] virtual void fail(int number, const QString& message) = 0;
};

// The services in use: those of the run time installed last (forms::Runtime). Asking
// before one is installed is a mistake in the program, which ends it.
Services& services();
// Puts the services in use and returns the ones they replace (none at first).
Services* useServices(Services* services);

float Rnd();
void Randomize();
void Beep();
// Ends the program at once: every window goes, and no further handler runs.
[[noreturn]] void End();

} // namespace forms
