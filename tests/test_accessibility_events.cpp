// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader is told as the game goes on: one change of the die's face at the
// end of each roll and none while it flickers, one of the token's place when it moves,
// and a change of text for each new question and each verdict. Qt tells nothing unless
// a screen reader's bus is there, so this suite runs on one (tests/run-with-atspi.sh).
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "support/accessibility.h"
#include "support/game.h"

#include <QAccessible>

#include <memory>

using testing::AccessibilityEvents;
using testing::startGame;
using testing::throwDie;

namespace {

// Name changes on any of the six faces: the die as a screen reader hears it.
int faceChanges(const AccessibilityEvents& events, frmJoc& joc)
{
    int n = 0;
    for (int face = 0; face < 6; ++face)
        n += events.count(&joc.picDau(face), QAccessible::NameChanged);
    return n;
}

} // namespace

class TestAccessibilityEvents : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bus: run under tests/run-with-atspi.sh",
                                  10000);
    }

    void oneRollOneFaceChangeAndOneTokenChange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("before"); // faces of the rolls that lead up to this one
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("tokenChanges");
        QTest::newRow("the first roll") << 0 << QList<int>{} << 3 << 1;
        QTest::newRow("the same face as the roll before") << 0 << QList<int>{1} << 1 << 1;
        QTest::newRow("a bounce to another square") << 27 << QList<int>{} << 5 << 1;
        // The token stays where it stood: nothing to tell of it, but the face is told.
        QTest::newRow("a bounce back onto the same square") << 23 << QList<int>{5} << 5 << 0;
    }

    void oneRollOneFaceChangeAndOneTokenChange()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, before);
        QFETCH(int, face);
        QFETCH(int, tokenChanges);
        frmJoc& joc = startGame();
        joc.posicio = from;
        for (int f : before)
            throwDie(services, joc, f);

        AccessibilityEvents events;
        for (int i = 0; i < 9; ++i)
            services.draws.push_back(testing::drawForFace((face + i + 1) % 6));
        services.draws.push_back(testing::drawForFace(face));
        QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
        for (int tick = 1; tick <= 9; ++tick)
            QVERIFY(joc.trmDau->deliverTick());
        QCOMPARE(faceChanges(events, joc), 0);
        QCOMPARE(events.count(joc.picCercle, QAccessible::NameChanged), 0);
        QVERIFY(joc.trmDau->deliverTick());
        QCOMPARE(faceChanges(events, joc), 1);
        QCOMPARE(events.count(&joc.picDau(face), QAccessible::NameChanged), 1);
        QCOMPARE(events.count(joc.picCercle, QAccessible::NameChanged), tokenChanges);
    }

    void eachNewQuestionAndEachVerdictChangesTheirText()
    {
        frmPreguntesRespostes& quiz = forms::instance<frmPreguntesRespostes>();
        quiz.Show();
        testing::settle();
        auto events = std::make_unique<AccessibilityEvents>();
        for (float draw : {0.05f, 0.95f}) { // slots 1 and 10: the first question, then another
            events->clear();
            services.draws.push_back(draw);
            quiz.cmdNovaPregunta->click();
            testing::settle();
            QCOMPARE(events->textChanges(quiz.txtPregunta), 1);
            QCOMPARE(events->textChanges(quiz.txtAvaluacióResposta), 0);
            // The answer box, where the keyboard is, tells the new question once.
            QCOMPARE(events->count(quiz.txtResposta, QAccessible::DescriptionChanged), 1);
            for (int attempt = 0; attempt < 2; ++attempt) { // the same verdict again is told again
                events->clear();
                QTest::keyClick(quiz.txtResposta, Qt::Key_Return);
                testing::settle();
                QVERIFY(events->textChanges(quiz.txtAvaluacióResposta) > 0);
                QCOMPARE(events->textChanges(quiz.txtPregunta), 0);
                QCOMPARE(events->count(quiz.txtResposta, QAccessible::DescriptionChanged), 1);
            }
        }
    }
};

GARBIVOLTA_TEST_MAIN(TestAccessibilityEvents)
#include "test_accessibility_events.moc"
