// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/control.h"

#include <QWidget>

namespace forms {

enum class ShapeKind { Rectangle, Square, Circle };

// A filled, outline-free shape. A square or circle takes the shorter side of its
// frame and sits in the middle of it. Drawn only inside its container, and
// transparent to the mouse: a click on it is a click on the container.
class Shape : public QWidget, public Control {
    Q_OBJECT // findChildren<Shape*> finds the pips by this class alone
public:
    Shape(QWidget* container, const Frame& frame, ShapeKind kind, Colour fill);

    // The drawn figure in twips, relative to the frame.
    QRectF figure() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShapeKind kind_;
    Colour fill_;
};

} // namespace forms
