// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/windowsystem.h"

namespace desktop::platform::detail {

// Windows draws a caption with no buttons for Qt's title-only flags, keeps a window above
// the owner Qt gives it from its transient parent, and lets a program place its windows:
// all as the generic window system asks, so Windows needs nothing of its own.
std::unique_ptr<WindowSystem> makeNative(const QString&)
{
    return nullptr;
}

} // namespace desktop::platform::detail
