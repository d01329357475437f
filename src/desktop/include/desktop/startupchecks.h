// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace desktop {

// The text with its control characters written out (\n, \e, \x7f...), so that text from
// the environment stays on one line and cannot steer the terminal it is printed on.
QByteArray printable(QByteArrayView text);
// The same in double quotes.
QByteArray quoted(QByteArrayView text);

// The checks before Qt, with the display's, as runProgram lists them. Also routes the
// sound library's and GLib's own messages away from the player's terminal, or through the
// program's own lines.
void checkStartupSettings();

// Prints one `garbivolta:` line to the standard error and leaves with status 1.
[[noreturn]] void refuseToStart(const QByteArray& line);

} // namespace desktop
