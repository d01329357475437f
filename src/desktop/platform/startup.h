// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace desktop::platform {

// The window system's part of the checks before Qt: that the one Qt is asked for, or would
// choose, can be reached, refusing to start with one line when it cannot; and where the
// desktop's own libraries write their messages.
void checkWindowSystem();

// Where a refusal's line is written: standard error, which a program started from a
// terminal or a console must have.
void reachStandardError();

} // namespace desktop::platform
