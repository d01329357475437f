// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Ten thousand seeded games, played through the real game window to the end: every game
// ends, each question square asks at most once, bounces land on 27..31, and the die is fair.
#include "game/board.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "support/game.h"

#include <QMetaObject>

#include <array>
#include <map>

namespace {

// Closes the quiz and the victory screen as soon as they show, noting each opening.
class Dismisser : public QObject {
public:
    std::map<int, int> quizOpenings; // by square
    int victories = 0;
    const frmJoc* joc = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (dynamic_cast<frmPreguntesRespostes*>(watched))
            ++quizOpenings[joc->posicio.value()];
        else if (dynamic_cast<frmMoviment*>(watched))
            ++victories;
        else
            return false;
        QMetaObject::invokeMethod(static_cast<QWidget*>(watched), &QWidget::close, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

class TestSimulation : public QObject {
    Q_OBJECT
    testing::ScriptedServices services; // draws from the real generator, at a fixed seed
    forms::Runtime runtime{&services};

private slots:
    void tenThousandGamesEndFairly()
    {
        frmJoc& joc = testing::startGame();
        joc.hide(); // the rules do not need the board on screen
        Dismisser dismisser;
        dismisser.joc = &joc;
        qApp->installEventFilter(&dismisser);

        constexpr int games = 10000;
        std::array<long, game::faceCount> faces{};
        long bounces = 0;
        int longestGame = 0;
        for (int game = 0; game < games; ++game) {
            joc.posicio = 0;
            dismisser.quizOpenings.clear();
            bool ended = false;
            int throws = 0;
            while (!ended) {
                QVERIFY2(++throws < 1000, "a game that never ends");
                const int from = joc.posicio.value();
                joc.cmdLlençarDau->click();
                try {
                    while (joc.trmDau->deliverTick()) {
                    }
                } catch (const testing::ProgramEnded& end) {
                    QCOMPARE(end.status, 0);
                    ended = true;
                }
                const int face = joc.dau.value();
                ++faces[static_cast<std::size_t>(face)];
                if (from + face + 1 > game::lastSquare) {
                    ++bounces;
                    QVERIFY(joc.posicio.value() >= 27 && joc.posicio.value() <= 31);
                }
                QCOMPARE(ended, joc.posicio.value() == 32);
            }
            longestGame = std::max(longestGame, throws);
            int openings = 0;
            for (const auto& [square, count] : dismisser.quizOpenings) {
                QCOMPARE(game::square(square).kind, game::SquareKind::Question);
                QCOMPARE(count, 1);
                openings += count;
            }
            QVERIFY(openings <= 4);
        }
        qApp->removeEventFilter(&dismisser);
        QCOMPARE(dismisser.victories, games);
        QVERIFY(bounces > 0);

        long total = 0;
        for (long count : faces)
            total += count;
        double chiSquare = 0;
        for (long count : faces) {
            const double expected = static_cast<double>(total) / game::faceCount;
            chiSquare += (static_cast<double>(count) - expected) * (static_cast<double>(count) - expected) / expected;
        }
        // Five degrees of freedom: 20.5 is the 0.1 % critical value.
        QVERIFY2(chiSquare < 20.5, qPrintable(QStringLiteral("chi-square %1 over %2 throws").arg(chiSquare).arg(total)));
        qInfo("%ld throws, %ld bounces, longest game %d throws, chi-square %.2f", total, bounces, longestGame,
              chiSquare);
    }
};

GARBIVOLTA_TEST_MAIN(TestSimulation)
#include "test_simulation.moc"
