// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/timer.h"

#include "forms/services.h"

namespace forms {

Timer::Timer(QObject* form, int intervalMs, bool enabled) : QObject(form), interval_(intervalMs)
{
    clock_.setTimerType(Qt::PreciseTimer);
    clock_.setInterval(intervalMs);
    connect(&clock_, &QTimer::timeout, this, &Timer::Elapsed);
    Enabled(enabled);
}

void Timer::Enabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled)
        clock_.stop();
    else if (services().realTimers())
        clock_.start();
}

bool Timer::deliverTick()
{
    if (!enabled_)
        return false;
    emit Elapsed();
    return true;
}

} // namespace forms
