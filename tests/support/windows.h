// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/form.h"
#include "forms/units.h"

namespace testing {

// A plain window's design, 300 × 200 pixels, for the suites that need a window to own a
// control or a timer, to show, or to stack another above.
inline const forms::FormDesign plainDesign{QStringLiteral("Probe"), 4500, 3000, forms::colours::paleYellow,
                                           forms::colours::windowText};

// A plain window with nothing in it. forms::instance keeps one window of each class, so a
// suite that needs two at once takes two tags.
template <int Tag = 0> class PlainWindow : public forms::Form {
public:
    PlainWindow() : forms::Form(plainDesign) {}
};

} // namespace testing
