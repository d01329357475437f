// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The quiz dialog as the player drives it: drawing questions, typing answers judged
// letter for letter on Enter, and every way out of it back to the game.
#include "forms/form.h"
#include "desktop/pasting.h"
#include "forms/scheme.h"
#include "forms/services.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmportada.h"
#include "support/game.h"
#include "support/testing.h"

#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <functional>

using Quiz = frmPreguntesRespostes;

namespace {

using testing::drawForSlot;
using testing::verdictPrefix;

// What the player sees, in the dialog's own terms, or what is odd about it.
QString stateOf(const Quiz& quiz)
{
    // An unloaded dialog object lives on until pending deletions are handled, so its state can
    // still be asked. Unload must also have taken the window off the screen; if not, the text
    // returned matches no state name and the comparison fails with it.
    if (quiz.isUnloaded())
        return quiz.isVisible() ? QStringLiteral("unloaded yet on screen") : QStringLiteral("Unloaded");
    // isVisible() is false for a child of a hidden window, so these four flags say what is on
    // screen, not how each control is set.
    const bool question = quiz.txtPregunta->isVisible();
    const bool prompt = quiz.lblResposta->isVisible();
    const bool answer = quiz.txtResposta->isVisible();
    const bool verdict = quiz.txtAvaluacióResposta->isVisible();
    const QWidget* focus = QApplication::focusWidget();
    // A state counts only if the focus is right as well: on the button in Waiting, in the answer
    // box in Question and Verdict. Those last two differ only in whether the verdict box shows.
    if (quiz.isVisible() && quiz.cmdNovaPregunta->isVisible()) {
        if (!question && !prompt && !answer && !verdict && focus == quiz.cmdNovaPregunta)
            return QStringLiteral("Waiting");
        if (question && prompt && answer && focus == quiz.txtResposta)
            return verdict ? QStringLiteral("Verdict") : QStringLiteral("Question");
    }
    // Any other mix becomes a sentence that equals none of the state names, so a failed QCOMPARE
    // prints what was odd about the dialog.
    return QStringLiteral("window %1, question %2, prompt %3, answer %4, verdict %5, focus on %6")
        .arg(quiz.isVisible())
        .arg(question)
        .arg(prompt)
        .arg(answer)
        .arg(verdict)
        .arg(focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing"));
}

// Keys go where the keyboard focus is, as on a real keyboard.
QWidget* keyboard()
{
    return QApplication::focusWidget();
}

// The focus widget is looked up anew for each key. A click that draws a question moves the focus
// into the answer box, so the next press() or type() lands there without naming it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyboard(), key, modifiers);
}

void type(const QString& text)
{
    testing::typeText(keyboard(), text);
}

// Goes through the clipboard and the paste shortcut instead of setting the text, so the box's own
// handling of a paste, its length limit included, is part of the test. Whatever is selected in the
// box is replaced.
void paste(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(keyboard(), QKeySequence::Paste);
}

// The dialog must already have been shown, since a widget has no platform window before that and
// windowHandle() would be null.
void closeBox(Quiz& quiz)
{
    // Through the platform window, as the title bar's close button arrives.
    quiz.windowHandle()->close();
}

// Plays the script inside the dialog's modal wait, once the dialog is on screen and
// active. A script that stops early (a failed check) leaves the dialog open, so it is
// unloaded behind it and the modal wait ends.
void whenTheQuizShows(std::function<void(Quiz&)> script)
{
    // The timer fires only once an event loop runs, which is the dialog's modal wait, so this must
    // be called before whatever opens the dialog. The script is moved into the timer's lambda
    // because this function has returned by the time it plays; what the script captures by
    // reference must outlive the modal wait.
    QTimer::singleShot(0, [script = std::move(script)] {
        QPointer<Quiz> quiz(&forms::instance<Quiz>());
        // The window system activates a shown window a moment later; the player waits too.
        if (QTest::qWaitForWindowActive(quiz))
            script(*quiz);
        else
            QTest::qFail("the dialog never became the active window", __FILE__, __LINE__);
        // The guard covers both ends of a script: one that got the dialog to unload needs nothing
        // more, and one during which the dialog was destroyed leaves the QPointer null.
        if (quiz && !quiz->isUnloaded())
            quiz->Unload();
    });
}

// Shows the dialog modally, as the game does, with the script played inside.
void showModally(std::function<void(Quiz&)> script)
{
    // Queue first, show second: Show with vbModal does not return until the dialog has gone, so a
    // script queued after it would come too late.
    whenTheQuizShows(std::move(script));
    forms::instance<Quiz>().Show(forms::vbModal);
}

// Puts the dialog in Verdict on the slot: draws it and gives a wrong answer.
void reachVerdict(Quiz& quiz, testing::ScriptedServices& services, int slot, const QString& wrong)
{
    // The draw goes to the end of the queue, so any draw queued earlier is used first. An empty
    // wrong answer is allowed: nothing is typed, and Enter alone brings the verdict.
    services.draws.push_back(drawForSlot(slot));
    QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
    type(wrong);
    press(Qt::Key_Return);
}

// The first question a transition draws is slot 7, with this answer; any later one slot 3.
const QString rightAnswer = QStringLiteral("la nit de reis");

// What a transition starts from, for the move to use.
struct Turn {
    // Held by reference, so a move can read the reseed count as it stands in the middle of its key
    // presses and compare it with the count stored below.
    testing::ScriptedServices& services;
    QString from;
    int reseeds;   // before the move
    QString typed; // what the answer box should hold after the move
};

// One thing the player does in the dialog, and what kind of change it makes.
struct Move {
    // Tells everyTransition what to check afterwards. Draws: one more reseed, a new question and
    // an emptied answer box. AnswersRight: the praise is written. Other, the default: no draw, and
    // the verdict changes only if the move ends in Verdict.
    enum Effect { Draws, AnswersRight, Other };
    std::function<void(Quiz&, Turn&)> play;
    Effect effect = Other;
};

const Move click{[](Quiz& quiz, Turn&) { QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton); }, Move::Draws};
// Used only from Waiting, where the button has the focus. In the answer box the same key would
// just type a space.
const Move space{[](Quiz&, Turn&) { press(Qt::Key_Space); }, Move::Draws};
const Move altN{[](Quiz&, Turn& turn) {
                    // The press moves the focus to the answer box when it started on the button,
                    // so the widget is remembered and the release goes where the press went.
                    QWidget* focused = keyboard();
                    QTest::keyPress(focused, Qt::Key_N, Qt::AltModifier);
                    QCOMPARE(turn.services.reseeds, turn.reseeds + 1); // drawn as the key went down
                    QTest::keyRelease(focused, Qt::Key_N, Qt::AltModifier);
                },
                Move::Draws};
// The focus is checked first, because Enter in the answer box would judge the answer instead of
// drawing a question.
const Move enterOnButton{[](Quiz& quiz, Turn&) {
                             QCOMPARE(keyboard(), quiz.cmdNovaPregunta);
                             press(Qt::Key_Return);
                         },
                         Move::Draws};
// The x is added after what the box holds, and turn.typed follows it: from Question the box ends
// as "x", from Verdict, where "reis" was typed before, as "reisx". Both are wrong for slot 7.
const Move enterWrong{[](Quiz&, Turn& turn) {
    type(QStringLiteral("x"));
    turn.typed += QStringLiteral("x");
    press(Qt::Key_Return);
}};
// Right only while slot 7 is the question, which holds for both starting states it is used from.
// In Question the box is empty and selecting everything selects nothing; in Verdict it replaces
// "reis".
const Move enterRight{[](Quiz&, Turn&) {
                          press(Qt::Key_A, Qt::ControlModifier); // select what is there, to type over it
                          type(rightAnswer);
                          press(Qt::Key_Return);
                      },
                      Move::AnswersRight};
const Move escape{[](Quiz&, Turn&) { press(Qt::Key_Escape); }};
// In Waiting the focus is on the button, and the spaces in "la nit de reis" would press it and
// draw a question, so nothing is typed there. turn.typed is left behind on purpose, as the box is
// not compared once the dialog is unloaded.
const Move closeTheBox{[](Quiz& quiz, Turn& turn) {
    if (turn.from != QLatin1String("Waiting")) { // a right answer waiting in the box is never judged
        press(Qt::Key_A, Qt::ControlModifier);
        type(rightAnswer);
    }
    closeBox(quiz);
}};

// Which control of the dialog a row of a table is about.
using Pick = QWidget* (*)(Quiz&);

} // namespace

// Lets the test tables carry a Move in a QVariant, which also needs it to be copyable and default
// constructible. The macro has to stand at global scope, hence after the unnamed namespace has
// ended.
Q_DECLARE_METATYPE(Move)
Q_DECLARE_METATYPE(Pick)

using testing::startGame;
using testing::throwDie;

// Each test queues numbers in the scripted services, opens the dialog and makes its checks from a
// script inside the modal wait. A failed QCOMPARE in a script returns from that lambda only, not
// from the test function, so several tests also set a flag in the script and check it after the
// dialog has gone.
class TestQuiz : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    // Six moves from each of the three states where the dialog is open. Esc leads back to the
    // state it was pressed in: it must neither close the dialog nor clear anything.
    void everyTransition_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Move>("move");
        QTest::addColumn<QString>("to");
        const QString waiting = QStringLiteral("Waiting");
        const QString question = QStringLiteral("Question");
        const QString verdict = QStringLiteral("Verdict");
        const QString unloaded = QStringLiteral("Unloaded");
        QTest::newRow("Waiting, mouse on the button") << waiting << click << question;
        QTest::newRow("Waiting, space bar") << waiting << space << question;
        QTest::newRow("Waiting, Alt+N") << waiting << altN << question;
        QTest::newRow("Waiting, Enter on the button") << waiting << enterOnButton << question;
        QTest::newRow("Waiting, Esc") << waiting << escape << waiting;
        QTest::newRow("Waiting, close box") << waiting << closeTheBox << unloaded;
        QTest::newRow("Question, mouse on the button") << question << click << question;
        QTest::newRow("Question, Alt+N in the answer box") << question << altN << question;
        QTest::newRow("Question, right answer") << question << enterRight << unloaded;
        QTest::newRow("Question, wrong answer") << question << enterWrong << verdict;
        QTest::newRow("Question, Esc") << question << escape << question;
        QTest::newRow("Question, close box") << question << closeTheBox << unloaded;
        QTest::newRow("Verdict, mouse on the button") << verdict << click << question;
        QTest::newRow("Verdict, Alt+N in the answer box") << verdict << altN << question;
        QTest::newRow("Verdict, right answer") << verdict << enterRight << unloaded;
        QTest::newRow("Verdict, wrong again") << verdict << enterWrong << verdict;
        QTest::newRow("Verdict, Esc") << verdict << escape << verdict;
        QTest::newRow("Verdict, close box") << verdict << closeTheBox << unloaded;
    }
    void everyTransition()
    {
        QFETCH(QString, from);
        QFETCH(Move, move);
        QFETCH(QString, to);
        // From Waiting the move itself takes the first draw and gets slot 7. From Question or
        // Verdict the setup has already used that one, so a move that draws gets slot 3 and its
        // question differs from the one shown before.
        services.draws = {drawForSlot(7), drawForSlot(3)};
        // Set only at the two ends of the script, so the test also fails if the dialog never
        // opened or the script stopped early.
        bool played = false;
        showModally([&](Quiz& quiz) {
            QCOMPARE(stateOf(quiz), QStringLiteral("Waiting"));
            QCOMPARE(quiz.numPregunta.value(), 0);
            if (from != QLatin1String("Waiting"))
                QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
            // "reis" is only part of the right answer for slot 7, so Enter leaves the dialog open
            // with a verdict.
            if (from == QLatin1String("Verdict")) {
                type(QStringLiteral("reis"));
                press(Qt::Key_Return);
            }
            QCOMPARE(stateOf(quiz), from);

            // Taken after the setup, so the counts are relative to the move alone: reseeds is 0
            // from Waiting and 1 from Question or Verdict, and typed is "reis" only from Verdict.
            Turn turn{services, from, services.reseeds, quiz.txtResposta->Text()};
            const int slot = quiz.numPregunta.value();
            const QString questionShown = quiz.txtPregunta->Text();
            const QString verdictShown = quiz.txtAvaluacióResposta->Text();
            move.play(quiz, turn);
            // A check that fails inside a move leaves only the move's own lambda. Without this
            // test the script would go on and pile further failures on the first.
            if (QTest::currentTestFailed())
                return;
            // Settling lets late effects of the move appear before the state is read. After an
            // unload it is skipped, because the checks below still read the dialog's controls.
            if (to != QLatin1String("Unloaded"))
                testing::settle(); // would also destroy an unloaded dialog
            QCOMPARE(stateOf(quiz), to);

            if (move.effect == Move::Draws) {
                QCOMPARE(services.reseeds, turn.reseeds + 1);
                // The second draw is slot 3, so a button press that kept the old question would be
                // caught here.
                QCOMPARE(quiz.numPregunta.value(), from == QLatin1String("Waiting") ? 7 : 3);
                QCOMPARE(quiz.txtPregunta->Text(), quiz.preguntes(quiz.numPregunta));
                QCOMPARE(quiz.txtResposta->Text(), QString());
                played = true;
                return;
            }
            QCOMPARE(services.reseeds, turn.reseeds); // nothing else draws
            QCOMPARE(quiz.numPregunta.value(), slot);
            QCOMPARE(quiz.txtPregunta->Text(), questionShown);
            // Covers a wrong answer and also Esc pressed in Verdict. In both the revealed answer
            // is slot 7's, and the answer box keeps the player's text: "x", "reisx" or an
            // untouched "reis".
            if (to == QLatin1String("Verdict")) {
                QCOMPARE(quiz.txtAvaluacióResposta->Text(), verdictPrefix + rightAnswer);
                QCOMPARE(quiz.txtResposta->Text(), turn.typed);
            } else if (move.effect == Move::AnswersRight) {
                QCOMPARE(quiz.txtAvaluacióResposta->Text(), QStringLiteral("Molt bé"));
                // Visible() is asked here and not isVisible(), which is false for any child once
                // the dialog itself is off the screen.
                QVERIFY(quiz.txtAvaluacióResposta->Visible());
            } else {
                // Reached by Esc in Waiting or Question and by the close box. The close box was
                // used with the right answer already typed, so an unchanged verdict shows that
                // closing did not judge it.
                QCOMPARE(quiz.txtAvaluacióResposta->Text(), verdictShown);
                if (to != QLatin1String("Unloaded"))
                    QCOMPARE(quiz.txtResposta->Text(), turn.typed);
            }
            played = true;
        });
        QVERIFY(played);
    }

    // The expected slot is one more than the whole part of ten times the draw: 0.55 gives 5.5, so
    // slot 6. The float 0.1f lies just above 0.1 and gives a little over 1, so slot 2, while the
    // float before it stays under 1, slot 1. The largest float below 1 gives 9.9999994, so slot 10
    // and never an eleventh.
    void drawsPickTheSlot_data()
    {
        QTest::addColumn<float>("draw");
        QTest::addColumn<int>("slot");
        QTest::newRow("0") << 0.0f << 1;
        QTest::newRow("just below 0.1") << std::nextafter(0.1f, 0.0f) << 1;
        QTest::newRow("0.1 as a float") << 0.1f << 2;
        QTest::newRow("0.55") << 0.55f << 6;
        // 0.9f lies just below 0.9; ten times it, rounded to a float, would be 9 exactly.
        QTest::newRow("0.9 as a float") << 0.9f << 9;
        QTest::newRow("largest float below 1") << std::nextafter(1.0f, 0.0f) << 10;
    }
    void drawsPickTheSlot()
    {
        QFETCH(float, draw);
        QFETCH(int, slot);
        services.draws = {draw, draw};
        showModally([&](Quiz& quiz) {
            for (int presses = 1; presses <= 2; ++presses) { // the same question may come twice running
                QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
                // One reseed and one number taken for each press, so a press that drew again to
                // avoid repeating the question would show here.
                QCOMPARE(services.reseeds, presses);
                QCOMPARE(services.drawsTaken, presses);
                QCOMPARE(quiz.numPregunta.value(), slot);
                QCOMPARE(quiz.txtPregunta->Text(), quiz.preguntes(slot));
                QCOMPARE(stateOf(quiz), QStringLiteral("Question"));
                // Leaves an unjudged answer in the box, so the second press is made with text
                // waiting there. After the last round the dialog is still open and is unloaded
                // behind the script.
                type(QStringLiteral("no"));
            }
        });
    }

    void eachQuestionRevealsItsOwnAnswer_data()
    {
        QTest::addColumn<int>("slot");
        for (int slot = 1; slot <= 10; ++slot)
            QTest::addRow("slot %d", slot) << slot;
    }
    void eachQuestionRevealsItsOwnAnswer()
    {
        QFETCH(int, slot);
        services.draws = {drawForSlot(slot)};
        bool closed = false;
        showModally([&](Quiz& quiz) {
            QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
            QCOMPARE(quiz.txtPregunta->Text(), quiz.preguntes(slot));
            press(Qt::Key_Return); // an empty answer is a wrong one
            QCOMPARE(stateOf(quiz), QStringLiteral("Verdict"));
            const QString verdict = quiz.txtAvaluacióResposta->Text();
            QVERIFY2(verdict.startsWith(verdictPrefix), qPrintable(verdict));
            // What follows the prefix is taken as the answer itself, so an extra full stop or
            // space after it would fail the comparison and also the typing below.
            const QString revealed = verdict.mid(verdictPrefix.size());
            QCOMPARE(revealed, quiz.respostes(slot));

            // The answer given before was empty, so there is nothing in the box to select first.
            type(revealed);
            press(Qt::Key_Return);
            QCOMPARE(stateOf(quiz), QStringLiteral("Unloaded"));
            closed = true;
        });
        QVERIFY(closed);
    }

    // Each row differs from the bank's answer in one respect a lenient comparison might forgive:
    // case, outer or inner spaces, accents, the apostrophe or the wording.
    void nearMissesAreWrong_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("answer");
        QTest::newRow("capital first letter") << 9 << QStringLiteral("Dilluns");
        QTest::newRow("trailing space") << 9 << QStringLiteral("dilluns ");
        QTest::newRow("leading space") << 9 << QStringLiteral(" dilluns");
        QTest::newRow("all capitals") << 7 << QStringLiteral("LA NIT DE REIS");
        QTest::newRow("plain i for the accented one") << 6 << QStringLiteral("Sant Marti d'Orvalleda");
        // On screen this can look the same as the right answer, but the accent is a character of
        // its own after a plain i, where the bank has the single character U+00ED. It is wrong
        // only as long as the comparison does not normalize.
        QTest::newRow("accent as a combining mark") << 6 << QString::fromUtf16(u"Sant Marti\u0301 d'Orvalleda");
        QTest::newRow("typographic apostrophe") << 3 << QString::fromUtf16(u"Ca l\u2019Arquer");
        QTest::newRow("apostrophe left out") << 10 << QStringLiteral("den Terra");
        QTest::newRow("two spaces between words") << 4 << QStringLiteral("un  cavall");
        QTest::newRow("number in words") << 1 << QStringLiteral("mil nou-cents vint-i-quatre");
    }
    void nearMissesAreWrong()
    {
        QFETCH(int, slot);
        QFETCH(QString, answer);
        services.draws = {drawForSlot(slot)};
        showModally([&](Quiz& quiz) {
            QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
            type(answer);
            // Makes sure the box holds the near miss as typed. Had it trimmed "dilluns " to
            // "dilluns", the verdict would say nothing about the comparison.
            QCOMPARE(quiz.txtResposta->Text(), answer);
            press(Qt::Key_Return);
            QCOMPARE(stateOf(quiz), QStringLiteral("Verdict"));
            QCOMPARE(quiz.txtAvaluacióResposta->Text(), verdictPrefix + quiz.respostes(slot));
            QCOMPARE(quiz.txtResposta->Text(), answer);
        });
    }

    void onlyEnterJudges_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("judged");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << 0 << false;
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << false;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << false;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << false;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << false;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << false;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << false;
        // Ctrl+M and Ctrl+J stand for the control characters 13 and 10, carriage return and line
        // feed. Code that looked at the character instead of the key would take them for Enter.
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << int(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+J") << int(Qt::Key_J) << int(Qt::ControlModifier) << false;
    }
    void onlyEnterJudges()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, judged);
        services.draws = {drawForSlot(9)};
        showModally([&](Quiz& quiz) {
            QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
            type(QStringLiteral("dilluns")); // right, so a judged key closes the dialog
            press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Judging shows whatever the key did to the text: with "dilluns" intact it would
            // unload the dialog, and with the text altered, as Backspace makes it "dillun", it
            // would bring Verdict. Only an unjudged key leaves Question.
            QCOMPARE(stateOf(quiz), judged ? QStringLiteral("Unloaded") : QStringLiteral("Question"));
            if (!judged)
                QCOMPARE(quiz.txtAvaluacióResposta->Text(), QString());
        });
    }

    void enterAgainWritesTheSameVerdictAgain()
    {
        // reachVerdict queues slot 4 a second time. The spare draw is never used, which the reseed
        // count of 1 confirms at the end.
        services.draws = {drawForSlot(4)};
        showModally([&](Quiz& quiz) {
            reachVerdict(quiz, services, 4, QStringLiteral("un caball"));
            const QString verdict = verdictPrefix + QStringLiteral("un cavall");
            QCOMPARE(quiz.txtAvaluacióResposta->Text(), verdict);

            // The player scribbles in the verdict and the question; neither counts.
            QTest::mouseClick(quiz.txtAvaluacióResposta->viewport(), Qt::LeftButton);
            type(QStringLiteral("hola"));
            press(Qt::Key_Return); // a new line in the verdict box, no judging and no draw
            QTest::mouseClick(quiz.txtPregunta, Qt::LeftButton);
            type(QStringLiteral("?"));
            press(Qt::Key_Return);
            QCOMPARE(services.reseeds, 1);
            // Proves that the scribbling reached the box. Otherwise finding the verdict in it
            // later would not show that Enter had written it again.
            QVERIFY(quiz.txtAvaluacióResposta->Text() != verdict);

            QTest::mouseClick(quiz.txtResposta, Qt::LeftButton);
            press(Qt::Key_Return);
            QCOMPARE(quiz.txtAvaluacióResposta->Text(), verdict);
            QCOMPARE(quiz.txtResposta->Text(), QStringLiteral("un caball"));

            // Holding Enter down: each repeat judges again.
            for (int repeat = 0; repeat < 3; ++repeat) {
                // Emptied before each repeat, so the text can only be back if this very event was
                // judged. The event is a press flagged as auto-repeat, with no release in between,
                // as a held key sends.
                quiz.txtAvaluacióResposta->Text(QString());
                QTest::simulateEvent(keyboard(), true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
                QCOMPARE(quiz.txtAvaluacióResposta->Text(), verdict);
            }
            QCOMPARE(stateOf(quiz), QStringLiteral("Verdict"));
            QCOMPARE(services.reseeds, 1);

            press(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("un cavall"));
            press(Qt::Key_Return); // judged against the same answer, whatever the question box says
            QCOMPARE(stateOf(quiz), QStringLiteral("Unloaded"));
        });
    }

    void altNPressesTheButtonFromEveryBox_data()
    {
        QTest::addColumn<Pick>("box");
        QTest::addColumn<bool>("isAnswerBox");
        // The explicit Pick turns the lambda into a plain function pointer, the type declared for
        // the column; the bare lambda would have a type of its own.
        QTest::newRow("question box") << Pick([](Quiz& q) -> QWidget* { return q.txtPregunta; }) << false;
        QTest::newRow("answer box") << Pick([](Quiz& q) -> QWidget* { return q.txtResposta; }) << true;
        QTest::newRow("verdict box")
            << Pick([](Quiz& q) -> QWidget* { return q.txtAvaluacióResposta->viewport(); }) << false;
    }
    void altNPressesTheButtonFromEveryBox()
    {
        QFETCH(Pick, box);
        QFETCH(bool, isAnswerBox);
        showModally([&](Quiz& quiz) {
            reachVerdict(quiz, services, 2, QStringLiteral("les festes"));
            QTest::mouseClick(box(quiz), Qt::LeftButton);
            // For the other two boxes the click must have taken the focus away from the answer
            // box; otherwise their rows would only repeat the answer box's row.
            QVERIFY(keyboard() != quiz.txtResposta || isAnswerBox);
            services.draws.push_back(drawForSlot(5));
            QWidget* focused = keyboard();
            QTest::keyPress(focused, Qt::Key_N, Qt::AltModifier);
            QCOMPARE(quiz.numPregunta.value(), 5); // as the key went down, not a moment later
            QTest::keyRelease(focused, Qt::Key_N, Qt::AltModifier);
            QCOMPARE(stateOf(quiz), QStringLiteral("Question"));
            // One reseed from reachVerdict and one from Alt+N, so neither the press nor the
            // release drew twice.
            QCOMPARE(services.reseeds, 2);
        });
    }

    // Text a keyboard seldom yields but a paste can bring. Several rows look like "dilluns" or
    // contain it, yet none equals the answer character for character.
    void hugeAndUnusualAnswersAreJudged_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("answer");
        const QString million(1'000'000, QLatin1Char('a'));
        QTest::newRow("a million letters") << 9 << million;
        QTest::newRow("the answer and a million more") << 9 << QStringLiteral("dilluns") + million;
        QTest::newRow("a heap of combining accents")
            << 6 << QStringLiteral("Sant Mart") + QString(2000, QChar(0x0301)) + QStringLiteral("i d'Orvalleda");
        QTest::newRow("emoji") << 9 << QString::fromUtf16(u"dilluns \U0001F642\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QTest::newRow("Hebrew") << 9 << QString::fromUtf16(u"\u05d9\u05d5\u05dd \u05e9\u05e0\u05d9");
        QTest::newRow("Arabic and Latin mixed") << 9 << QString::fromUtf16(u"\u0627\u0644\u0627\u062b\u0646\u064a\u0646 dilluns");
        // The override makes the letters of "snullid" display in reverse, so the box may show
        // "dilluns" while the stored text is something else.
        QTest::newRow("right-to-left override") << 9 << QString::fromUtf16(u"\u202Esnullid\u202C");
        QTest::newRow("control characters") << 9 << QString::fromUtf16(u"\u0001dil\u0007lu\u001Bns\u007F\u0085");
        // The length is given because fromUtf16 would otherwise stop at the nul and yield "dil";
        // the eight units are d, i, l, nul, l, u, n, s.
        QTest::newRow("nul inside") << 9 << QString::fromUtf16(u"dil\u0000luns", 8);
        QTest::newRow("zero-width space") << 9 << QString::fromUtf16(u"dil\u200Bluns");
        // Half of a surrogate pair is not valid UTF-16, but a QString holds it as it is, so the
        // box and the comparison have to cope with it.
        QTest::newRow("lone surrogate") << 9 << QStringLiteral("dilluns") + QChar(0xD800);
    }
    void hugeAndUnusualAnswersAreJudged()
    {
        QFETCH(int, slot);
        QFETCH(QString, answer);
        services.draws = {drawForSlot(slot)};
        bool judged = false;
        showModally([&](Quiz& quiz) {
            QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
            paste(answer);
            const QString inBox = quiz.txtResposta->Text();
            // Unless the limit cuts it, the pasted text has to arrive at full length, control
            // characters and nul included.
            QCOMPARE(inBox.size(), std::min(answer.size(), desktop::pasting::maxLength)); // as much as a paste brings
            // If the box dropped odd characters, "dil" and "luns" with a zero-width space between
            // them would become the right answer, and the wrong verdict expected below would make
            // no sense.
            QVERIFY(inBox != quiz.respostes(slot));
            press(Qt::Key_Return);
            QCOMPARE(stateOf(quiz), QStringLiteral("Verdict"));
            QCOMPARE(quiz.txtAvaluacióResposta->Text(), verdictPrefix + quiz.respostes(slot));
            QCOMPARE(quiz.txtResposta->Text(), inBox);
            judged = true;

            press(Qt::Key_A, Qt::ControlModifier);
            paste(quiz.respostes(slot)); // pasting the right answer over it is as good as typing it
            press(Qt::Key_Return);
            QCOMPARE(stateOf(quiz), QStringLiteral("Unloaded"));
        });
        QVERIFY(judged);
    }

    void resizingMovesNothing()
    {
        showModally([&](Quiz& quiz) {
            // Verdict is the state in which all five controls are shown, so none is compared while
            // hidden.
            reachVerdict(quiz, services, 8, QStringLiteral("Can Corriols"));
            const QList<QWidget*> controls = {quiz.cmdNovaPregunta, quiz.txtPregunta, quiz.lblResposta,
                                              quiz.txtResposta, quiz.txtAvaluacióResposta};
            QList<QRect> design;
            for (QWidget* control : controls)
                design << control->geometry();
            // One size larger and one smaller than the designed 485 x 191. The size check shows
            // that the window really took each of them, so the unchanged geometry means something.
            for (const QSize size : {QSize(1000, 700), QSize(120, 80)}) {
                quiz.resize(size);
                testing::settle();
                QCOMPARE(quiz.size(), size);
                for (int i = 0; i < controls.size(); ++i)
                    QCOMPARE(controls[i]->geometry(), design[i]);
            }
            // The maximized size depends on the screen, so only the controls are compared, not the
            // window.
            quiz.showMaximized();
            testing::settle();
            for (int i = 0; i < controls.size(); ++i)
                QCOMPARE(controls[i]->geometry(), design[i]);
        });
    }

    // Positions and sizes are kept in twips, 1440 to the inch, which at 96 dpi makes 15 to the
    // pixel. Every figure here divides evenly: the button's 1680, 120, 2295, 735 become 112, 8,
    // 153 and 49 pixels.
    void theWindowAsDesigned_data()
    {
        QTest::addColumn<Pick>("control");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("cmdNovaPregunta")
            << Pick([](Quiz& q) -> QWidget* { return q.cmdNovaPregunta; }) << QRect(1680, 120, 2295, 735);
        QTest::newRow("txtPregunta")
            << Pick([](Quiz& q) -> QWidget* { return q.txtPregunta; }) << QRect(600, 1080, 6375, 285);
        QTest::newRow("lblResposta")
            << Pick([](Quiz& q) -> QWidget* { return q.lblResposta; }) << QRect(600, 1560, 2295, 255);
        QTest::newRow("txtResposta")
            << Pick([](Quiz& q) -> QWidget* { return q.txtResposta; }) << QRect(3000, 1560, 3975, 285);
        QTest::newRow("txtAvaluacióResposta")
            << Pick([](Quiz& q) -> QWidget* { return q.txtAvaluacióResposta; }) << QRect(600, 2280, 6375, 495);
    }
    void theWindowAsDesigned()
    {
        QFETCH(Pick, control);
        QFETCH(QRect, twips);
        showModally([&](Quiz& quiz) {
            // The controls other than the button are hidden until a question or a verdict is
            // shown, and isVisible() below would fail for them.
            reachVerdict(quiz, services, 6, QStringLiteral("Orvalleda"));
            QCOMPARE(quiz.windowTitle(), QStringLiteral("Preguntes i respostes"));
            QCOMPARE(quiz.size(), QSize(485, 191)); // 7275 x 2865 twips
            QWidget* widget = control(quiz);
            const QRect pixels(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
            QCOMPARE(widget->geometry(), pixels);
            QVERIFY(widget->isVisible());
            QVERIFY(widget->isEnabled());
            QVERIFY(widget->font().bold());
            // QFontInfo tells which font is really used, not which was asked for, so this fails
            // where Liberation Sans is missing and another font is put in its place.
            QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("Liberation Sans"));
            QCOMPARE(QFontInfo(widget->font()).pixelSize(), 11); // 8.25 points at 96 dpi
        });
    }

    void colours()
    {
        showModally([&](Quiz& quiz) {
            reachVerdict(quiz, services, 6, QStringLiteral("Orvalleda"));
            const QPalette system = QApplication::palette();
            // The design's red, on the desktop's white (4.0:1), shaded just enough to read as text.
            const QColor question = quiz.txtPregunta->palette().color(QPalette::Text);
            // Green and blue both have to be zero, so the colour may be darkened but keeps its
            // pure red hue.
            QCOMPARE(question.green() + question.blue(), 0);
            // The two bounds pull in opposite directions: enough red to stay close to the design,
            // and dark enough for a contrast of 4.5. On a white base, by the usual WCAG formula,
            // red values from 0xe8 (about 4.7) to 0xee (about 4.5) meet both.
            QVERIFY2(question.red() >= 0xe8, qPrintable(question.name()));
            QVERIFY(forms::scheme::contrast(question, system.color(QPalette::Base)) >= 4.5);
            // The verdict is black whatever the palette says, while the answer box takes the
            // desktop's text colour.
            QCOMPARE(quiz.txtAvaluacióResposta->palette().color(QPalette::Text), QColor(Qt::black));
            QCOMPARE(quiz.txtResposta->palette().color(QPalette::Text), system.color(QPalette::Text));
            // The window and the label use the palette's Base, the background of text fields, and
            // not the usual window colour.
            QCOMPARE(quiz.palette().color(quiz.backgroundRole()), system.color(QPalette::Base));
            QCOMPARE(quiz.lblResposta->palette().color(quiz.lblResposta->backgroundRole()),
                     system.color(QPalette::Base));
            QCOMPARE(quiz.lblResposta->palette().color(quiz.lblResposta->foregroundRole()),
                     system.color(QPalette::Text));
        });
    }

    void tabGoesQuestionAnswerVerdictButton()
    {
        showModally([&](Quiz& quiz) {
            // Tab skips hidden controls, so the full round exists only once the verdict box is
            // shown.
            reachVerdict(quiz, services, 1, QStringLiteral("1925"));
            QTest::mouseClick(quiz.txtPregunta, Qt::LeftButton);
            const QList<QWidget*> order = {quiz.txtResposta, quiz.txtAvaluacióResposta, quiz.cmdNovaPregunta,
                                           quiz.txtPregunta};
            // The last step goes from the button back to the question box, which shows that the
            // order closes into a ring. Tab in the verdict box must move on as well, not write a
            // tab into the text.
            for (QWidget* next : order) {
                press(Qt::Key_Tab);
                QCOMPARE(keyboard(), next);
            }
        });
    }

    void captionsAndTextsFit()
    {
        showModally([&](Quiz& quiz) {
            QCOMPARE(quiz.cmdNovaPregunta->text(), QStringLiteral("&Nova Pregunta"));
            const QFontMetrics button(quiz.cmdNovaPregunta->font());
            // Measured without the ampersand, which only marks the shortcut letter and takes no
            // room. The 12 pixels are kept free for the button's frame: at the designed width of
            // 153 the caption must stay under 141.
            QVERIFY(button.horizontalAdvance(QStringLiteral("Nova Pregunta")) < quiz.cmdNovaPregunta->width() - 12);

            const QFontMetrics prompt(quiz.lblResposta->font());
            QVERIFY2(prompt.horizontalAdvance(quiz.lblResposta->text()) <= quiz.lblResposta->contentsRect().width(),
                     qPrintable(QString::number(prompt.horizontalAdvance(quiz.lblResposta->text()))));
            QVERIFY(prompt.height() <= quiz.lblResposta->height());

            // The longest verdict stays on one line of its box, and every question fits its box.
            reachVerdict(quiz, services, 6, QString());
            testing::settle();
            const QFontMetrics verdict(quiz.txtAvaluacióResposta->font());
            const int longest = verdict.horizontalAdvance(quiz.txtAvaluacióResposta->Text());
            // The width is taken from the viewport, which is what remains for text inside the
            // frame, less 8 pixels for margins. A verdict wider than this would wrap to a second
            // line.
            QVERIFY(longest < quiz.txtAvaluacióResposta->viewport()->width() - 8);
            const QFontMetrics question(quiz.txtPregunta->font());
            for (int slot = 1; slot <= 10; ++slot)
                QVERIFY2(question.horizontalAdvance(quiz.preguntes(slot)) < quiz.txtPregunta->width() - 10,
                         qPrintable(quiz.preguntes(slot)));
        });
    }

    void everyWayOutLetsTheGameGoOn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("right answer") << QStringLiteral("right");
        QTest::newRow("right after a wrong one") << QStringLiteral("wrong then right");
        QTest::newRow("close box while waiting") << QStringLiteral("close waiting");
        QTest::newRow("close box on a question") << QStringLiteral("close question");
        QTest::newRow("close box on a verdict") << QStringLiteral("close verdict");
    }
    void everyWayOutLetsTheGameGoOn()
    {
        QFETCH(QString, way);
        frmJoc& joc = startGame();
        bool opened = false;
        // Declared outside the script because it is read after the dialog has closed; it turns
        // null by itself when the dialog is destroyed.
        QPointer<Quiz> shown;
        // Queued before the die is thrown, since the dialog opens during the throw and holds it up
        // until the script has ended it.
        whenTheQuizShows([&](Quiz& quiz) {
            shown = &quiz;
            opened = QApplication::activeModalWidget() == &quiz && stateOf(quiz) == QLatin1String("Waiting");
            if (way == QLatin1String("close waiting"))
                return closeBox(quiz);
            // Slot 5 is answered by "121", so the "12" typed further down is wrong and leads to
            // the verdict. The ways that end by the close box leave the script before the right
            // answer is typed.
            services.draws.push_back(drawForSlot(5));
            QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
            if (way == QLatin1String("close question"))
                return closeBox(quiz);
            if (way != QLatin1String("right")) {
                type(QStringLiteral("12"));
                press(Qt::Key_Return);
            }
            if (way == QLatin1String("close verdict"))
                return closeBox(quiz);
            // Replaces the "12" of the longer way; on the direct way the box is still empty and
            // there is nothing to select.
            press(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("121"));
            press(Qt::Key_Return);
        });
        throwDie(services, joc, 5); // to square 6
        QVERIFY(opened);
        // By now the dialog may have been destroyed or may only be unloaded and waiting for it.
        // After the settling below only the first will do.
        QVERIFY(!shown || shown->isUnloaded());
        testing::settle();
        QVERIFY(shown.isNull());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(joc.isVisible());
        QCOMPARE(joc.posicio.value(), 6);
        QCOMPARE(QPoint(qRound(joc.picCercle->Left()), qRound(joc.picCercle->Top())), QPoint(7440, 5520));

        // No script is queued for this throw, so it relies on square 8 opening no quiz; a dialog
        // shown here would wait with nobody to close it.
        throwDie(services, joc, 1); // the game goes on from square 6
        // The piece moves one square more than the number handed to throwDie: 6 + 1 + 1 = 8.
        QCOMPARE(joc.posicio.value(), 8);
        QCOMPARE(forms::liveWindowCount(), 1); // only the game: no quiz left over
    }

    void aThousandOpeningsLeaveNothingBehind()
    {
        // Each opening builds the dialog afresh; every one of them must go again on unload.
        // (The sanitizer build also checks the heap for leaks when this program ends.)
        const int widgetsBefore = static_cast<int>(QApplication::allWidgets().size());
        for (int opening = 0; opening < 1000; ++opening) {
            // A bare timer is used instead of whenTheQuizShows, so no round waits for the window
            // to become active. That is why the controls are driven directly and the key is sent
            // to the answer box by name, not to the focus. The round number is captured by value.
            QTimer::singleShot(0, [this, opening] {
                Quiz& quiz = forms::instance<Quiz>();
                // Even rounds end by a right answer and odd ones by closing, so both ways out are
                // checked for leftovers 500 times. As only even rounds draw, the slots used are 1,
                // 3, 5, 7 and 9.
                if (opening % 2 == 0) {
                    services.draws.push_back(drawForSlot(1 + opening % 10));
                    quiz.cmdNovaPregunta->click();
                    quiz.txtResposta->Text(quiz.respostes(quiz.numPregunta));
                    QTest::keyClick(quiz.txtResposta, Qt::Key_Return);
                } else {
                    quiz.close();
                }
            });
            forms::instance<Quiz>().Show(forms::vbModal);
            // An unloaded dialog is destroyed only when pending deletions are handled. Without
            // this the dialogs would pile up and the next round might not start from a fresh one.
            testing::settle();
        }
        QCOMPARE(forms::liveWindowCount(), 0);
        QCOMPARE(static_cast<int>(QApplication::allWidgets().size()), widgetsBefore);
    }

    void aLaterQuestionSquareOpensAFreshDialog()
    {
        frmJoc& joc = startGame();
        // Writes something into each of the three boxes before closing, so anything carried over
        // to a later dialog would show up as text there.
        whenTheQuizShows([&](Quiz& quiz) {
            reachVerdict(quiz, services, 10, QStringLiteral("Terra"));
            QTest::mouseClick(quiz.txtPregunta, Qt::LeftButton);
            type(QStringLiteral(" (no ho sé)"));
            QTest::mouseClick(quiz.txtAvaluacióResposta->viewport(), Qt::LeftButton);
            type(QStringLiteral("!"));
            closeBox(quiz);
        });
        throwDie(services, joc, 5); // to square 6
        QCOMPARE(joc.posicio.value(), 6);

        for (const int face : {5, 4}) { // to squares 12 and 17
            bool fresh = false;
            // Set up anew for each throw, because a script plays once. It leaves this dialog used
            // as well, so the one on square 17 is tested after two used ones.
            whenTheQuizShows([&](Quiz& quiz) {
                QCOMPARE(stateOf(quiz), QStringLiteral("Waiting"));
                QCOMPARE(quiz.numPregunta.value(), 0);
                QCOMPARE(quiz.txtPregunta->Text(), QString());
                QCOMPARE(quiz.txtResposta->Text(), QString());
                QCOMPARE(quiz.txtAvaluacióResposta->Text(), QString());
                QCOMPARE(quiz.respostes(10), QStringLiteral("d'en Terra"));
                fresh = true;
                reachVerdict(quiz, services, 10, QStringLiteral("Terra"));
                closeBox(quiz);
            });
            const int before = joc.posicio.value();
            throwDie(services, joc, face);
            // 6 + 5 + 1 = 12 and 12 + 4 + 1 = 17, the two squares named above.
            QCOMPARE(joc.posicio.value(), before + face + 1);
            // Still false if the square opened no quiz, or if a check in the script failed before
            // the flag was set.
            QVERIFY(fresh);
        }
    }
};

GARBIVOLTA_TEST_MAIN(TestQuiz)
#include "test_quiz.moc"
