// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/windowsystem.h"

namespace desktop::platform::detail {

std::unique_ptr<WindowSystem> makeNative(const QString& platformName)
{
    if (platformName == QLatin1String("xcb"))
        return makeX11();
    // Matched by its start, as Qt's Wayland plugins have several names: "wayland-egl" comes here
    // just as "wayland" does.
    if (platformName.startsWith(QLatin1String("wayland")))
        return makeWayland();
    // "offscreen", for one, gets this null pointer.
    return nullptr;
}

} // namespace desktop::platform::detail
