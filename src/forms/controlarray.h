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
        const int slot = index.value() - lowerBound_;
        if (slot < 0 || slot >= static_cast<int>(items_.size()) || !items_[static_cast<std::size_t>(slot)])
            runtimeError(ErrorNumber::SubscriptOutOfRange);
        return *items_[static_cast<std::size_t>(slot)];
    }

    int lowerBound() const { return lowerBound_; }
    int upperBound() const { return lowerBound_ + static_cast<int>(items_.size()) - 1; }

    // Keeps the slot for an element created later (arrays are created out of order).
    void resize(int count) { items_.resize(static_cast<std::size_t>(count), nullptr); }
    void set(Integer index, T* control) { items_.at(static_cast<std::size_t>(index.value() - lowerBound_)) = control; }

private:
    int lowerBound_;
    std::vector<T*> items_;
};

} // namespace forms
