// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QWidget;

namespace forms {

// Tells assistive technology what the run time's own kinds of control are: a window is
// a window, named by its title; a picture or a picture box is a graphic, whose shapes
// are part of its drawing and not objects of their own; a picture box that holds other
// controls is a panel. Buttons, labels and text boxes keep Qt's own interfaces.
// Installing twice changes nothing.
void installAccessibility();

// Has a screen reader take the window for a dialog, which it reads whole when it opens:
// its title, its lines of text, then the control with the focus.
void readAsDialog(QWidget& window);

} // namespace forms
