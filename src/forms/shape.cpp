// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/shape.h"

#include <QPainter>

#include <algorithm>

namespace forms {

Shape::Shape(QWidget* container, const Frame& frame, ShapeKind kind, Colour fill)
    : QWidget(container), Control(*this, frame), kind_(kind), fill_(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

QRectF Shape::figure() const
{
    const double w = FrameWidth();
    const double h = FrameHeight();
    if (kind_ == ShapeKind::Rectangle)
        return {0, 0, w, h};
    const double side = std::min(w, h);
    return {(w - side) / 2, (h - side) / 2, side, side};
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(parentWidget() ? shownFill(*parentWidget(), fill_) : resolve(*this, fill_));
    // Drawn in twips, so the figure is exact at any pixel density.
    painter.scale(1.0 / twipsPerPixel, 1.0 / twipsPerPixel);
    if (kind_ == ShapeKind::Circle) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(figure());
    } else {
        painter.drawRect(figure());
    }
}

} // namespace forms
