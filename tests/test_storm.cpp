// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A seeded storm of clicks, keys, typing, pastes, middle-clicks and drops of whatever a
// clipboard can hold, throws during rolls, resizes and closes over every window, with
// the game's invariants checked after every single event.
#include "forms/services.h"
#include "game/board.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/pasting.h"
#include "support/testing.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <map>
#include <random>

namespace {

enum class Kind { Cover, Game, Quiz, Victory };
const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Cover: return "cover";
    case Kind::Game: return "game";
    case Kind::Quiz: return "quiz";
    case Kind::Victory: return "victory";
    }
    return "?";
}

std::map<Kind, long> events;

void report()
{
    for (const auto& [kind, count] : events)
        std::printf("events on %s: %ld\n", nameOf(kind), count);
    std::fflush(stdout);
}

[[noreturn]] void broken(const char* what, long event)
{
    std::printf("INVARIANT broken after event %ld: %s\n", event, what);
    report();
    std::_Exit(2);
}

class Storm : public QObject {
public:
    explicit Storm(unsigned seed) : random_(seed)
    {
        pulse_.setInterval(0);
        connect(&pulse_, &QTimer::timeout, this, &Storm::step);
        pulse_.start();
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    QString text()
    {
        static const QStringList pool = {
            QStringLiteral("a"),         QStringLiteral("Z"),      QStringLiteral("7"),
            QStringLiteral(" "),         QStringLiteral("'"),      QStringLiteral("\u2019"),
            QStringLiteral("\u00ed"),    QStringLiteral("i\u0301"), QStringLiteral("\u00e7"),
            QStringLiteral("\U0001F600"), QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), QStringLiteral("\u0007"),
            QStringLiteral("\t"),        QStringLiteral("dilluns"), QStringLiteral("1924"),
        };
        QString s;
        for (int n = 1 + below(12); n > 0; --n)
            s += pool[below(static_cast<int>(pool.size()))];
        return s;
    }

    void step()
    {
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            top = testing::loadedWindow<frmJoc>();
        if (!top)
            return;
        Kind kind = Kind::Game;
        if (dynamic_cast<frmportada*>(top))
            kind = Kind::Cover;
        else if (dynamic_cast<frmPreguntesRespostes*>(top))
            kind = Kind::Quiz;
        else if (dynamic_cast<frmMoviment*>(top))
            kind = Kind::Victory;
        const long n = ++total_;
        ++events[kind];
        ++sinceOpened_[top];
        if (n > 200000) {
            std::printf("the storm never reached the end of the game\n");
            report();
            std::_Exit(3);
        }
        act(top, kind);
        check(n);
    }

    void act(QWidget* top, Kind kind)
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != top)
            focus = top;
        const int choice = below(100);
        if (choice < 25) { // a click anywhere
            const QPoint at(below(std::max(1, top->width())), below(std::max(1, top->height())));
            QWidget* target = top->childAt(at);
            if (!target)
                target = top;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(top, at));
        } else if (choice < 45) { // a key, with or without modifiers
            static const int keys[] = {Qt::Key_A, Qt::Key_N, Qt::Key_X, Qt::Key_1, Qt::Key_Return, Qt::Key_Enter,
                                       Qt::Key_Space, Qt::Key_Tab, Qt::Key_Backspace, Qt::Key_Escape,
                                       Qt::Key_Left, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End};
            static const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                                              Qt::ControlModifier, Qt::AltModifier};
            QTest::keyClick(focus, static_cast<Qt::Key>(keys[below(14)]), modifiers[below(5)]);
        } else if (choice < 55) { // typed text
            testing::typeText(focus, text());
        } else if (choice < 60) { // pasted text, or whatever the clipboard holds pasted or dropped into a box
            QWidget* box = chance(0.5) ? someTextBoxOf(top) : nullptr;
            if (!box) {
                QApplication::clipboard()->setText(text());
                QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
                return;
            }
            static const testing::Gesture gestures[] = {testing::Gesture::CtrlV, testing::Gesture::ShiftInsert,
                                                        testing::Gesture::MiddleClick, testing::Gesture::Drop};
            const auto content = testing::allContents[below(static_cast<int>(std::size(testing::allContents)))];
            QPointer<QWidget> target(box);
            testing::perform(gestures[below(static_cast<int>(std::size(gestures)))], box, content);
            if (target && testing::textOf(target).contains(QChar::ReplacementCharacter))
                broken("a paste brought U+FFFD into a text box", total_);
        } else if (choice < 66) { // a resize, now and then a very tall one
            top->resize(50 + below(1500), chance(0.1) ? 2500 + below(1500) : 50 + below(1100));
        } else if (choice < 96) { // the clock, and throws during rolls
            tick(top, kind);
        } else {
            maybeClose(top, kind);
        }
    }

    // One of the window's text boxes on screen, if it has any.
    QWidget* someTextBoxOf(QWidget* top)
    {
        QList<QWidget*> boxes;
        for (QWidget* w : top->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w)) && w->isVisible())
                boxes << w;
        return boxes.isEmpty() ? nullptr : boxes[below(static_cast<int>(boxes.size()))];
    }

    void tick(QWidget* top, Kind kind)
    {
        if (kind == Kind::Victory) {
            static_cast<frmMoviment*>(top)->trmRellotge->deliverTick();
            return;
        }
        frmJoc* joc = testing::loadedWindow<frmJoc>();
        if (!joc)
            return;
        // A slow clock at first, so that the waiting and rolling game takes its share of the storm.
        if (kind == Kind::Game && events[Kind::Game] < 2500 && chance(0.8))
            return;
        if (kind == Kind::Game && chance(0.03))
            QTest::mouseClick(joc->cmdLlençarDau, Qt::LeftButton);
        // Delivered from an event of its own, as the clock would: a tick that opens a
        // modal window must leave this pulse free to go on inside that window's wait.
        QTimer::singleShot(0, joc, [joc, this] {
            // While a window is open over the game, its roll timer must not tick.
            const bool behindModal = QApplication::activeModalWidget() != nullptr;
            if (joc->trmDau->deliverTick() && behindModal)
                broken("the roll timer ticked behind a modal window", total_);
        });
    }

    void maybeClose(QWidget* top, Kind kind)
    {
        const long seen = sinceOpened_[top];
        if (kind != Kind::Game && kind != Kind::Cover && chance(0.3)) {
            if (frmJoc* joc = testing::loadedWindow<frmJoc>())
                joc->close(); // behind a modal window: must be refused
            return;
        }
        switch (kind) {
        case Kind::Cover:
            if (seen > 300)
                QTest::keyClick(top, Qt::Key_A, Qt::AltModifier);
            break;
        case Kind::Quiz:
            if (seen > 1500 && chance(0.2))
                top->close();
            break;
        case Kind::Victory:
            if (seen > 3000 && chance(0.2)) {
                report();
                top->close();
            }
            break;
        case Kind::Game:
            break; // closing it would end the game before the storm reaches the other windows
        }
    }

    void check(long n)
    {
        frmJoc* joc = testing::loadedWindow<frmJoc>(false);
        if (!joc)
            broken("the game window went away", n);
        if (!joc->isVisible())
            return; // still starting: the cover is open, or has just closed
        int shown = 0;
        for (int i = 0; i < 6; ++i)
            shown += joc->picDau(i).Visible();
        if (shown != 1 || !joc->picDau(joc->dau).Visible())
            broken("not exactly one face, picDau(dau), on show", n);
        if (joc->posicio.value() > 0) {
            const game::Square& square = game::square(joc->posicio);
            if (joc->picCercle->Left() != static_cast<float>(square.left.value()) ||
                joc->picCercle->Top() != static_cast<float>(square.top.value()))
                broken("the token is not on square posicio", n);
        }
        if (!joc->trmDau->Enabled() && joc->comptador.value() != 0)
            broken("comptador is not 0 between rolls", n);
        if (joc->comptador.value() < 0 || joc->comptador.value() > 9)
            broken("comptador outside 0..9", n);
        if (auto* quiz = testing::loadedWindow<frmPreguntesRespostes>()) {
            const bool question = quiz->txtPregunta->Visible();
            const bool waiting = !question && !quiz->lblResposta->Visible() && !quiz->txtResposta->Visible() &&
                                 !quiz->txtAvaluacióResposta->Visible();
            const bool asking = question && quiz->lblResposta->Visible() && quiz->txtResposta->Visible() &&
                                quiz->numPregunta.value() >= 1 && quiz->numPregunta.value() <= 10;
            if (!quiz->cmdNovaPregunta->Visible() || !(waiting || asking))
                broken("the quiz is in none of its states", n);
        }
        if (auto* victory = testing::loadedWindow<frmMoviment>(); victory && (victory->tipus.value() < 0 || victory->tipus.value() > 3))
            broken("tipus outside 0..3", n);
    }

    std::mt19937 random_;
    QTimer pulse_;
    long total_ = 0;
    std::map<QWidget*, long> sinceOpened_;
};

int storm()
{
    struct : testing::ScriptedServices {
        [[noreturn]] void fail(int number, const QString& message) override
        {
            std::printf("run-time error %d: %s\n", number, qPrintable(message));
            report();
            std::fflush(nullptr);
            std::_Exit(1);
        }
    } services;
    services.realEnd = true;
    forms::Runtime runtime(&services);
    Storm storm(qEnvironmentVariableIntValue("GARBIVOLTA_STORM_SEED") + 20261218u);
    forms::run<frmJoc>();
    std::printf("the event loop returned instead of ending the program\n");
    return 4;
}

const testing::RegisterScenario stormScenario("storm", storm);

} // namespace

class TestStorm : public QObject {
    Q_OBJECT

private slots:
    void theInvariantsHoldThroughAStormOfEvents_data()
    {
        QTest::addColumn<int>("seed");
        QTest::newRow("seed 0") << 0;
        QTest::newRow("seed 1") << 1;
        QTest::newRow("seed 2") << 2;
    }
    void theInvariantsHoldThroughAStormOfEvents()
    {
        QFETCH(int, seed);
        qputenv("GARBIVOLTA_STORM_SEED", QByteArray::number(seed));
        const testing::ChildResult child = testing::runChild("storm", 240000);
        const QByteArray& out = child.output;
        QVERIFY2(!child.crashed, out.constData());
        QVERIFY2(!out.contains("INVARIANT"), out.constData());
        QVERIFY2(child.exitCode == 0, out.constData());
        QVERIFY2(out.contains("the program ended with status 0"), out.constData());
        qInfo("%s", out.constData());
    }
};

GARBIVOLTA_TEST_MAIN(TestStorm)
#include "test_storm.moc"
