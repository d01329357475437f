// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/control.h"

#include <QPushButton>

namespace forms {

// A push button. An '&' in the caption makes the next letter its access key, which
// presses the button as the key goes down. Enter on the focused button presses it
// as Space does; it is never a window's default button, so Enter elsewhere in the
// window does not press it, and Esc presses nothing.
class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    CommandButton(QWidget* container, const Frame& frame, const QString& caption);

signals:
    void Click();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A command button is never a window's default button and has no menu or flat
    // look: QPushButton's own settings for those stay out of reach.
    using QPushButton::autoDefault;
    using QPushButton::isDefault;
    using QPushButton::isFlat;
    using QPushButton::menu;
    using QPushButton::setAutoDefault;
    using QPushButton::setDefault;
    using QPushButton::setFlat;
    using QPushButton::setMenu;
    using QPushButton::showMenu;
};

} // namespace forms
