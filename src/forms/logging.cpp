// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/logging.h"

namespace forms {

Q_LOGGING_CATEGORY(lcGarbivolta, "garbivolta", QtInfoMsg)

} // namespace forms
