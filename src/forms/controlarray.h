#pragma once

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
        T* control = items_[slot(index)];
        if (!control)
            runtimeError(ErrorNumber::SubscriptOutOfRange);
        return *control;
    }

    // Keeps the slot for an element created later (arrays are created out of order).
    void resize(int count) { items_.resize(static_cast<std::size_t>(count), nullptr); }
    void set(Integer index, T* control) { items_[slot(index)] = control; }

private:
    std::size_t slot(Integer index) const
    {
        const int slot = index.value() - lowerBound_;
        if (slot < 0 || slot >= static_cast<int>(items_.size()))
            runtimeError(ErrorNumber::SubscriptOutOfRange);
        return static_cast<std::size_t>(slot);
    }

    int lowerBound_;
    std::vector<T*> items_;
};

} // namespace forms
