// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/control.h"

#include <QLabel>

namespace forms {

// A caption on an opaque background; it takes no focus and no access key.
class Label : public QLabel, public Control {
public:
    Label(QWidget* container, const Frame& frame, const QString& caption, Alignment alignment);

    void BackColor(Colour colour);
    void ForeColor(Colour colour);
    void Font(const QFont& font);
};

} // namespace forms
