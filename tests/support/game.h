// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/testing.h"

#include <QString>

#include <functional>

class frmJoc;
class frmMoviment;

namespace testing {

// How the quiz dialog's verdict on a wrong answer begins; the expected answer follows.
inline const QString verdictPrefix = QStringLiteral("La resposta correcta és: ");

// A draw r for which floor(10 r) + 1 is the quiz's question slot.
float drawForSlot(int slot);

// Shows the game window as the program starts it, dismissing the cover by its button.
frmJoc& startGame(bool* gameHiddenWhileCover = nullptr);

// Scripts a roll whose last draw shows `face`, presses the throw button and
// delivers the roll's ticks by hand.
void throwDie(ScriptedServices& services, frmJoc& joc, int face);

// Starts a game, puts the token on `from` and throws the face that lands on the last
// square; `whileOpen` runs inside the victory screen's modal show.
void winFrom(ScriptedServices& services, int from, const std::function<void(frmMoviment&)>& whileOpen);

} // namespace testing
