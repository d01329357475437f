// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/busprobe.h"

namespace desktop {

// Windows has no session or accessibility bus: screen readers reach Qt through UI
// Automation, inside the process, and nothing can keep a window from showing.
void settleBuses() {}

} // namespace desktop
