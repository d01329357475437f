#include "support/game.h"

#include "game/frmjoc.h"
#include "screens/frmportada.h"

#include <QTimer>

namespace testing {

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
    for (int i = 0; i < 9; ++i)
        services.draws.push_back(drawForFace((face + i + 1) % 6));
    services.draws.push_back(drawForFace(face));
    QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
    for (int tick = 0; tick < 10; ++tick)
        QVERIFY(joc.trmDau->deliverTick());
}

} // namespace testing
