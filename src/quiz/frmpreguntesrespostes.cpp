#include "quiz/frmpreguntesrespostes.h"

namespace {

const forms::FormDesign design{
    QStringLiteral("Preguntes i respostes"),
    7275, 2865,
    forms::colours::windowBackground, forms::colours::windowText,
    forms::designFont(QStringLiteral("MS Sans Serif"), 8.25, true),
    forms::BorderStyle::Sizable,
};

} // namespace

frmPreguntesRespostes::frmPreguntesRespostes() : forms::Form(design) {}
