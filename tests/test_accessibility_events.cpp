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
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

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
        QTest::addColumn<QString>("said"); // aloud, wherever the keyboard is
        QTest::newRow("the first roll") << 0 << QList<int>{} << 3 << 1 << u"Dau: 4. Fitxa a la casella 4."_qs;
        QTest::newRow("the same face as the roll before")
            << 0 << QList<int>{1} << 1 << 1 << u"Dau: 2. Fitxa a la casella 4."_qs;
        QTest::newRow("onto the last square but one") << 27 << QList<int>{} << 3 << 1 << u"Dau: 4. Fitxa a la casella 31."_qs;
        QTest::newRow("a bounce to another square")
            << 27 << QList<int>{} << 5 << 1 << u"Dau: 6. Fitxa rebota a la casella 31."_qs;
        // The token stays where it stood: nothing to tell of it, but the face is told.
        QTest::newRow("a bounce back onto the same square")
            << 23 << QList<int>{5} << 5 << 0 << u"Dau: 6. Fitxa rebota a la casella 29."_qs;
    }

    void oneRollOneFaceChangeAndOneTokenChange()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, before);
        QFETCH(int, face);
        QFETCH(int, tokenChanges);
        QFETCH(QString, said);
        frmJoc& joc = startGame();
        joc.posicio = from;
        for (int f : before)
            throwDie(services, joc, f);
        testing::settle(); // what the rolls before told is told by now

        AccessibilityEvents events;
        for (int i = 0; i < 9; ++i)
            services.draws.push_back(testing::drawForFace((face + i + 1) % 6));
        services.draws.push_back(testing::drawForFace(face));
        QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
        for (int tick = 1; tick <= 9; ++tick)
            QVERIFY(joc.trmDau->deliverTick());
        testing::settle();
        QCOMPARE(faceChanges(events, joc), 0);
        QCOMPARE(events.count(joc.picCercle, QAccessible::NameChanged), 0);
        QCOMPARE(events.announced(), QStringList());
        QVERIFY(joc.trmDau->deliverTick());
        testing::settle();
        QCOMPARE(faceChanges(events, joc), 1);
        QCOMPARE(events.count(&joc.picDau(face), QAccessible::NameChanged), 1);
        QCOMPARE(events.count(joc.picCercle, QAccessible::NameChanged), tokenChanges);
        QCOMPARE(events.announced(&joc), QStringList{said});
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

    // A screen reader reads the answer box, description and all, when the keyboard comes
    // to it, but says nothing of a box it stays at: there what was written is said aloud,
    // once. The last words of the dialog are said from the game window, which stays.
    void whatTheKeyboardDoesNotMeetIsSaidAloud()
    {
        frmJoc& joc = startGame();
        AccessibilityEvents events;
        // A failed check returns from the script and leaves the dialog open: unloaded after
        // it, its modal wait ends.
        const auto play = [&](frmPreguntesRespostes& quiz) {
            QVERIFY(QTest::qWaitForWindowActive(&quiz));
            const QString verdict1 = testing::verdictPrefix + quiz.respostes(1);
            const QString verdict9 = testing::verdictPrefix + quiz.respostes(9);
            const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
                return [k, m] { QTest::keyClick(QApplication::focusWidget(), k, m); };
            };
            const auto draw = [&](int slot) {
                return [&, slot] {
                    services.draws.push_back(testing::drawForSlot(slot));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
                };
            };
            const auto answer = [&](const QString& text) {
                return [&, text] {
                    quiz.txtResposta->selectAll();
                    testing::typeText(quiz.txtResposta, text);
                    QTest::keyClick(quiz.txtResposta, Qt::Key_Return);
                };
            };
            // Qt 6.8 sends a description's words with its change: at the box the keyboard
            // stays at, a new description is itself what is said.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            const auto changed = [](const QString&) { return QStringList(); };
#else
            const auto changed = [](const QString& said) { return QStringList{said}; };
#endif
            struct Step {
                const char* what;
                std::function<void()> act;
                QStringList said;
            };
            const std::vector<Step> steps = {
                {"the first question: the keyboard comes to the answer box", draw(1), {}},
                {"a wrong answer", answer(u"12"_qs), changed(verdict1)},
                {"the same verdict again", key(Qt::Key_Return), {verdict1}},
                {"a question drawn from the answer box", draw(9), changed(quiz.preguntes(9))},
                {"a wrong answer to it", answer(u"dimarts"_qs), changed(verdict9)},
                {"the keyboard to the verdict box", key(Qt::Key_Tab), {}},
                {"a question drawn from there: the keyboard comes to the answer box", draw(1), {}},
            };
            testing::settle();
            for (const Step& step : steps) {
                events.clear();
                step.act();
                testing::settle();
                if (events.announced() != step.said) {
                    qWarning() << step.what << "said" << events.announced() << "not" << step.said;
                    QFAIL(step.what);
                }
            }
            QCOMPARE(QApplication::focusWidget(), quiz.txtResposta);
            events.clear();
            answer(quiz.respostes(1))();
        };
        QTimer::singleShot(0, [&] {
            QPointer<frmPreguntesRespostes> quiz(&forms::instance<frmPreguntesRespostes>());
            play(*quiz);
            if (quiz && !quiz->isUnloaded())
                quiz->Unload();
        });
        throwDie(services, joc, 5); // to square 6
        testing::settle();
        QVERIFY(!testing::loadedWindow<frmPreguntesRespostes>(false));
        QCOMPARE(events.announced(&joc), QStringList{u"Molt bé"_qs});
        QCOMPARE(events.announced(), QStringList{u"Molt bé"_qs});
    }
};

GARBIVOLTA_TEST_MAIN(TestAccessibilityEvents)
#include "test_accessibility_events.moc"
