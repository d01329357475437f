// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "quiz/frmpreguntesrespostes.h"

#include "forms/announcer.h"
#include "forms/services.h"
#include "quiz/questionbank.h"

namespace {

const forms::FormDesign design{
    QStringLiteral("Preguntes i respostes"),
    7275, 2865,
    forms::colours::windowBackground, forms::colours::windowText,
    forms::BorderStyle::Sizable,
};

} // namespace

frmPreguntesRespostes::frmPreguntesRespostes() : forms::Form(design)
{
    cmdNovaPregunta = new forms::CommandButton(this, {1680, 120, 2295, 735}, QStringLiteral("&Nova Pregunta"));
    cmdNovaPregunta->TabIndex(3);
    cmdNovaPregunta->AccessibleDescription(QStringLiteral("Tria a l'atzar una pregunta sobre Orvalleda"));

    txtPregunta = new forms::TextBox(this, {600, 1080, 6375, 285});
    txtPregunta->ForeColor(forms::colours::red);
    txtPregunta->TabIndex(0);
    txtPregunta->AccessibleName(QStringLiteral("Pregunta"));

    lblResposta = new forms::Label(this, {600, 1560, 2295, 255}, QStringLiteral("Escriviu la resposta:"),
                                   forms::Alignment::Left);
    lblResposta->BackColor(forms::colours::windowBackground);
    lblResposta->ForeColor(forms::colours::windowText);
    lblResposta->TabIndex(4);

    txtResposta = new forms::TextBox(this, {3000, 1560, 3975, 285});
    txtResposta->TabIndex(1);
    txtResposta->AccessibleName(QStringLiteral("Resposta"));

    txtAvaluacióResposta = new forms::MultiLineTextBox(this, {600, 2280, 6375, 495});
    txtAvaluacióResposta->ForeColor(forms::colours::black);
    txtAvaluacióResposta->TabIndex(2);
    txtAvaluacióResposta->AccessibleName(QStringLiteral("Avaluació de la resposta"));
    txtResposta->DescribedBy({txtPregunta, txtAvaluacióResposta});

    connect(cmdNovaPregunta, &forms::CommandButton::Click, this, &frmPreguntesRespostes::cmdNovaPregunta_Click);
    connect(txtResposta, &forms::TextBox::KeyDown, this, &frmPreguntesRespostes::txtResposta_KeyDown);
}

void frmPreguntesRespostes::CarregarPreguntes()
{
    for (int k = 1; k <= quiz::questionCount; ++k) {
        const quiz::QuestionAndAnswer& pair = quiz::questionBank()[static_cast<std::size_t>(k - 1)];
        preguntes(k) = pair.question.toString();
        respostes(k) = pair.answer.toString();
    }
}

void frmPreguntesRespostes::Form_Load()
{
    CarregarPreguntes();
    txtPregunta->Visible(false);
    lblResposta->Visible(false);
    txtResposta->Visible(false);
    txtAvaluacióResposta->Visible(false);
}

void frmPreguntesRespostes::cmdNovaPregunta_Click()
{
    txtAvaluacióResposta->Visible(false);
    forms::Randomize();
    // The product is exact in double precision, so a draw below 1 never passes the last slot.
    numPregunta = forms::floorInteger(quiz::questionCount * static_cast<double>(forms::Rnd())) + 1;
    txtPregunta->Text(preguntes(numPregunta));
    lblResposta->Visible(true);
    txtPregunta->Visible(true);
    txtResposta->Visible(true);
    txtResposta->SetFocus();
    txtResposta->Text(QString());
}

void frmPreguntesRespostes::txtResposta_KeyDown(forms::Integer& Keycode, forms::Integer /*Shift*/)
{
    if (Keycode != forms::vbKeyReturn)
        return;
    txtAvaluacióResposta->Visible(true);
    if (txtResposta->Text() == respostes(numPregunta)) {
        txtAvaluacióResposta->Text(QStringLiteral("Molt bé"));
        forms::Announce(txtAvaluacióResposta->Text()); // the window closes before anyone could read it
        Unload();
        return;
    }
    txtAvaluacióResposta->Text(QStringLiteral("La resposta correcta és: ") + respostes(numPregunta));
}
