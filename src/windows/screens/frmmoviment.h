// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/controlarray.h"
#include "forms/form.h"
#include "forms/integer.h"
#include "forms/picturebox.h"
#include "forms/shape.h"
#include "forms/textbox.h"
#include "forms/timer.h"

// The congratulation window shown on reaching the last square: a red banner that
// runs down (or across) the window and is steered by clicks on its margin.
class frmMoviment : public forms::Form {
public:
    frmMoviment();

    static constexpr int TickInterval = 10; // ms between the banner's moves
    static constexpr int Step = 50;         // twips a moving edge advances a tick
    static constexpr int ModeCount = 4;     // values of tipus, stepped through by clicks

    // Controls, in the order the window creates them.
    forms::PictureBox* picCercle;
    forms::ControlArray<forms::Shape> shpCercle;
    forms::TextBox* Text1;
    forms::Timer* trmRellotge;

    forms::Integer tipus; // motion of the banner: 0 still, 1 down, 2 right, 3 down and right

    void Form_Load() override;
    void picCercle_Click();
    void trmRellotge_Timer();
};
