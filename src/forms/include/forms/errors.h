// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QString;

namespace forms {

// Run-time error numbers, as the player's report shows them.
enum class ErrorNumber {
    Overflow = 6,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    FileNotFound = 53,
    InvalidPicture = 481,
};

[[noreturn]] void runtimeError(ErrorNumber number);
// The same, naming what it concerns (a file, for instance) after the error's message.
[[noreturn]] void runtimeError(ErrorNumber number, const QString& subject);

// What the windows above this layer do before a run-time error is reported (hide and
// stop themselves); they install it when the first window is created.
void setHaltWindows(void (*halt)());
// Runs what setHaltWindows installed, if anything; the report calls it first.
void haltWindows();

} // namespace forms
