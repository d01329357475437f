// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace forms {

// Has a screen reader say the text now, wherever the keyboard focus is, without moving
// its place; nothing on screen changes. It is told once the handler that asks has
// returned, from the window in front by then, so that the last words of a window that
// closes are still heard.
void Announce(const QString& text);

// The control a screen reader last saw holding the keyboard: the focus as it stood when
// the handlers of the events before the current ones had all returned. A control that
// takes the focus and gives it back within one handler never left it.
QWidget* focusAsLastSeen();

// What the two above need; installAccessibility calls it once the application object exists.
void installAnnouncements();

} // namespace forms
