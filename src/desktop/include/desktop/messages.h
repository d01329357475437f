// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace desktop {

// Prints Qt's messages as the program's own, one line each, and drops the notices a
// player cannot act on (a session without a runtime directory). Call before the
// application object exists, so that its start-up is covered too.
void installMessageHandler();

} // namespace desktop
