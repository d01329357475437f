// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

namespace forms {

class ChildQuestion;

// Whether the session bus and the accessibility bus answer, asked before Qt meets them.
// Qt's screen-reader bridge connects to both on the first show of a window, or the first
// accessible name set, on the main thread and with no time limit: a bus that takes the
// connection and never answers (a stopped dbus-daemon, say) would keep every window from
// showing. A child process asks each bus in turn from construction on; settle() gives it
// until a bound, and when it has not heard both by then, turns both buses off for this
// run (one line says which did not answer) so that Qt finds none at once. The game then
// plays as usual, but no screen reader can follow it.
class BusProbe {
public:
    BusProbe();
    ~BusProbe();
    BusProbe(const BusProbe&) = delete;
    BusProbe& operator=(const BusProbe&) = delete;

    // Waits for the answer, up to the bound counted from construction. Call before
    // anything on this thread reaches a bus. Only the first call waits.
    void settle();

private:
    std::unique_ptr<ChildQuestion> question_; // until settled
};

} // namespace forms
