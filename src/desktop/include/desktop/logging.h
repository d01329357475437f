// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLoggingCategory>

namespace desktop {

// The program's one logging category, "garbivolta": QT_LOGGING_RULES="garbivolta.debug=true"
// shows its debug messages too.
Q_DECLARE_LOGGING_CATEGORY(lcGarbivolta)

} // namespace desktop
