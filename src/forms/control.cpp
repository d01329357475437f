// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/control.h"

#include "forms/form.h"

#include <QAccessible>
#include <QWidget>

namespace forms {

Control::Control(QWidget& widget, const Frame& frame)
    : widget_(widget), left_(static_cast<float>(frame.left)), top_(frame.top), width_(frame.width),
      height_(frame.height)
{
    place();
}

void Control::Move(float left, std::int32_t top)
{
    left_ = left;
    top_ = top;
    place();
}

void Control::Resize(int width, int height)
{
    width_ = width;
    height_ = height;
    place();
}

void Control::Visible(bool visible)
{
    widget_.setVisible(visible);
}

bool Control::Visible() const
{
    return !widget_.isHidden();
}

void Control::TabIndex(int index)
{
    if (auto* form = dynamic_cast<Form*>(widget_.window()))
        form->registerTabIndex(&widget_, index);
}

void Control::ZOrder()
{
    widget_.raise();
}

void Control::AccessibleName(const QString& name)
{
    if (widget_.accessibleName() != name)
        widget_.setAccessibleName(name);
}

void Control::AccessibleDescription(const QString& description)
{
    if (widget_.accessibleDescription() != description)
        widget_.setAccessibleDescription(description);
}

void Control::AnnounceName()
{
    QAccessibleEvent event(&widget_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void Control::AnnounceDescription()
{
    QAccessibleEvent event(&widget_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void Control::place()
{
    QPoint origin;
    if (QWidget* container = widget_.parentWidget())
        origin = container->contentsRect().topLeft();
    widget_.setGeometry(origin.x() + pixels(left_), origin.y() + pixels(top_), pixels(width_),
                        pixels(height_));
}

} // namespace forms
