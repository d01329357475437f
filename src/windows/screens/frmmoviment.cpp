// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/frmmoviment.h"

#include <array>
#include <cstdint>

namespace {

const forms::FormDesign design{
    QStringLiteral("GARBIVOLTA: El joc d'Orvalleda"),
    11475, 7395,
    forms::colours::paleYellow, forms::colours::windowText,
    forms::BorderStyle::Sizable,
};

// Which edges of the banner move, by tipus.
struct Motion {
    bool right;
    bool down;
};
constexpr std::array<Motion, frmMoviment::ModeCount> motions{{
    {false, false}, // still
    {false, true},  // down
    {true, false},  // right
    {true, true},   // down and right
}};

} // namespace

frmMoviment::frmMoviment() : forms::Form(design)
{
    picCercle = new forms::PictureBox(this, {600, 840, 6735, 735});
    picCercle->BorderStyle(forms::Border::None);
    picCercle->BackColor(forms::colours::windowBackground);
    picCercle->ForeColor(forms::colours::windowText);
    picCercle->TabIndex(0);
    picCercle->AccessibleName(QStringLiteral("Pancarta"));
    picCercle->AccessibleDescription(
        QStringLiteral("Una pancarta vermella que es mou per la finestra i diu «Felicitats, has guanyat!»"));

    // Wider than the box: its last 120 twips are clipped away.
    auto* shape = new forms::Shape(picCercle, {0, 0, 6855, 735}, forms::ShapeKind::Rectangle, forms::colours::red);
    shpCercle.add(shape);

    Text1 = new forms::TextBox(picCercle, {360, 120, 6135, 495});
    Text1->Text(QStringLiteral("FELICITATS  HAS  GUANYAT  !!!"));
    Text1->BackColor(forms::colours::red);
    Text1->ForeColor(forms::colours::black);
    Text1->Font(forms::designFont(QStringLiteral("MS Sans Serif"), 18, true));
    Text1->Alignment(forms::Alignment::Left);
    Text1->TabIndex(1);
    Text1->AccessibleName(QStringLiteral("Text de la pancarta"));

    trmRellotge = new forms::Timer(this, TickInterval, true);

    connect(picCercle, &forms::PictureBox::Click, this, &frmMoviment::picCercle_Click);
    connect(trmRellotge, &forms::Timer::Elapsed, this, &frmMoviment::trmRellotge_Timer);
}

void frmMoviment::Form_Load()
{
    tipus = 1;
}

void frmMoviment::picCercle_Click()
{
    tipus = (tipus + 1) % ModeCount;
}

void frmMoviment::trmRellotge_Timer()
{
    const Motion& motion = motions[static_cast<std::size_t>(tipus.value())];
    float left = picCercle->Left();
    if (motion.right)
        left = static_cast<float>(forms::modLong(forms::roundLong(left + Step), forms::roundLong(Width())));
    // The top stays a 32-bit number: a maximised window on a tall screen is more than
    // 32767 twips high, and the banner has to wrap there like anywhere else.
    std::int32_t top = 0;
    if (motion.down)
        top = forms::modLong(forms::roundLong(picCercle->Top() + Step), forms::roundLong(Height()));
    else
        top = forms::roundLong(picCercle->Top());
    picCercle->Move(left, top);
}
