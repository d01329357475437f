// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/label.h"

namespace forms {

Label::Label(QWidget* container, const Frame& frame, const QString& caption, Alignment alignment)
    : QLabel(container), Control(*this, frame)
{
    setTextFormat(Qt::PlainText);
    setText(caption);
    setAlignment(horizontal(alignment) | Qt::AlignTop);
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void Label::BackColor(Colour colour)
{
    setBackColor(*this, colour);
}

void Label::ForeColor(Colour colour)
{
    setForeColor(*this, colour);
}

void Label::Font(const QFont& font)
{
    setFont(font);
}

} // namespace forms
