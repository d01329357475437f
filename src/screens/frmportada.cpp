#include "screens/frmportada.h"

namespace {

const forms::FormDesign design{
    QStringLiteral("Què saps d'Orvalleda?"),
    11505, 7425,
    forms::colours::lightGrey, forms::colours::windowText,
    forms::designFont(QStringLiteral("MS Sans Serif"), 8.25, true),
    forms::BorderStyle::FixedSingleNoControlBox,
};

} // namespace

frmportada::frmportada() : forms::Form(design)
{
    Command1 = new forms::CommandButton(this, {3600, 5160, 1455, 495}, QStringLiteral("D'&acord"));
    Command1->TabIndex(0);
    connect(Command1, &forms::CommandButton::Click, this, &frmportada::Command1_Click);
}

void frmportada::Command1_Click()
{
    Unload();
}
