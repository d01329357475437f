// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The game window as the player sees it: the board, the die faces and their pips, the
// token over the board, and a whole game walked to the last square.
#include "forms/picture.h"
#include "game/board.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/game.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTimer>

#include <cstdio>

using testing::startGame;
using testing::throwDie;

namespace {

bool isRed(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool isBlack(QColor c)
{
    return c.red() < 60 && c.green() < 60 && c.blue() < 60;
}

QRect geometryIn(const QWidget& widget, const QWidget& window)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// Puts the token on square n as a throw from the square before would.
void standOn(testing::ScriptedServices& services, frmJoc& joc, int n)
{
    joc.posicio = n - 1;
    throwDie(services, joc, 0);
    QCOMPARE(joc.posicio.value(), n);
}

// Child: the player closes the game window in the middle of a roll; the program ends
// with status 0 and the roll timer goes with the window.
int closeDuringARoll()
{
    testing::ScriptedServices services;
    services.useRealTimers = true;
    forms::Runtime runtime(&services);
    QTimer::singleShot(0, [] { forms::instance<frmportada>().Command1->click(); });
    QTimer::singleShot(200, [] {
        frmJoc& joc = forms::instance<frmJoc>();
        QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
        QTimer::singleShot(30, [&joc] {
            std::printf("rolling %d\n", joc.trmDau->Enabled());
            joc.close();
            std::printf("timer after close %d\n", joc.trmDau->Enabled());
        });
    });
    const int status = forms::run<frmJoc>();
    std::printf("the program ended with status %d, %d windows left\n", status, forms::liveWindowCount());
    return status;
}

const testing::RegisterScenario closeDuringARollScenario("close-during-a-roll", closeDuringARoll);

} // namespace

class TestGameWindow : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void theWindowHasItsDesignedClientArea()
    {
        frmJoc& joc = startGame();
        QCOMPARE(joc.size(), QSize(765, 493));
        QCOMPARE(joc.windowTitle(), QStringLiteral("GARBIVOLTA: el joc d'Orvalleda"));
        QCOMPARE(joc.palette().color(joc.backgroundRole()), QColor(255, 255, 192));
    }

    void theThrowButtonsCaptionFitsInTheDesignsFont()
    {
        frmJoc& joc = startGame();
        // The design's Windows font is drawn with its installed metric-compatible stand-in.
        QCOMPARE(QFontInfo(joc.cmdLlençarDau->font()).family(), QStringLiteral("Liberation Sans"));
        QVERIFY(QFontInfo(joc.cmdLlençarDau->font()).bold());
        const QFontMetrics metrics(joc.cmdLlençarDau->font());
        QVERIFY(metrics.horizontalAdvance(joc.cmdLlençarDau->text()) < joc.cmdLlençarDau->width() - 6);
        QVERIFY(metrics.height() < joc.cmdLlençarDau->height());
    }

    void beforeTheFirstThrowOnlyFaceZeroShowsAndTheTokenWaitsLeftOfTheBoard()
    {
        frmJoc& joc = startGame();
        for (int i = 0; i < game::faceCount; ++i)
            QCOMPARE(joc.picDau(i).isVisible(), i == 0);
        const QRect token = joc.picCercle->geometry();
        const QRect first = joc.Image(1).geometry();
        QVERIFY(token.right() < first.left());
        QVERIFY(token.top() >= first.top() && token.bottom() <= first.bottom()); // level with the bottom row
    }

    void theTokenStandsOnTheTopLeftCornerOfItsSquaresPicture_data()
    {
        QTest::addColumn<int>("square");
        QTest::addColumn<int>("picture");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("9, left end of the second row") << 9 << 16;
        QTest::newRow("13") << 13 << 12;
        QTest::newRow("16, right end of the second row") << 16 << 9;
        QTest::newRow("25") << 25 << 25;
    }
    void theTokenStandsOnTheTopLeftCornerOfItsSquaresPicture()
    {
        QFETCH(int, square);
        QFETCH(int, picture);
        frmJoc& joc = startGame();
        standOn(services, joc, square);
        QCOMPARE(joc.picCercle->geometry().topLeft(), joc.Image(picture).geometry().topLeft());

        // Drawn above the board: the window shows the token where it overlaps the picture.
        const QImage shot = joc.grab().toImage();
        const QPoint middle = joc.picCercle->geometry().center();
        QVERIFY(isRed(shot.pixelColor(middle)));
    }

    void theTokenShowsAStripOfItsBoxOnTheLeftAndRedElsewhere()
    {
        frmJoc& joc = startGame();
        const QImage token = joc.picCercle->grab().toImage();
        QCOMPARE(token.size(), QSize(33, 33));
        const QColor box = joc.picCercle->palette().color(joc.picCercle->backgroundRole());
        for (int y = 0; y < token.height(); y += 8) {
            for (int x = 0; x < 4; ++x)
                QCOMPARE(token.pixelColor(x, y), box);
            for (int x = 5; x < token.width(); x += 4)
                QVERIFY2(isRed(token.pixelColor(x, y)), qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        }
    }

    void everyPipIsBlackAtItsCentreAndLiesWhollyInsideItsFace()
    {
        frmJoc& joc = startGame();
        for (int face = 0; face < game::faceCount; ++face) {
            forms::PictureBox& box = joc.picDau(face);
            box.Visible(true);
            const QImage shot = box.grab().toImage();
            const QRect inner = box.contentsRect();
            QCOMPARE(inner.size(), QSize(55, 55)); // 825 twips inside a one-pixel border
            QCOMPARE(box.findChildren<forms::Shape*>().size(), face + 1);
            for (forms::Shape* pip : box.findChildren<forms::Shape*>()) {
                const QRectF circle = pip->figure().translated(forms::twipsOf(pip->x()), forms::twipsOf(pip->y()));
                const QRectF innerTwips(forms::twipsOf(inner.x()), forms::twipsOf(inner.y()), forms::twipsOf(inner.width()),
                                        forms::twipsOf(inner.height()));
                QVERIFY(innerTwips.contains(circle));
                QVERIFY(isBlack(shot.pixelColor(pip->geometry().center())));
            }
            // Between the pips the face stays its own colour.
            QVERIFY(!isBlack(shot.pixelColor(inner.left() + 1, inner.center().y() - 9)));
        }
    }

    void faceThreesPipsSitWhereFacesFourAndFiveHaveTheirCornerPips()
    {
        frmJoc& joc = startGame();
        auto pipPlaces = [&](int face) {
            QList<QPoint> places;
            for (forms::Shape* pip : joc.picDau(face).findChildren<forms::Shape*>())
                places.append(pip->pos());
            std::sort(places.begin(), places.end(),
                      [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
            return places;
        };
        const QList<QPoint> four = pipPlaces(3);
        QCOMPARE(four.size(), 4);
        for (int face : {4, 5}) {
            const QList<QPoint> other = pipPlaces(face);
            for (QPoint corner : four)
                QVERIFY(other.contains(corner));
        }
        QVERIFY(four[0] != four[3]);
    }

    void theCrestStandsOnTheFourQuestionSquaresAndTheTowerHouseTwice()
    {
        frmJoc& joc = startGame();
        auto pictureOn = [&](int square) { return joc.Image(game::square(square).picture).grab().toImage(); };
        const QImage crest = pictureOn(6);
        QVERIFY(!crest.isNull());
        for (int square : {12, 17, 26})
            QCOMPARE(pictureOn(square), crest);
        QCOMPARE(pictureOn(13), pictureOn(20));
        for (int square : {1, 5, 7, 9, 16, 32})
            QVERIFY(pictureOn(square) != crest);
    }

    void boardPicturesAreShownAtTheirOwnSize()
    {
        frmJoc& joc = startGame();
        for (int picture = 1; picture <= game::pictureCount; ++picture)
            QCOMPARE(joc.Image(picture).size(), QSize(82, 123));
        // Neighbours overlap by two pixels across and three down.
        QCOMPARE(joc.Image(2).x() - joc.Image(1).geometry().right() - 1, -2);
        QCOMPARE(joc.Image(1).y() - joc.Image(16).geometry().bottom() - 1, -3);
    }

    void aDenseScreenGetsTheDoubleSizedPicture()
    {
        const QPixmap dense = forms::loadPicture(game::pictureFile(1), 2.0);
        QCOMPARE(dense.size(), QSize(164, 246));
        QCOMPARE(dense.deviceIndependentSize().toSize(), QSize(82, 123));
        QCOMPARE(forms::loadPicture(game::pictureFile(1), 1.0).size(), QSize(82, 123));
    }

    void focusStartsOnTheDieAndTabSkipsTheHiddenFaces()
    {
        frmJoc& joc = startGame();
        joc.activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&joc.picDau(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(joc.cmdLlençarDau));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(joc.picCercle));
    }

    void afterAThrowByMouseEnterThrowsAgain()
    {
        frmJoc& joc = startGame();
        joc.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&joc));
        for (int i = 0; i < 20; ++i)
            services.draws.push_back(testing::drawForFace(0));
        QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
        QVERIFY(joc.trmDau->Enabled());
        for (int tick = 0; tick < 10; ++tick)
            joc.trmDau->deliverTick();
        QCOMPARE(joc.posicio.value(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(joc.cmdLlençarDau));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(joc.trmDau->Enabled());
        for (int tick = 0; tick < 10; ++tick)
            joc.trmDau->deliverTick();
        QCOMPARE(joc.posicio.value(), 2);
        // Enter anywhere else throws nothing: there is no default button.
        joc.picDau(0).setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!joc.trmDau->Enabled());
    }

    void clicksOnTheBoardTheDieOrTheTokenDoNothing()
    {
        frmJoc& joc = startGame();
        const int drawsBefore = services.drawsTaken;
        QTest::mouseClick(&joc.Image(1), Qt::LeftButton);
        QTest::mouseClick(&joc.picDau(0), Qt::LeftButton);
        QTest::mouseClick(joc.picCercle, Qt::LeftButton);
        QTest::mouseClick(&joc, Qt::LeftButton, {}, QPoint(700, 480));
        QVERIFY(!joc.trmDau->Enabled());
        QCOMPARE(joc.posicio.value(), 0);
        QCOMPARE(services.drawsTaken, drawsBefore);
    }

    void resizingTheWindowMovesAndResizesNothing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller") << QSize(300, 200);
        QTest::newRow("larger") << QSize(1400, 1000);
    }
    void resizingTheWindowMovesAndResizesNothing()
    {
        QFETCH(QSize, size);
        frmJoc& joc = startGame();
        QList<QRect> before;
        const QList<QWidget*> controls = joc.findChildren<QWidget*>();
        for (QWidget* control : controls)
            before.append(geometryIn(*control, joc));
        joc.resize(size);
        testing::settle();
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(geometryIn(*controls[i], joc), before[i]);
    }

    void closingTheGameWindowEndsTheProgram()
    {
        const testing::ChildResult child = testing::runChild("close-during-a-roll");
        QVERIFY2(!child.crashed, child.output.constData());
        QCOMPARE(child.exitCode, 0);
        QVERIFY2(child.output.contains("rolling 1"), child.output.constData());
        QVERIFY(child.output.contains("timer after close 0"));
        QVERIFY(child.output.contains("the program ended with status 0, 0 windows left"));
    }

    void aWholeGameWalksTheBoardToTheLastSquare()
    {
        frmJoc& joc = startGame();
        // Through all four question squares, with a bounce from 32 before the exact count.
        const std::vector<int> faces = {5, 5, 4, 3, 4, 3, 3, 1};
        int questions = 0;
        bool won = false;
        for (int face : faces) {
            if (won)
                break;
            const int expected = game::landingSquare(joc.posicio, face).value();
            const game::SquareKind kind = game::square(expected).kind;
            if (kind == game::SquareKind::Question) {
                QTimer::singleShot(0, [&] {
                    ++questions;
                    forms::instance<frmPreguntesRespostes>().close();
                });
            } else if (kind == game::SquareKind::Final) {
                QTimer::singleShot(0, [] { forms::instance<frmMoviment>().close(); });
            }
            try {
                throwDie(services, joc, face);
            } catch (const testing::ProgramEnded&) {
                won = true;
            }
            QCOMPARE(joc.posicio.value(), expected);
            QCOMPARE(joc.picCercle->geometry().topLeft(),
                     joc.Image(game::square(expected).picture).geometry().topLeft());
        }
        QVERIFY(won);
        QCOMPARE(questions, 4);
    }
};

GARBIVOLTA_TEST_MAIN(TestGameWindow)
#include "test_game_window.moc"
