// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "quiz/questionbank.h"

namespace quiz {

namespace {

// Apostrophes are the plain ' and accented letters precomposed, as a player types them;
// keep them so when editing, or the answer can no longer be given.
constexpr std::array<QuestionAndAnswer, questionCount> bank = {{
    {u"Quin anys va ser construida l'ermita de Lourdes?", u"1924"},
    {u"Quines festes típiques dels carrers es celebra després de Corpus?", u"les bredes"},
    {u"En quin mas poden trobar un hipogeu del s. XI?", u"Ca l'Arquer"},
    {u"Quin animal surt en l'escut del poble?", u"un cavall"},
    {u"A quants metres d'alçada es troba la nostra vila respecte el nivell del mar?", u"121"},
    {u"Quin era l'antic nom del nostre poble?", u"Sant Martí d'Orvalleda"},
    {u"Quina és la nit de naps?", u"la nit de reis"},
    {u"Quin és el nom històric de l'edifici del Centre Moral?", u"Can Corrioles"},
    {u"Quin dia de la setmana es fa el mercat a la plaça?", u"dilluns"},
    {u"Quin torrent passa a prop de l'institut?", u"d'en Terra"},
}};

} // namespace

const std::array<QuestionAndAnswer, questionCount>& questionBank()
{
    return bank;
}

} // namespace quiz
