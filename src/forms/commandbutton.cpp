// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/commandbutton.h"

#include <QKeyEvent>
#include <QShortcutEvent>

namespace forms {

CommandButton::CommandButton(QWidget* container, const Frame& frame, const QString& caption)
    : QPushButton(caption, container), Control(*this, frame)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

bool CommandButton::event(QEvent* event)
{
    // The only shortcut a button holds is its access key. Qt (6.4, 6.8) would click
    // ~100 ms later, at the end of an animation; the player expects the press at once.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        if (isEnabled()) {
            setFocus(Qt::ShortcutFocusReason);
            click();
        }
        return true;
    }
    return QPushButton::event(event);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier))
        return QPushButton::keyPressEvent(event);
    // A held Enter presses once, like a held Space.
    if (!event->isAutoRepeat())
        click();
}

} // namespace forms
