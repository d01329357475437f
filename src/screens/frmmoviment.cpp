/*
 * Builds the congratulation window by handing the base form one constant design, with a pale
 * yellow ground.
 */
#include "screens/frmmoviment.h"

namespace {

const forms::FormDesign design{
    QStringLiteral("GARBIVOLTA: El joc d'Orvalleda"),
    11475, 7395,
    forms::colours::paleYellow, forms::colours::windowText,
    forms::designFont(QStringLiteral("MS Sans Serif"), 8.25, true),
    forms::BorderStyle::Sizable,
};

} // namespace

frmMoviment::frmMoviment() : forms::Form(design) {}
