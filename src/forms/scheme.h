// SPDX-FileCopyrightText: 2027 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

namespace forms::scheme {

// What a pair of colours must reach to be read: text, and figures that carry meaning (the
// die's pips, the token) against their ground. WCAG 2's ratios: 4.5:1 and 3:1, and 7:1 for
// text where the desktop asks for high contrast.
struct Bars {
    double text;
    double figure;
};

// WCAG 2's contrast ratio of two colours, from 1 to 21.
double contrast(const QColor& a, const QColor& b);

// The system colours the windows take, as the roles of a palette that they lay over the
// desktop's; the roles it leaves unset are the desktop's. Read from the desktop once for
// each palette it has, and again when it changes.
const QPalette& systemColours();
Bars bars();

// The rule itself, given the desktop's palette and whether it asks for high contrast.
QPalette systemColoursFor(const QPalette& desktop, bool highContrast);
Bars barsFor(bool highContrast);

// The foreground as it is shown on `ground`: itself where it reaches `bar`, else the least
// shade of it toward black or white, whichever reads better on the ground, that does (with a
// little to spare).
QColor readable(const QColor& foreground, const QColor& ground, double bar);

// Whether the desktop's theme is a high-contrast one: GNOME's and GTK's named in the X
// settings or GTK_THEME, KDE's colour scheme in kdeglobals.
bool desktopAsksForHighContrast();

} // namespace forms::scheme
