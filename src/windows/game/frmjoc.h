// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/commandbutton.h"
#include "forms/controlarray.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/integer.h"
#include "forms/picturebox.h"
#include "forms/shape.h"
#include "forms/timer.h"

// The game window: the board, the token, the die and its throw button. It is the
// start-up window and holds the one game of the run.
class frmJoc : public forms::Form {
public:
    frmJoc();

    static constexpr int RollInterval = 10; // ms between the ticks of a roll
    static constexpr int RollTicks = 10;    // ticks a roll lasts; the face of the last one counts

    // Controls, in the order the window creates them.
    forms::PictureBox* picCercle;
    forms::Shape* shpCercle;
    forms::CommandButton* cmdLlençarDau;
    forms::Timer* trmDau;
    forms::ControlArray<forms::PictureBox> picDau;
    forms::ControlArray<forms::Shape> shpPunt;
    forms::ControlArray<forms::Image> Image{1};

    // The game.
    forms::Integer posicio; // square of the token, 0 before the first throw
    forms::Integer dau;     // face on show, 0..5 (it shows dau + 1 pips)
    forms::Integer comptador; // ticks of the current roll already handled
    forms::Integer cercleX; // where the token goes, twips
    forms::Integer cercleY;

    void Form_Load() override;
    void cmdLlençarDau_Click();
    void trmDau_Timer();

private:
    void createDie();
    void createBoard();
    void moveToken();
};
