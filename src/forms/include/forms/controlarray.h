// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/array.h"
#include "forms/integer.h"

#include <vector>

namespace forms {

// Controls that share a name, reached by index; an index outside the array is a
// run-time error.
template <class T> class ControlArray {
public:
    explicit ControlArray(int lowerBound = 0) : lowerBound_(lowerBound) {}

    void add(T* control) { items_.push_back(control); }

    T& operator()(Integer index) const
    {
        T* control = items_[slotOf(index, lowerBound_, items_.size())];
        if (!control)
            runtimeError(ErrorNumber::SubscriptOutOfRange);
        return *control;
    }

    // Keeps the slot for an element created later (arrays are created out of order).
    void setCount(int count) { items_.resize(static_cast<std::size_t>(count), nullptr); }
    void set(Integer index, T* control) { items_[slotOf(index, lowerBound_, items_.size())] = control; }

private:
    int lowerBound_;
    std::vector<T*> items_;
};

} // namespace forms
