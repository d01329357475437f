// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader is told as the game goes on: one change of the die's face at the
// end of each roll and none while it flickers, one of the token's place when it moves,
// a change of text for each new question and each verdict, and what it is made to say
// and in which window, as Qt raises it and as the accessibility bus carries it. Qt tells
// nothing unless a screen reader's bus is there, so this suite runs on one
// (tests/run-with-atspi.sh).
#include "forms/announcer.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "support/accessibility.h"
#include "support/busannouncements.h"
#include "support/game.h"

#include <QAccessible>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using testing::AccessibilityEvents;
using testing::saidIn;
using testing::startGame;
using testing::throwDie;

namespace {

const QString gameWindow = u"GARBIVOLTA: el joc d'Orvalleda"_qs;
const QString quizWindow = u"Preguntes i respostes"_qs;
const QString victoryWindow = u"GARBIVOLTA: El joc d'Orvalleda"_qs;
const QString wrongVerdict = testing::verdictPrefix + u"1924"_qs; // the answer of slot 1


// What the player does in a game: the rolls before, a roll, and in the quiz it may open
// the question of slot 1 and the answers typed to it (then the quiz is closed unanswered,
// the victory screen is closed). `heard` is called after each thing the player does, once
// what it queued has run, with the quiz or the victory screen still open.
void play(testing::ScriptedServices& services, int from, const QList<int>& before, int face,
          const QStringList& answers, const std::function<void()>& heard)
{
    const auto step = [&heard] {
        testing::settle();
        heard();
    };
    frmJoc& joc = startGame();
    joc.posicio = from;
    for (int f : before)
        throwDie(services, joc, f);
    step();
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* victory = dynamic_cast<frmMoviment*>(modal)) {
            step();
            victory->close();
        }
        auto* open = dynamic_cast<frmPreguntesRespostes*>(modal);
        if (!open)
            return;
        // A failed check returns from the script and leaves the quiz open: unloaded after
        // it, its modal wait ends.
        QPointer<frmPreguntesRespostes> quiz(open);
        int returns = 0;
        const QMetaObject::Connection counting = QObject::connect(
            quiz->txtResposta, &forms::TextBox::KeyDown, quiz,
            [&returns](forms::Integer& key, forms::Integer) { returns += key == forms::vbKeyReturn; });
        const auto answer = [&] {
            QVERIFY(QTest::qWaitForWindowActive(quiz));
            step();
            if (!answers.isEmpty()) {
                services.draws.push_back(testing::drawForSlot(1));
                quiz->cmdNovaPregunta->click();
                step();
            }
            for (const QString& typed : answers) {
                // The keyboard at the answer box of the quiz in front, as a player has it:
                // a window manager may hand the activation on a moment after the quiz opens.
                QTRY_VERIFY(quiz->isActiveWindow() && quiz->txtResposta->hasFocus() &&
                            forms::focusAsLastSeen() == quiz->txtResposta);
                quiz->txtResposta->selectAll();
                testing::typeText(quiz->txtResposta, typed);
                // Qt 6.4 lets a listening screen reader see each key before the box does:
                // the keys come to the box when the bus brings the registry's answer.
                QTRY_COMPARE(quiz->txtResposta->Text(), typed);
                const int before = returns;
                QTest::keyClick(quiz->txtResposta, Qt::Key_Return);
                QTRY_COMPARE(returns, before + 1);
                step();
                if (!quiz || quiz->isUnloaded())
                    return;
            }
        };
        answer();
        QObject::disconnect(counting);
        if (quiz && !quiz->isUnloaded())
            quiz->Unload();
    });
    try {
        throwDie(services, joc, face);
    } catch (const testing::ProgramEnded&) {
        // the victory screen closed: the game is over
    }
    step();
}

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
        QTest::newRow("onto the last square but one") << 27 << QList<int>{} << 3 << 1;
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
        QCOMPARE(events.announced().size(), 1); // the roll's sentence: whatTheGameSays
    }

    // What a screen reader is made to say wherever its focus is, and the window it is
    // said in: the one a screen reader on the focused window hears, where a roll opens
    // the quiz or the victory screen too. Each row as Qt raises it in the process, and as
    // it reaches a screen reader over the bus.
    void whatTheGameSays_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("face");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("said");
        const auto roll = [](const QString& window, int pips, const QString& where) {
            return saidIn(window, QStringLiteral("Dau: %1. Fitxa %2.").arg(pips).arg(where));
        };
        const QString rollTo6 = roll(quizWindow, 6, u"a la casella 6"_qs);
        // Qt 6.8 sends a description's words with its change: the first verdict at the
        // answer box, where the keyboard stays, is said by the box itself.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        const QStringList firstVerdict;
#else
        const QStringList firstVerdict{saidIn(quizWindow, wrongVerdict)};
#endif
        QTest::newRow("the first roll")
            << 0 << QList<int>{} << 3 << QStringList() << QStringList{roll(gameWindow, 4, u"a la casella 4"_qs)};
        QTest::newRow("the same face as the roll before")
            << 0 << QList<int>{1} << 1 << QStringList() << QStringList{roll(gameWindow, 2, u"a la casella 4"_qs)};
        QTest::newRow("onto the last square but one")
            << 27 << QList<int>{} << 3 << QStringList() << QStringList{roll(gameWindow, 4, u"a la casella 31"_qs)};
        QTest::newRow("a bounce from the last square")
            << 27 << QList<int>{} << 5 << QStringList()
            << QStringList{roll(gameWindow, 6, u"rebota a la casella 31"_qs)};
        QTest::newRow("a bounce back onto the same square")
            << 23 << QList<int>{5} << 5 << QStringList()
            << QStringList{roll(gameWindow, 6, u"rebota a la casella 29"_qs)};
        QTest::newRow("onto a question square: in the quiz it opens")
            << 0 << QList<int>{} << 5 << QStringList() << QStringList{rollTo6};
        QTest::newRow("onto the last square: on the victory screen")
            << 26 << QList<int>{} << 5 << QStringList()
            << QStringList{roll(victoryWindow, 6, u"a la casella 32"_qs)};
        // The quiz is gone when the right answer is told: from the game window.
        QTest::newRow("a right answer")
            << 0 << QList<int>{} << 5 << QStringList{u"1924"_qs} << QStringList{rollTo6, saidIn(gameWindow, u"Molt bé"_qs)};
        QTest::newRow("a wrong answer, then the same again")
            << 0 << QList<int>{} << 5 << QStringList{u"12"_qs, u"12"_qs}
            << QStringList{rollTo6} + firstVerdict + QStringList{saidIn(quizWindow, wrongVerdict)};
        QTest::newRow("a wrong answer, then the right one")
            << 0 << QList<int>{} << 5 << QStringList{u"12"_qs, u"1924"_qs}
            << QStringList{rollTo6} + firstVerdict + QStringList{saidIn(gameWindow, u"Molt bé"_qs)};
    }

    void whatTheGameSays()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, before);
        QFETCH(int, face);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, said);
        std::unique_ptr<AccessibilityEvents> events;
        play(services, from, before, face, answers, [&] {
            if (!events) // what the rolls before told is told by now
                events = std::make_unique<AccessibilityEvents>();
        });
        QCOMPARE(events->announcedWhere().join(u'\n'), said.join(u'\n'));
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

    // Last: while it listens, Qt 6.4 lets the registry see every key before the box does,
    // which the cases above do not wait for.
    void whatTheBusCarries_data()
    {
        whatTheGameSays_data();
    }

    void whatTheBusCarries()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, before);
        QFETCH(int, face);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, said);
        testing::BusAnnouncements bus;
        QString why;
        QVERIFY2(bus.listening(&why), qPrintable(why));
        bool cleared = false;
        bool caughtUp = true;
        // Each step waits until the bus has brought all it told, so that an object's
        // words are read before the next step changes them.
        play(services, from, before, face, answers, [&] {
            caughtUp = bus.caughtUp() && caughtUp;
            if (!cleared)
                bus.clear();
            cleared = true;
        });
        QVERIFY2(caughtUp, "the bus never brought all Qt had sent");
        QCOMPARE(bus.said().join(u'\n'), said.join(u'\n'));
    }
};

GARBIVOLTA_TEST_MAIN(TestAccessibilityEvents)
#include "test_accessibility_events.moc"
