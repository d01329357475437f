// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The victory banner moves 50 twips a tick in the mode its margin clicks select, wraps
// against the window's outer size, and closing the screen ends the program.
#include "forms/services.h"
#include "game/frmjoc.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/game.h"

#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <functional>

using testing::ProgramEnded;

namespace {

const QString congratulation = QStringLiteral("FELICITATS  HAS  GUANYAT  !!!");

QPoint banner(const frmMoviment& m)
{
    return {qRound(m.picCercle->Left()), qRound(m.picCercle->Top())};
}

int outerWidth(const frmMoviment& m) { return qRound(m.Width()); }
int outerHeight(const frmMoviment& m) { return qRound(m.Height()); }

// How far a tick moves the banner in each mode: right in modes 2 and 3, down in 1 and 3.
QPoint stepOf(int mode)
{
    return {mode >= 2 ? frmMoviment::Step : 0, mode % 2 ? frmMoviment::Step : 0};
}

// A press and release at a point of a control, delivered to its window as the desktop
// would, so that the window finds the control under the pointer.
void clickAt(QWidget* control, QPoint pixel)
{
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, pixel));
}

// Points of the red margin around the text, in pixels of the banner: left, top, bottom,
// and the right strip where the shape runs on past the box's edge.
const QPoint marginPoints[] = {{10, 20}, {200, 3}, {300, 46}, {440, 25}};

void clickMargin(frmMoviment& m, int which = 0)
{
    clickAt(m.picCercle, marginPoints[which % 4]);
}

frmMoviment& openVictory()
{
    frmMoviment& m = forms::instance<frmMoviment>();
    m.Show();
    return m;
}

void setMode(frmMoviment& m, int mode)
{
    // From 1, each click steps 1, 2, 3, 0.
    const int clicks = (mode + frmMoviment::ModeCount - 1) % frmMoviment::ModeCount;
    for (int i = 0; i < clicks; ++i)
        clickMargin(m, i);
}

// Child: the whole end of a game by the clock: the banner runs, a margin click turns it
// right, and closing the screen leaves the process with status 0 through the real End.
int winWithTheClockRunning()
{
    testing::ScriptedServices services;
    services.realEnd = true;
    services.useRealTimers = true;
    forms::Runtime runtime(&services);

    QTimer::singleShot(0, [&services] {
        forms::instance<frmportada>().Command1->click();
        QTimer::singleShot(0, [&services] {
            frmJoc& joc = forms::instance<frmJoc>();
            joc.posicio = 31;
            for (int i = 0; i < frmJoc::RollTicks; ++i)
                services.draws.push_back(testing::drawForFace(0));
            joc.cmdLlençarDau->click();
        });
    });

    QTimer watch;
    int stage = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* m = dynamic_cast<frmMoviment*>(QApplication::activeModalWidget());
        if (!m)
            return;
        if (stage == 0 && m->picCercle->Top() >= 1090) {
            std::printf("ran down, left %g\n", double(m->picCercle->Left()));
            clickMargin(*m);
            stage = 1;
        } else if (stage == 1 && m->picCercle->Left() >= 850) {
            std::printf("runs right\n");
            std::fflush(stdout);
            stage = 2;
            m->close();
        }
    });
    watch.start(5);
    const int status = forms::run<frmJoc>();
    std::printf("run returned %d\n", status);
    return 3;
}

const testing::RegisterScenario winWithTheClockRunningScenario("win-with-the-clock-running", winWithTheClockRunning);

// One row for each motion of the banner, by tipus.
void addModeRows()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("still") << 0;
    QTest::newRow("down") << 1;
    QTest::newRow("right") << 2;
    QTest::newRow("diagonal") << 3;
}

} // namespace

class TestVictory : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void theScreenIsLaidOutAsDesigned()
    {
        frmMoviment& m = openVictory();
        QCOMPARE(m.windowTitle(), QStringLiteral("GARBIVOLTA: El joc d'Orvalleda"));
        QCOMPARE(m.size(), QSize(765, 493));
        // Sizable, with the desktop's whole title bar.
        QVERIFY(!(m.windowFlags() & Qt::CustomizeWindowHint));
        QVERIFY(m.minimumSize() != m.maximumSize());
        QCOMPARE(m.picCercle->geometry(), QRect(40, 56, 449, 49));
        QCOMPARE(m.shpCercle(0).geometry(), QRect(0, 0, 457, 49));
        QCOMPARE(m.Text1->geometry(), QRect(24, 8, 409, 33));
        QCOMPARE(m.Text1->Text(), congratulation);
        QCOMPARE(m.Text1->font().pixelSize(), 24);
        QVERIFY(m.Text1->font().bold());
        QVERIFY(!m.Text1->isReadOnly());
        QCOMPARE(m.focusWidget(), m.picCercle);
        QCOMPARE(m.trmRellotge->Interval(), 10);
        QVERIFY(m.trmRellotge->Enabled());
    }

    void theBannerIsRedAndItsTextIsWhole()
    {
        frmMoviment& m = openVictory();
        const QImage picture = m.picCercle->grab().toImage();
        const QColor red(255, 0, 0);
        for (QPoint p : marginPoints)
            QCOMPARE(picture.pixelColor(p), red);
        QCOMPARE(picture.pixelColor(picture.width() - 1, picture.height() - 1), red);
        QCOMPARE(picture.pixelColor(m.Text1->geometry().center() + QPoint(190, 0)), red); // behind the text, past its end

        // Unscrolled, the caret at the end of the text stands a whole text's width to the
        // right of the caret at its start.
        QFontMetrics metrics(m.Text1->font());
        QVERIFY(metrics.height() <= m.Text1->height() - 4);
        m.Text1->setCursorPosition(0);
        const int start = m.Text1->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        m.Text1->setCursorPosition(int(congratulation.size()));
        const int end = m.Text1->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        QVERIFY2(end - start >= metrics.horizontalAdvance(congratulation) - 1, "the text does not fit its box");
    }

    void theBannerStartsAtItsPlaceAndRunsStraightDown()
    {
        frmMoviment& m = openVictory();
        QCOMPARE(m.tipus.value(), 1);
        QCOMPARE(banner(m), QPoint(600, 840));
        for (int top = 890; top <= 1340; top += 50) {
            QVERIFY(m.trmRellotge->deliverTick());
            QCOMPARE(banner(m), QPoint(600, top));
        }
    }

    void marginClicksCycleTheModesAndKeepThePlace()
    {
        frmMoviment& m = openVictory();
        struct Step {
            int mode;
            int dLeft;
            int dTop;
        };
        const Step cycle[] = {{2, 50, 0}, {3, 50, 50}, {0, 0, 0}, {1, 0, 50}, {2, 50, 0}};
        int which = 0;
        for (const Step& step : cycle) {
            const QPoint before = banner(m);
            clickMargin(m, which++);
            QCOMPARE(m.tipus.value(), step.mode);
            QCOMPARE(banner(m), before);
            for (int tick = 1; tick <= 3; ++tick) {
                QVERIFY(m.trmRellotge->deliverTick());
                QCOMPARE(banner(m), before + QPoint(step.dLeft, step.dTop) * tick);
            }
        }
    }

    void aDoubleClickOnTheMarginStepsTheModeOnce()
    {
        frmMoviment& m = openVictory();
        QCOMPARE(m.tipus.value(), 1);
        QWindow* window = m.windowHandle();
        QTest::mouseDClick(window, Qt::LeftButton, {}, m.picCercle->mapTo(&m, marginPoints[0]));
        QCOMPARE(m.tipus.value(), 2);
        QTest::mouseDClick(window, Qt::LeftButton, {}, m.picCercle->mapTo(&m, marginPoints[2]));
        QCOMPARE(m.tipus.value(), 3);
    }

    void stillStaysExactlyInPlace_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::newRow("design place") << QPoint(600, 840);
        QTest::newRow("out of view") << QPoint(20000, 15000);
        QTest::newRow("below 16 bits' reach") << QPoint(600, 40000);
    }
    void stillStaysExactlyInPlace()
    {
        QFETCH(QPoint, place);
        frmMoviment& m = openVictory();
        setMode(m, 0);
        m.picCercle->Move(float(place.x()), place.y());
        for (int tick = 0; tick < 500; ++tick)
            m.trmRellotge->deliverTick();
        QCOMPARE(banner(m), place);
        QCOMPARE(m.tipus.value(), 0);
    }

    // Places are given from the outer edge when negative: -20 means 20 twips short of it.
    void movingEdgesWrapAgainstTheOuterSize_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("down, still short") << 1 << QPoint(600, -51) << QPoint(600, -1);
        QTest::newRow("down, reaching the edge") << 1 << QPoint(600, -50) << QPoint(600, 0);
        QTest::newRow("down, passing it") << 1 << QPoint(600, -20) << QPoint(600, 30);
        QTest::newRow("down, just past it") << 1 << QPoint(600, -1) << QPoint(600, 49);
        QTest::newRow("right, still short") << 2 << QPoint(-51, 840) << QPoint(-1, 840);
        QTest::newRow("right, reaching the edge") << 2 << QPoint(-50, 840) << QPoint(0, 840);
        QTest::newRow("right, passing it") << 2 << QPoint(-35, 840) << QPoint(15, 840);
        QTest::newRow("diagonal, both wrap") << 3 << QPoint(-10, -30) << QPoint(40, 20);
        QTest::newRow("diagonal, only the top wraps") << 3 << QPoint(600, -5) << QPoint(650, 45);
        QTest::newRow("diagonal, only the left wraps") << 3 << QPoint(-5, 840) << QPoint(45, 890);
    }
    void movingEdgesWrapAgainstTheOuterSize()
    {
        QFETCH(int, mode);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        frmMoviment& m = openVictory();
        setMode(m, mode);
        const int w = outerWidth(m);
        const int h = outerHeight(m);
        QVERIFY(w > 11475 && h > 7395); // the frame and the title bar count
        auto absolute = [&](QPoint p) { return QPoint(p.x() < 0 ? w + p.x() : p.x(), p.y() < 0 ? h + p.y() : p.y()); };
        m.picCercle->Move(float(absolute(from).x()), absolute(from).y());
        QVERIFY(m.trmRellotge->deliverTick());
        QCOMPARE(banner(m), absolute(to));
        // The run goes on from where the wrap left it.
        const QPoint next = absolute(to) + stepOf(mode);
        QVERIFY(m.trmRellotge->deliverTick());
        QCOMPARE(banner(m), QPoint(next.x() % w, next.y() % h));
    }

    void aWholePassDownCarriesTheRemainderOver()
    {
        frmMoviment& m = openVictory();
        const int h = outerHeight(m);
        int expected = 840;
        int wraps = 0;
        for (int tick = 0; wraps < 3; ++tick) {
            QVERIFY(m.trmRellotge->deliverTick());
            expected += frmMoviment::Step;
            if (expected >= h) {
                expected -= h;
                ++wraps;
                QVERIFY(expected < frmMoviment::Step);
            }
            QCOMPARE(banner(m), QPoint(600, expected));
        }
    }

    void aSmallerWindowBringsAMovingEdgeBackAtTheNextTick_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("leftMoves");
        QTest::addColumn<bool>("topMoves");
        QTest::newRow("still") << 0 << false << false;
        QTest::newRow("down") << 1 << false << true;
        QTest::newRow("right") << 2 << true << false;
        QTest::newRow("diagonal") << 3 << true << true;
    }
    void aSmallerWindowBringsAMovingEdgeBackAtTheNextTick()
    {
        QFETCH(int, mode);
        QFETCH(bool, leftMoves);
        QFETCH(bool, topMoves);
        frmMoviment& m = openVictory();
        setMode(m, mode);
        m.picCercle->Move(9000, 6000);
        m.resize(300, 200); // 4500 × 3000 twips of client area
        const int w = outerWidth(m);
        const int h = outerHeight(m);
        QVERIFY(w < 9000 && h < 6000);
        QVERIFY(m.trmRellotge->deliverTick());
        QCOMPARE(banner(m), QPoint(leftMoves ? 9050 % w : 9000, topMoves ? 6050 % h : 6000));
    }

    void theSmallestWindowStillWrapsTheBanner_data()
    {
        addModeRows();
    }
    void theSmallestWindowStillWrapsTheBanner()
    {
        QFETCH(int, mode);
        frmMoviment& m = openVictory();
        setMode(m, mode);
        m.picCercle->Move(600, 840);
        m.resize(0, 0); // as small as the window goes
        testing::settle();
        const int w = outerWidth(m);
        const int h = outerHeight(m);
        QVERIFY(w > 0 && h > 0);
        bool ticked = false;
        QCOMPARE(testing::runtimeErrorOf([&] { ticked = m.trmRellotge->deliverTick(); }), 0);
        QVERIFY(ticked);
        const QPoint moved = QPoint(600, 840) + stepOf(mode);
        QCOMPARE(banner(m), QPoint(mode >= 2 ? moved.x() % w : 600, mode % 2 ? moved.y() % h : 840));
    }

    void aWindowTallerThan32767TwipsKeepsTheBannerWrapping_data()
    {
        addModeRows();
    }
    void aWindowTallerThan32767TwipsKeepsTheBannerWrapping()
    {
        QFETCH(int, mode);
        frmMoviment& m = openVictory();
        setMode(m, mode);
        m.resize(1600, 2400); // a maximised window on a tall screen
        const int w = outerWidth(m);
        const int h = outerHeight(m);
        QVERIFY(h > 32767 && h < 32700 + 200 * 50);
        m.picCercle->Move(600, 32700);
        const QPoint step = stepOf(mode);
        QPoint expected(600, 32700);
        bool wrapped = false;
        const int error = testing::runtimeErrorOf([&] {
            // Down the tall window past 32767 and round to its top again.
            for (int tick = 0; tick < 200 && !wrapped; ++tick) {
                QVERIFY(m.trmRellotge->deliverTick());
                const QPoint next = expected + step;
                wrapped = next.y() >= h;
                expected = QPoint(next.x() % w, next.y() % h);
                QCOMPARE(banner(m), expected);
            }
        });
        QVERIFY2(error == 0, qPrintable(QStringLiteral("run-time error %1 at top %2").arg(error).arg(banner(m).y())));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(wrapped, step.y() != 0);
        if (wrapped)
            QVERIFY(banner(m).y() < frmMoviment::Step);
        else
            QCOMPARE(banner(m).y(), 32700);
    }

    void clicksOnTheTextPutTheCaretThereAndTypingMovesWithTheBanner()
    {
        frmMoviment& m = openVictory();
        const int caretAt = m.Text1->cursorPositionAt(QPoint(150, 16));
        QVERIFY(caretAt > 0 && caretAt < congratulation.size());
        clickAt(m.Text1, QPoint(150, 16));
        QCOMPARE(m.tipus.value(), 1);
        QVERIFY(m.Text1->hasFocus());
        QCOMPARE(m.Text1->cursorPosition(), caretAt);

        for (char key : {'B', 'r', 'a', 'v', 'o'})
            QTest::keyClick(m.windowHandle(), key);
        QString typed = congratulation;
        typed.insert(caretAt, QStringLiteral("Bravo"));
        QCOMPARE(m.Text1->Text(), typed);

        // Enter and Esc neither close the screen nor change anything.
        QTest::keyClick(m.windowHandle(), Qt::Key_Return);
        QTest::keyClick(m.windowHandle(), Qt::Key_Escape);
        QVERIFY(m.isVisible());
        QCOMPARE(m.tipus.value(), 1);

        const QPoint textBefore = m.Text1->mapTo(&m, QPoint(0, 0));
        for (int tick = 0; tick < 6; ++tick)
            QVERIFY(m.trmRellotge->deliverTick());
        QCOMPARE(m.Text1->mapTo(&m, QPoint(0, 0)), textBefore + QPoint(0, 20)); // 300 twips
        QCOMPARE(m.Text1->Text(), typed);
        QCOMPARE(m.tipus.value(), 1);
    }

    void closingInAnyModeEndsTheProgram_data()
    {
        addModeRows();
    }
    void closingInAnyModeEndsTheProgram()
    {
        QFETCH(int, mode);
        int modeWhenClosed = -1;
        QPointer<frmMoviment> screen;
        int status = -1;
        try {
            testing::winFrom(services, 31, [&](frmMoviment& m) {
                screen = &m;
                QCOMPARE(m.tipus.value(), 1);
                setMode(m, mode);
                for (int tick = 0; tick < 7; ++tick)
                    m.trmRellotge->deliverTick();
                modeWhenClosed = m.tipus.value();
                m.close();
            });
        } catch (const ProgramEnded& ended) {
            status = ended.status;
        }
        QCOMPARE(modeWhenClosed, mode);
        QCOMPARE(status, 0);
        testing::settle();
        QVERIFY(!screen); // unloaded, its timer with it
    }

    void closingTheScreenEndsTheRealProgram()
    {
        const testing::ChildResult child = testing::runChild("win-with-the-clock-running");
        QVERIFY2(!child.crashed, child.output.constData());
        QCOMPARE(child.exitCode, 0);
        QVERIFY2(child.output.contains("ran down, left 600"), child.output.constData());
        QVERIFY2(child.output.contains("runs right"), child.output.constData());
        QVERIFY2(child.output.contains("the program ended with status 0"), child.output.constData());
        QVERIFY(!child.output.contains("run returned"));
    }
};

GARBIVOLTA_TEST_MAIN(TestVictory)
#include "test_victory.moc"
