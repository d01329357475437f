// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/errors.h"

#include <cstdint>

namespace forms {

// A 16-bit signed whole number whose every operation is checked: a result outside
// -32768..32767 is a run-time error, never a silent wrap.
class Integer {
public:
    constexpr Integer() = default;
    constexpr Integer(int value) : value_(checked(value)) {}

    constexpr int value() const { return value_; }

    friend constexpr Integer operator+(Integer a, Integer b) { return Integer(a.value_ + b.value_); }
    friend constexpr Integer operator-(Integer a, Integer b) { return Integer(a.value_ - b.value_); }
    friend constexpr Integer operator*(Integer a, Integer b) { return Integer(a.value_ * b.value_); }
    // Truncating division, so the remainder takes the sign of the dividend.
    friend constexpr Integer operator%(Integer a, Integer b)
    {
        if (b.value_ == 0)
            runtimeError(ErrorNumber::DivisionByZero);
        return Integer(a.value_ % b.value_);
    }
    friend constexpr bool operator==(Integer a, Integer b) { return a.value_ == b.value_; }
    friend constexpr bool operator!=(Integer a, Integer b) { return a.value_ != b.value_; }
    friend constexpr bool operator<(Integer a, Integer b) { return a.value_ < b.value_; }
    friend constexpr bool operator>(Integer a, Integer b) { return a.value_ > b.value_; }
    friend constexpr bool operator<=(Integer a, Integer b) { return a.value_ <= b.value_; }
    friend constexpr bool operator>=(Integer a, Integer b) { return a.value_ >= b.value_; }

private:
    static constexpr int checked(int v)
    {
        if (v < INT16_MIN || v > INT16_MAX)
            runtimeError(ErrorNumber::Overflow);
        return v;
    }
    std::int16_t value_ = 0;
};

// Conversions of a real value to whole numbers. Rounding takes a half to the even
// neighbour; a value (or NaN) outside the target's range is a run-time error.
Integer floorInteger(double x);
std::int32_t roundLong(double x);

// The remainder of two 32-bit whole numbers, truncating like Integer's; a zero divisor
// is a run-time error.
std::int32_t modLong(std::int32_t a, std::int32_t b);

} // namespace forms
