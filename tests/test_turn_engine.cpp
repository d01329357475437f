// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A throw rolls for exactly ten ticks, then moves the token by the last face drawn,
// bouncing back from square 32, and opens the quiz or the victory screen where due.
#include "forms/services.h"
#include "game/board.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/game.h"

#include <QTimer>

#include <cmath>
#include <cstdio>
#include <vector>

using testing::drawForFace;
using testing::startGame;
using testing::throwDie;

namespace {

std::vector<int> visibleFaces(const frmJoc& joc)
{
    std::vector<int> faces;
    for (int i = 0; i < game::faceCount; ++i)
        if (joc.picDau(i).Visible())
            faces.push_back(i);
    return faces;
}

QPoint tokenAt(const frmJoc& joc)
{
    return {qRound(joc.picCercle->Left()), qRound(joc.picCercle->Top())};
}

// Child: reaching square 32 with the real End: the program leaves with status 0 once
// the victory screen closes, and nothing after the show runs.
int winAndClose()
{
    testing::ScriptedServices services;
    services.realEnd = true;
    forms::Runtime runtime(&services);
    frmJoc& joc = startGame();
    joc.posicio = 31;
    QTimer::singleShot(0, [] {
        std::printf("victory open %d\n", forms::instance<frmMoviment>().isVisible());
        std::fflush(stdout);
        forms::instance<frmMoviment>().close();
    });
    throwDie(services, joc, 0);
    std::printf("tick returned\n");
    return 3;
}

const testing::RegisterScenario winAndCloseScenario("win-and-close", winAndClose);

} // namespace

class TestTurnEngine : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void theCoverComesFirstThenTheGameStartsAfresh()
    {
        bool gameHidden = false;
        frmJoc& joc = startGame(&gameHidden);
        QVERIFY(gameHidden);
        QVERIFY(joc.isVisible());
        QCOMPARE(services.reseeds, 1);
        QCOMPARE(joc.posicio.value(), 0);
        QCOMPARE(joc.dau.value(), 0);
        QCOMPARE(visibleFaces(joc), std::vector<int>{0});
        QCOMPARE(tokenAt(joc), QPoint(120, 6000));
        QVERIFY(!joc.trmDau->Enabled());
    }

    void aRollIsTenTicksTenBeepsAndTenFacesOneAtATime()
    {
        frmJoc& joc = startGame();
        const std::vector<int> faces = {3, 1, 4, 1, 5, 0, 2, 5, 3, 2};
        for (int f : faces)
            services.draws.push_back(drawForFace(f));
        QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
        QVERIFY(joc.trmDau->Enabled());
        for (int tick = 1; tick <= 10; ++tick) {
            QVERIFY(joc.trmDau->deliverTick());
            QCOMPARE(services.beeps, tick);
            QCOMPARE(joc.dau.value(), faces[static_cast<std::size_t>(tick - 1)]);
            QCOMPARE(visibleFaces(joc), std::vector<int>{joc.dau.value()});
            if (tick < 10) {
                QCOMPARE(tokenAt(joc), QPoint(120, 6000)); // the token waits for the tenth tick
                QCOMPARE(joc.comptador.value(), tick);
            }
        }
        QVERIFY(!joc.trmDau->Enabled());
        QVERIFY(!joc.trmDau->deliverTick());
        QCOMPARE(joc.comptador.value(), 0);
        QCOMPARE(joc.posicio.value(), 3); // face index 2 shows three pips
        QCOMPARE(tokenAt(joc), QPoint(3840, 5520));
        QCOMPARE(visibleFaces(joc), std::vector<int>{2}); // the last face stays on show
    }

    void aSecondPressDuringARollNeitherLengthensItNorStartsAnother()
    {
        frmJoc& joc = startGame();
        for (int i = 0; i < 20; ++i)
            services.draws.push_back(drawForFace(0));
        QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
        for (int tick = 1; tick <= 10; ++tick) {
            if (tick == 5)
                QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
            QVERIFY(joc.trmDau->deliverTick());
        }
        QVERIFY(!joc.trmDau->Enabled());
        QCOMPARE(services.beeps, 10);
        QCOMPARE(joc.posicio.value(), 1);
    }

    void throwsAdvanceAndBounceBackFrom32_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("to");
        // Where every throw lands is the board's; here, that the window walks there.
        QTest::newRow("0 + 1") << 0 << 0 << 1;
        QTest::newRow("28 + 6 bounces to 30") << 28 << 5 << 30;
    }
    void throwsAdvanceAndBounceBackFrom32()
    {
        QFETCH(int, from);
        QFETCH(int, face);
        QFETCH(int, to);
        frmJoc& joc = startGame();
        joc.posicio = from;
        throwDie(services, joc, face);
        QCOMPARE(joc.posicio.value(), to);
        const game::Square& target = game::square(to);
        QCOMPARE(tokenAt(joc), QPoint(target.left.value(), target.top.value()));
    }

    void aQuestionSquareMovesTheTokenThenWaitsForTheQuiz()
    {
        frmJoc& joc = startGame();
        QPoint tokenWhileQuiz;
        bool quizModal = false;
        bool timerOffWhileQuiz = false;
        QTimer::singleShot(0, [&] {
            frmPreguntesRespostes& quiz = forms::instance<frmPreguntesRespostes>();
            tokenWhileQuiz = tokenAt(joc);
            quizModal = quiz.isVisible() && QApplication::activeModalWidget() == &quiz;
            timerOffWhileQuiz = !joc.trmDau->Enabled() && joc.comptador.value() == 0;
            quiz.close();
        });
        throwDie(services, joc, 5);
        QVERIFY(quizModal);
        QVERIFY(timerOffWhileQuiz);
        QCOMPARE(tokenWhileQuiz, QPoint(7440, 5520));
        QCOMPARE(joc.posicio.value(), 6);
        QCOMPARE(tokenAt(joc), QPoint(7440, 5520));

        throwDie(services, joc, 0); // the next throw starts from the question square
        QCOMPARE(joc.posicio.value(), 7);
    }

    void eachQuestionSquareOpensTheQuiz_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("face");
        QTest::newRow("6") << 0 << 5;
        QTest::newRow("12") << 8 << 3;
        QTest::newRow("17") << 16 << 0;
        QTest::newRow("26") << 20 << 5;
    }
    void eachQuestionSquareOpensTheQuiz()
    {
        QFETCH(int, from);
        QFETCH(int, face);
        frmJoc& joc = startGame();
        joc.posicio = from;
        int opened = 0;
        QTimer::singleShot(0, [&] {
            opened += forms::instance<frmPreguntesRespostes>().isVisible();
            forms::instance<frmPreguntesRespostes>().close();
        });
        throwDie(services, joc, face);
        QCOMPARE(opened, 1);
        QCOMPARE(joc.posicio.value(), from + face + 1);
    }

    void theLastSquareShowsVictoryAndEndsTheProgram_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("face");
        QTest::newRow("26 + 6") << 26 << 5;
        QTest::newRow("28 + 4") << 28 << 3;
        QTest::newRow("31 + 1") << 31 << 0;
    }
    void theLastSquareShowsVictoryAndEndsTheProgram()
    {
        QFETCH(int, from);
        QFETCH(int, face);
        frmJoc& joc = startGame();
        joc.posicio = from;
        QPoint tokenWhileVictory;
        QTimer::singleShot(0, [&] {
            tokenWhileVictory = tokenAt(joc);
            // Were the tick to go on after the screen closes, it would move the token back.
            joc.picCercle->Move(0, 0);
            forms::instance<frmMoviment>().close();
        });
        int status = -1;
        try {
            throwDie(services, joc, face);
        } catch (const testing::ProgramEnded& ended) {
            status = ended.status;
        }
        QCOMPARE(status, 0);
        QCOMPARE(tokenWhileVictory, QPoint(9840, 120));
        QCOMPARE(tokenAt(joc), QPoint(0, 0));
    }

    void winningEndsTheRealProgramWithStatusZero()
    {
        const testing::ChildResult child = testing::runChild("win-and-close");
        QVERIFY2(!child.crashed, child.output.constData());
        QCOMPARE(child.exitCode, 0);
        QVERIFY2(child.output.contains("victory open 1"), child.output.constData());
        QVERIFY(!child.output.contains("tick returned"));
    }

    void drawsMapOntoTheSixFaces_data()
    {
        QTest::addColumn<float>("draw");
        QTest::addColumn<int>("face");
        QTest::newRow("0") << 0.0f << 0;
        QTest::newRow("just below 1/6") << std::nextafter(1.0f / 6.0f, 0.0f) << 0;
        QTest::newRow("1/6 as a float") << 1.0f / 6.0f << 1;
        QTest::newRow("0.5") << 0.5f << 3;
        QTest::newRow("just below 5/6") << std::nextafter(5.0f / 6.0f, 0.0f) << 4;
        QTest::newRow("largest float below 1") << std::nextafter(1.0f, 0.0f) << 5;
    }
    void drawsMapOntoTheSixFaces()
    {
        QFETCH(float, draw);
        QFETCH(int, face);
        frmJoc& joc = startGame();
        services.draws.push_back(draw);
        QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
        QVERIFY(joc.trmDau->deliverTick());
        QCOMPARE(joc.dau.value(), face);
        QCOMPARE(visibleFaces(joc), std::vector<int>{face});
    }
};

GARBIVOLTA_TEST_MAIN(TestTurnEngine)
#include "test_turn_engine.moc"
