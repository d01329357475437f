// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/array.h"
#include "forms/commandbutton.h"
#include "forms/form.h"
#include "forms/integer.h"
#include "forms/label.h"
#include "forms/textbox.h"
#include "quiz/questionbank.h"

#include <QString>

// The quiz dialog shown on a question square: the player draws a question about the
// town and types the answer; a right one closes the dialog, a wrong one is corrected.
class frmPreguntesRespostes : public forms::Form {
public:
    frmPreguntesRespostes();

    // Controls, in the order the window creates them.
    forms::CommandButton* cmdNovaPregunta;
    forms::TextBox* txtPregunta;
    forms::Label* lblResposta;
    forms::TextBox* txtResposta;
    forms::MultiLineTextBox* txtAvaluacióResposta;

    forms::Integer numPregunta; // slot of the question on show, 1..questionCount once one is drawn
    forms::Array<QString> preguntes{0, quiz::questionCount}; // slot 0 stays empty
    forms::Array<QString> respostes{0, quiz::questionCount};

    void Form_Load() override;
    void cmdNovaPregunta_Click();
    void txtResposta_KeyDown(forms::Integer& Keycode, forms::Integer Shift);

private:
    void CarregarPreguntes();
};
