#pragma once

#include "forms/integer.h"

#include <vector>

namespace forms {

// An array with the bounds it was declared with, every element starting at its type's
// empty value; an index outside the bounds is a run-time error.
template <class T> class Array {
public:
    Array(int lowerBound, int upperBound)
        : lowerBound_(lowerBound), items_(static_cast<std::size_t>(upperBound - lowerBound + 1))
    {
    }

    T& operator()(Integer index) { return items_[slot(index)]; }
    const T& operator()(Integer index) const { return items_[slot(index)]; }

private:
    std::size_t slot(Integer index) const
    {
        const int slot = index.value() - lowerBound_;
        if (slot < 0 || slot >= static_cast<int>(items_.size()))
            runtimeError(ErrorNumber::SubscriptOutOfRange);
        return static_cast<std::size_t>(slot);
    }

    int lowerBound_;
    std::vector<T> items_;
};

} // namespace forms
