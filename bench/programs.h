// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "table.h"

namespace bench {

// Rounds of the three programs started one after another, so that a spell of load on the
// machine falls on all three alike.
inline constexpr int programRounds = 30;

// The program itself, started from its installed-like binary with the real services, is
// measured from outside beside its two floors: spawn to its cover on the screen, memory
// at the cover and at the board, the CPU of a roll and how often the sound file is read.
void benchPrograms(std::vector<Row>& rows, std::vector<FloorRow>& floors);

} // namespace bench
