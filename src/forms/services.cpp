// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/services.h"

#include <QtGlobal>

#include <cstdlib>
#include <utility>

namespace forms {

namespace {

Services* current = nullptr;

} // namespace

Services& services()
{
    if (!current)
        qFatal("forms::services() asked before a forms::Runtime is installed");
    return *current;
}

Services* useServices(Services* services)
{
    return std::exchange(current, services);
}

float Rnd() { return services().Rnd(); }
void Randomize() { services().Randomize(); }
void Beep() { services().Beep(); }
void End()
{
    services().end(0);
    std::abort(); // an end that returned would let handler code run on
}

} // namespace forms
