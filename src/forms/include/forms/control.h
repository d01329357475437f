// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/units.h"

#include <cstdint>

class QString;
class QWidget;

namespace forms {

// What every visible control shares: a frame in twips inside its container's inner
// area, the Visible flag, and a place in its window's tab order. The twips are kept
// exactly as set; only the screen position is rounded to whole pixels.
class Control {
public:
    Control(QWidget& widget, const Frame& frame);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    float Left() const { return left_; }
    float Top() const { return static_cast<float>(top_); }
    int FrameWidth() const { return width_; }
    int FrameHeight() const { return height_; }

    // Puts the top left corner at (left, top), twips; the size stays.
    void Move(float left, std::int32_t top);

    void Visible(bool visible);
    // The control's own flag, whether or not its window is on screen.
    bool Visible() const;

    void TabIndex(int index);

    // Brings the control in front of the others in its container.
    void ZOrder();
    // What a screen reader says for the control: a short name and a longer description.
    // Setting the text it already has tells nobody anything.
    void AccessibleName(const QString& name);
    void AccessibleDescription(const QString& description);
    // Tells assistive technology the name (or description) anew although it may be the
    // same, for a result the player should hear every time (a die that shows the same
    // face again).
    void AnnounceName();
    void AnnounceDescription();

protected:
    void Resize(int width, int height);
    // Puts the widget where its twips say; called again when the container's border changes.
    void place();

private:
    QWidget& widget_;
    float left_;
    double top_;
    int width_;
    int height_;
};

} // namespace forms
