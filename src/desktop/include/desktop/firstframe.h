// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>

namespace desktop {

// Runs the work once the program's first window has painted its first whole frame, or
// at once when that has happened already or there is no application object. What the
// first window does not show (the sound server, say) is started here, so that it does
// not hold that frame up. The work runs on the user-interface thread, in the order given.
void afterFirstFrame(std::function<void()> work);

// Whether the first window has painted its first frame and the work has run.
bool firstFrameShown();

// Runs the work once the first window the program showed has been hidden or destroyed (a
// start-up cover unloaded: play begins), after the handler that closed it has returned;
// at once when that has happened already or there is no application object. What that
// window never needs (the sound server, say) waits for this. A first window that stays
// open never sets it off. The work runs on the user-interface thread, in the order given.
void afterFirstWindowClosed(std::function<void()> work);

// Whether the first window shown has been closed and the work has run.
bool firstWindowClosed();

} // namespace desktop
