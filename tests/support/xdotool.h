// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

// Real X input through xdotool: the X server takes these as it takes a keyboard's and a
// mouse's, window manager and focus included. Each call is a process start, tens of
// milliseconds: time what follows it, not the call. Each returns whether xdotool did
// it within five seconds, and says on stdout which call failed.
namespace testing {

bool xdotool(const QStringList& arguments);
// A question to xdotool (search, getactivewindow, getwindowgeometry...): what it printed,
// trimmed, or nothing when it failed or took longer than the bound. A search that finds
// nothing fails; asking until the answer comes being what a question is for, a failure
// is not said.
QString xdotoolOutput(const QStringList& arguments, int timeoutMs = 5000);
bool key(const char* keys);
// Plain ASCII only: for other characters xdotool remaps a key for a moment, and a
// loaded machine may read the key under the restored map.
bool typeKeys(const QString& text);
bool pointerTo(QPoint global);
bool clickAt(QPoint global, int clicks = 1, int button = 1);

} // namespace testing
