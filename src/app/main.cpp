// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/form.h"
#include "forms/startup.h"
#include "game/frmjoc.h"

int main(int argc, char* argv[])
{
    return forms::runProgram(argc, argv,
                             {"garbivolta", GARBIVOLTA_VERSION, "cat.orvalleda.garbivolta", ":/icons/garbivolta-%1.png"},
                             forms::run<frmJoc>);
}
