// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/game.h"

#include "game/board.h"
#include "game/frmjoc.h"
#include "quiz/questionbank.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"

#include <QTimer>

namespace testing {

float drawForSlot(int slot)
{
    return (static_cast<float>(slot) - 0.5f) / static_cast<float>(quiz::questionCount);
}

frmJoc& startGame(bool* gameHiddenWhileCover)
{
    QTimer::singleShot(0, [gameHiddenWhileCover] {
        if (gameHiddenWhileCover)
            *gameHiddenWhileCover =
                !forms::instance<frmJoc>().isVisible() && forms::instance<frmportada>().isVisible();
        forms::instance<frmportada>().Command1->click();
    });
    frmJoc& joc = forms::instance<frmJoc>();
    joc.Show();
    return joc;
}

void throwDie(ScriptedServices& services, frmJoc& joc, int face)
{
    // Every tick but the last shows another face, so that only the last one can count.
    for (int i = 1; i < frmJoc::RollTicks; ++i)
        services.draws.push_back(drawForFace((face + i) % game::faceCount));
    services.draws.push_back(drawForFace(face));
    QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
    for (int tick = 0; tick < frmJoc::RollTicks; ++tick)
        QVERIFY(joc.trmDau->deliverTick());
}

void winFrom(ScriptedServices& services, int from, const std::function<void(frmMoviment&)>& whileOpen)
{
    frmJoc& joc = startGame();
    joc.posicio = from;
    QTimer::singleShot(0, [whileOpen] {
        auto* m = dynamic_cast<frmMoviment*>(QApplication::activeModalWidget());
        QVERIFY(m);
        whileOpen(*m);
    });
    throwDie(services, joc, game::lastSquare - from - 1);
}

} // namespace testing
