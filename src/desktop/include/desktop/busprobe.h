// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace desktop {

// Asks the session bus and the accessibility bus whether they answer, before Qt meets
// them. Qt connects to the session bus as the application object is made (Qt 6.8 on X11)
// and to both on the first show of a window, on the main thread and with no time limit:
// a bus that takes the connection and never answers (a stopped dbus-daemon, say) would
// keep every window from showing. Here a thread of its own asks them in turn, and is given
// a second and a half: when a bus has not answered by then, the thread is left waiting on
// it, and both buses are turned off for this run (one line says which did not answer) so
// that Qt finds none at once. The game then plays as usual, but no screen reader can
// follow it. Call before the application object exists. Windows has no such buses, and
// there it does nothing (busprobe_windows.cpp).
void settleBuses();

} // namespace desktop
