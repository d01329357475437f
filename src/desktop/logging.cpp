// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/logging.h"

namespace desktop {

Q_LOGGING_CATEGORY(lcGarbivolta, "garbivolta", QtInfoMsg)

} // namespace desktop
