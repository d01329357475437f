// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/control.h"

#include <QString>
#include <QWidget>

namespace forms {

// A built-in picture shown at its own size, crisp on dense screens.
class Image : public QWidget, public Control {
public:
    Image(QWidget* container, int left, int top, const QString& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString picture_;
};

} // namespace forms
