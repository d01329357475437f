// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace forms {

// Prints Qt's messages as the program's own, one line each, and drops the notices a
// player cannot act on (a session without a runtime directory). Call before the
// application object exists, so that its start-up is covered too.
void installMessageHandler();

namespace detail {
// Holds back what Qt says from construction until release(), then lets it out. When no
// desktop can be opened, Qt's one fatal message (its list of platform plugins, with advice
// to reinstall) becomes one line saying which display could not be opened, and status 1.
class HeldMessages {
protected:
    HeldMessages();
    void release();
};
} // namespace detail

} // namespace forms
