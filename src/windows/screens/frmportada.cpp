// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/frmportada.h"

#include "forms/accessible.h"

namespace {

using forms::colours::lightGrey;
using forms::colours::windowText;

const forms::FormDesign design{
    QStringLiteral("Què saps d'Orvalleda?"),
    11505, 7425,
    lightGrey, windowText,
    forms::BorderStyle::FixedSingleNoControlBox,
};

forms::Label* caption(forms::Form* form, const forms::Frame& frame, const QString& text, forms::Colour colour,
                      double points)
{
    auto* label = new forms::Label(form, frame, text, forms::Alignment::Center);
    label->BackColor(lightGrey);
    label->ForeColor(colour);
    label->Font(forms::designFont(QStringLiteral("Times New Roman"), points, true));
    return label;
}

} // namespace

frmportada::frmportada() : forms::Form(design)
{
    Label1 = caption(this, {240, 120, 4095, 615}, QStringLiteral("GARBIVOLTA"), forms::colours::yellow, 24);
    Label1->TabIndex(1);
    Label2 = caption(this, {360, 840, 3855, 255}, QStringLiteral("Un projecte de l'escola d'Orvalleda"),
                     windowText, 9);
    Label2->TabIndex(2);
    Label3 = caption(this, {360, 1200, 3975, 255}, QStringLiteral("Fet per l'alumnat de sisè de primària"),
                     windowText, 9);
    Label3->TabIndex(3);

    Picture1 = new forms::PictureBox(this, {3720, 2640, 1260, 1875});
    Picture1->BackColor(forms::colours::windowBackground);
    Picture1->ForeColor(windowText);
    Picture1->BorderStyle(forms::Border::FixedSingle);
    Picture1->Picture(QStringLiteral(":/pictures/cover-church.bmp"), true);
    Picture1->Drag(forms::DragMode::Automatic);
    Picture1->TabIndex(4);
    Picture1->AccessibleName(QStringLiteral("Fotografia de l'església"));
    Picture1->AccessibleDescription(QStringLiteral(
        "La façana de pedra clara d'una església amb un portal en arc i, a la dreta, un campanar quadrat amb "
        "un rellotge i les campanes sota una agulla de ferro calada; arbres al davant, una plaça oberta i el cel "
        "blau, tot dins d'una línia groga"));

    Command1 = new forms::CommandButton(this, {3600, 5160, 1455, 495}, QStringLiteral("D'&acord"));
    Command1->TabIndex(0);
    Command1->AccessibleDescription(QStringLiteral("Tanca la portada i comença el joc"));

    connect(Command1, &forms::CommandButton::Click, this, &frmportada::Command1_Click);
    // Read whole as it opens, the lines above the button too.
    forms::readAsDialog(*this);
}

void frmportada::Command1_Click()
{
    Unload();
}
