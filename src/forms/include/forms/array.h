// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/integer.h"

#include <vector>

namespace forms {

// Where `index` lies in an array of `count` elements from `lowerBound` up; an index
// outside the bounds is a run-time error.
inline std::size_t slotOf(Integer index, int lowerBound, std::size_t count)
{
    const int slot = index.value() - lowerBound;
    if (slot < 0 || slot >= static_cast<int>(count))
        runtimeError(ErrorNumber::SubscriptOutOfRange);
    return static_cast<std::size_t>(slot);
}

// An array with the bounds it was declared with, every element starting at its type's
// empty value; an index outside the bounds is a run-time error.
template <class T> class Array {
public:
    Array(int lowerBound, int upperBound)
        : lowerBound_(lowerBound), items_(static_cast<std::size_t>(upperBound - lowerBound + 1))
    {
    }

    T& operator()(Integer index) { return items_[slotOf(index, lowerBound_, items_.size())]; }
    const T& operator()(Integer index) const { return items_[slotOf(index, lowerBound_, items_.size())]; }

private:

    int lowerBound_;
    std::vector<T> items_;
};

} // namespace forms
