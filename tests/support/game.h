#pragma once

#include "support/testing.h"

class frmJoc;

namespace testing {

// Shows the game window as the program starts it, dismissing the cover by its button.
frmJoc& startGame(bool* gameHiddenWhileCover = nullptr);

// Scripts a roll whose last draw shows `face`, presses the throw button and
// delivers the roll's ten ticks by hand.
void throwDie(ScriptedServices& services, frmJoc& joc, int face);

} // namespace testing
