// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/errors.h"

#include "forms/services.h"

#include <QString>

#include <cstdlib>

namespace forms {

namespace {

void (*halt)() = nullptr;

QString messageOf(ErrorNumber number)
{
    switch (number) {
    case ErrorNumber::Overflow: return QStringLiteral("Overflow");
    case ErrorNumber::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case ErrorNumber::DivisionByZero: return QStringLiteral("Division by zero");
    case ErrorNumber::FileNotFound: return QStringLiteral("File not found");
    case ErrorNumber::InvalidPicture: return QStringLiteral("Invalid picture");
    }
    return QStringLiteral("Application-defined or object-defined error");
}

} // namespace

void runtimeError(ErrorNumber number)
{
    services().fail(static_cast<int>(number), messageOf(number));
    std::abort();
}

void runtimeError(ErrorNumber number, const QString& subject)
{
    services().fail(static_cast<int>(number), messageOf(number) + QStringLiteral(": ") + subject);
    std::abort();
}

void setHaltWindows(void (*windows)())
{
    halt = windows;
}

void haltWindows()
{
    if (halt)
        halt();
}

} // namespace forms
