// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The program as a player starts it, real clock and all, but with its draws given on the
// command line so that a game by keyboard can be repeated move for move: "dN" is a roll
// that flickers and ends on N pips, "qN" a new question that draws slot N. Draws past
// the script come from a fixed seed.
#include "forms/form.h"
#include "forms/startup.h"
#include "game/board.h"
#include "game/frmjoc.h"
#include "support/game.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    testing::ScriptedServices services;
    services.useRealTimers = true;
    services.realEnd = true;
    for (int i = 1; i < argc; ++i) {
        const std::string draw = argv[i];
        const int n = static_cast<int>(std::strtol(draw.c_str() + 1, nullptr, 10));
        if (draw[0] == 'd' && n >= 1 && n <= game::faceCount) {
            for (int tick = 1; tick < frmJoc::RollTicks; ++tick)
                services.draws.push_back(testing::drawForFace((n - 1 + tick) % game::faceCount));
            services.draws.push_back(testing::drawForFace(n - 1));
        } else if (draw[0] == 'q' && n >= 1) {
            services.draws.push_back(testing::drawForSlot(n));
        } else {
            std::fprintf(stderr, "scripted_game: %s is neither dN (1..6) nor qN\n", argv[i]);
            return 2;
        }
    }
    return forms::runProgram(argc, argv, {"scripted_game", "0", "scripted_game", nullptr},
                             forms::run<frmJoc>, &services);
}
