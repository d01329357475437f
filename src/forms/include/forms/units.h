// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>

#include <cstdint>

class QWidget;

namespace forms {

// Every place and size of the design is in twips; the screen has 15 to a pixel at 96 dpi.
inline constexpr int twipsPerPixel = 15;

constexpr int pixels(double twips)
{
    // Round half up; the design's values are never negative.
    return static_cast<int>(twips / twipsPerPixel + 0.5);
}

constexpr double twipsOf(int pixels)
{
    return static_cast<double>(pixels) * twipsPerPixel;
}

// How a control lines its text up across its width.
enum class Alignment { Left, Right, Center };
Qt::Alignment horizontal(Alignment alignment);

// A control's frame in twips, relative to its container's inner area.
struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A colour as the design writes it: &H00BBGGRR&, or &H800000nn& for the desktop's
// system colour number nn.
struct Colour {
    std::uint32_t value;

    constexpr bool isSystem() const { return (value & 0x80000000u) != 0; }
    QPalette::ColorRole systemRole() const;
    QColor rgb() const;
};

namespace colours {
inline constexpr Colour windowBackground{0x80000005u};
inline constexpr Colour windowText{0x80000008u};
inline constexpr Colour black{0x00000000u};
inline constexpr Colour red{0x000000FFu};
inline constexpr Colour yellow{0x0000FFFFu};
inline constexpr Colour paleYellow{0x00C0FFFFu};
inline constexpr Colour lightGrey{0x00C0C0C0u};
} // namespace colours

// Paints the widget's background (or its text; a text box's own) in the colour. A system
// colour is the one the windows take from the desktop (src/forms/scheme.cpp says which), and
// follows it as it changes; text on a ground either of them takes from the desktop is shaded,
// where it must be, until it reads on that ground.
void setBackColor(QWidget& widget, Colour colour);
void setForeColor(QWidget& widget, Colour colour);
QColor resolve(const QWidget& widget, Colour colour);
// A shape's fill as it is shown in its container, shaded by the same rule as text.
QColor shownFill(const QWidget& container, Colour fill);

// The design's font, in pixels at 96 dpi so that captions keep their designed size.
QFont designFont(const QString& family, double points, bool bold);

} // namespace forms
