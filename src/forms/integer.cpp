// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/integer.h"

#include <cmath>

namespace forms {

namespace {

template <typename T>
T inRange(double x, double low, double high)
{
    if (!(x >= low && x <= high))
        runtimeError(ErrorNumber::Overflow);
    return static_cast<T>(x);
}

// Halves to even, independent of the floating-point environment's current mode.
double nearestEven(double x)
{
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff < 0.5)
        return down;
    if (diff > 0.5)
        return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

} // namespace

Integer floorInteger(double x)
{
    return Integer(inRange<int>(std::floor(x), INT16_MIN, INT16_MAX));
}

std::int32_t roundLong(double x)
{
    return inRange<std::int32_t>(nearestEven(x), INT32_MIN, INT32_MAX);
}

std::int32_t modLong(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        runtimeError(ErrorNumber::DivisionByZero);
    if (b == -1)
        return 0; // INT32_MIN % -1 traps on x86, though its remainder is plainly 0
    return a % b;
}

} // namespace forms
