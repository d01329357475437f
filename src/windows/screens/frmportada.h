// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/commandbutton.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/picturebox.h"

// The title window shown before play; its one button lets the game begin.
class frmportada : public forms::Form {
public:
    frmportada();

    // Controls, in the order the window creates them.
    forms::Label* Label1;
    forms::Label* Label2;
    forms::Label* Label3;
    forms::PictureBox* Picture1;
    forms::CommandButton* Command1;

    void Command1_Click();
};
