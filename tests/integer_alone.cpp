// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Built, never run: a checked integer needs the run-time errors and the services'
// interface, and none of the rest of forms, so this links forms' archive with Qt Core alone.
#include "forms/integer.h"

int main(int argc, char**)
{
    return (forms::Integer(argc) * forms::Integer(1000) % forms::Integer(7)).value();
}
