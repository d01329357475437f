// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The cover opens alone, its button (by mouse, space, Enter or Alt+A) or any close lets
// the game start, and dragging the picture moves nothing but an outline.
#include "forms/services.h"
#include "game/frmjoc.h"
#include "screens/frmportada.h"
#include "support/testing.h"

#include <QFontMetrics>
#include <QImage>
#include <QTimer>

#include <functional>

namespace {

QPoint inWindow(QWidget* control, QPoint pixel)
{
    return control->mapTo(control->window(), pixel);
}

QPoint centreOf(QWidget* control)
{
    return inWindow(control, control->rect().center());
}

frmportada& openCover()
{
    frmportada& cover = forms::instance<frmportada>();
    cover.Show();
    return cover;
}

QWidget* dragOutline(QWidget& window)
{
    return window.findChild<QWidget*>(QStringLiteral("dragOutline"));
}

} // namespace

// What dismisses the cover; it sees how often the button has been pressed so far.
using CoverAction = std::function<void(frmportada&, const int& pressed)>;
Q_DECLARE_METATYPE(CoverAction)

class TestCover : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void theCoverIsLaidOutAsDesigned()
    {
        frmportada& cover = openCover();
        QCOMPARE(cover.windowTitle(), QStringLiteral("Què saps d'Orvalleda?"));
        QCOMPARE(cover.size(), QSize(767, 495));
        QCOMPARE(cover.minimumSize(), cover.maximumSize()); // not resizable
        const Qt::WindowFlags flags = cover.windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        for (Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowMaximizeButtonHint})
            QVERIFY(!(flags & absent));
        QCOMPARE(cover.palette().color(cover.backgroundRole()), QColor(0xC0, 0xC0, 0xC0));

        QCOMPARE(cover.Label1->text(), QStringLiteral("GARBIVOLTA"));
        QCOMPARE(cover.Label1->palette().color(cover.Label1->foregroundRole()), QColor(255, 255, 0));
        QCOMPARE(cover.Label1->font().pixelSize(), 32);
        QVERIFY(cover.Label1->font().bold());
        for (forms::Label* line : {cover.Label2, cover.Label3}) {
            QVERIFY(!line->text().isEmpty());
            QCOMPARE(line->font().pixelSize(), 12);
            QCOMPARE(line->palette().color(line->backgroundRole()), QColor(0xC0, 0xC0, 0xC0));
        }
        QCOMPARE(cover.Label1->geometry(), QRect(16, 8, 273, 41));
        QCOMPARE(cover.Label2->geometry(), QRect(24, 56, 257, 17));
        QCOMPARE(cover.Label3->geometry(), QRect(24, 80, 265, 17));

        // The box fits the 82 × 123 picture and its one-pixel border.
        QCOMPARE(cover.Picture1->geometry(), QRect(248, 176, 84, 125));
        QCOMPARE(cover.Picture1->FrameWidth(), 1260);
        QCOMPARE(cover.Picture1->FrameHeight(), 1875);

        QCOMPARE(cover.Command1->geometry(), QRect(240, 344, 97, 33));
        QCOMPARE(cover.Command1->text(), QStringLiteral("D'&acord"));
        QCOMPARE(cover.focusWidget(), cover.Command1);

        for (QWidget* control : cover.findChildren<QWidget*>())
            QVERIFY2(control->geometry().right() < 5055 / 15, control->metaObject()->className());
    }

    void everyCaptionFitsItsLabel()
    {
        frmportada& cover = openCover();
        for (forms::Label* label : {cover.Label1, cover.Label2, cover.Label3}) {
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(), qPrintable(label->text()));
            QVERIFY2(metrics.height() <= label->contentsRect().height(), qPrintable(label->text()));
        }
    }

    void thePictureShowsInsideItsFrame()
    {
        frmportada& cover = openCover();
        const QImage shown = cover.Picture1->grab().toImage();
        QImage picture(QStringLiteral(":/pictures/cover-church.bmp"));
        QCOMPARE(picture.size(), QSize(82, 123));
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::black)); // the border line
        QCOMPARE(shown.pixelColor(83, 124), QColor(Qt::black));
        for (QPoint p : {QPoint(0, 0), QPoint(40, 60), QPoint(81, 122), QPoint(10, 100)})
            QCOMPARE(shown.pixelColor(p + QPoint(1, 1)), picture.pixelColor(p));
    }

    void theGameComesUpOnlyOnceTheCoverHasGone_data()
    {
        QTest::addColumn<CoverAction>("dismiss");
        QTest::addColumn<int>("presses");
        QTest::newRow("mouse click") << CoverAction([](frmportada& cover, const int&) {
            QTest::mouseClick(cover.windowHandle(), Qt::LeftButton, {}, centreOf(cover.Command1));
        }) << 1;
        QTest::newRow("space bar") << CoverAction([](frmportada& cover, const int&) {
            QTest::keyClick(cover.windowHandle(), Qt::Key_Space);
        }) << 1;
        QTest::newRow("Alt+A") << CoverAction([](frmportada& cover, const int& pressed) {
            QTest::keyPress(cover.windowHandle(), Qt::Key_A, Qt::AltModifier);
            QCOMPARE(pressed, 1); // as the key went down; the key comes up on no window
        }) << 1;
        QTest::newRow("Enter") << CoverAction([](frmportada& cover, const int&) {
            QTest::keyClick(cover.windowHandle(), Qt::Key_Return);
        }) << 1;
        QTest::newRow("closed by the desktop") << CoverAction([](frmportada& cover, const int&) { cover.close(); }) << 0;
    }
    void theGameComesUpOnlyOnceTheCoverHasGone()
    {
        QFETCH(CoverAction, dismiss);
        QFETCH(int, presses);
        bool coverAloneAndModal = false;
        bool focusOnTheButton = false;
        int pressed = 0;
        bool gaveUp = false;
        QTimer::singleShot(0, [&] {
            frmportada& cover = forms::instance<frmportada>();
            QVERIFY(QTest::qWaitForWindowActive(&cover));
            coverAloneAndModal = cover.isVisible() && !forms::instance<frmJoc>().isVisible() &&
                                 QApplication::activeModalWidget() == &cover;
            focusOnTheButton = QApplication::focusWidget() == cover.Command1;
            QObject::connect(cover.Command1, &forms::CommandButton::Click, [&] { ++pressed; });
            dismiss(cover, pressed);
        });
        // Should nothing reach the button, close the cover rather than wait for ever.
        QTimer::singleShot(3000, [&] {
            if (QApplication::activeModalWidget()) {
                gaveUp = true;
                QApplication::activeModalWidget()->close();
            }
        });
        frmJoc& joc = forms::instance<frmJoc>();
        joc.Show();
        QVERIFY(!gaveUp);
        QVERIFY(coverAloneAndModal);
        QVERIFY(focusOnTheButton);
        QCOMPARE(pressed, presses);
        QVERIFY(joc.isVisible());
        QCOMPARE(services.reseeds, 1);
        QCOMPARE(joc.posicio.value(), 0);
        testing::settle();
        QCOMPARE(forms::liveWindowCount(), 1); // the cover is gone
    }

    void escapeLeavesTheCoverOpen()
    {
        frmportada& cover = openCover();
        QVERIFY(QTest::qWaitForWindowActive(&cover));
        int pressed = 0;
        QObject::connect(cover.Command1, &forms::CommandButton::Click, [&] { ++pressed; });
        QTest::keyClick(cover.windowHandle(), Qt::Key_Escape);
        testing::settle(200);
        QVERIFY(cover.isVisible());
        QCOMPARE(pressed, 0);
    }

    void aMinimisedCoverComesStraightBack()
    {
        frmportada& cover = openCover();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        cover.setWindowState(Qt::WindowMinimized);
        testing::settle(50);
        QVERIFY(!(cover.windowState() & Qt::WindowMinimized));
        QVERIFY(cover.isVisible());
    }

    void draggingThePictureMovesOnlyAnOutlineAndPressesNothing()
    {
        frmportada& cover = openCover();
        QWindow* window = cover.windowHandle();
        int pressed = 0;
        QObject::connect(cover.Command1, &forms::CommandButton::Click, [&] { ++pressed; });
        const QRect picture = cover.Picture1->geometry();

        const QPoint grab = centreOf(cover.Picture1);
        QTest::mousePress(window, Qt::LeftButton, {}, grab);
        QVERIFY(!dragOutline(cover) || !dragOutline(cover)->isVisible());
        // On across the window and out past its right edge, where only the screen is.
        const QPoint path[] = {grab + QPoint(5, 3), {600, 80}, {cover.width() + 150, 200}, centreOf(cover.Command1)};
        for (QPoint pointer : path) {
            QTest::mouseMove(window, pointer);
            QWidget* outline = dragOutline(cover);
            QVERIFY(outline && outline->isVisible());
            QVERIFY(outline->isWindow());
            QCOMPARE(outline->geometry(), QRect(cover.mapToGlobal(picture.topLeft() + pointer - grab), picture.size()));
            QCOMPARE(cover.Picture1->geometry(), picture);
        }
        // Dropped on the button.
        QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(cover.Command1));
        testing::settle(200);
        QVERIFY(!dragOutline(cover) || !dragOutline(cover)->isVisible());
        QCOMPARE(cover.Picture1->geometry(), picture);
        QCOMPARE(pressed, 0);
        QVERIFY(cover.isVisible());
    }

    void clicksOnThePictureTheLabelsOrTheBackgroundDoNothing()
    {
        frmportada& cover = openCover();
        int pressed = 0;
        QObject::connect(cover.Command1, &forms::CommandButton::Click, [&] { ++pressed; });
        const QRect picture = cover.Picture1->geometry();
        for (QPoint at : {centreOf(cover.Picture1), centreOf(cover.Label1), centreOf(cover.Label3), QPoint(600, 400)})
            QTest::mouseClick(cover.windowHandle(), Qt::LeftButton, {}, at);
        testing::settle(200);
        QVERIFY(cover.isVisible());
        QCOMPARE(pressed, 0);
        QCOMPARE(cover.Picture1->geometry(), picture);
        QVERIFY(!dragOutline(cover) || !dragOutline(cover)->isVisible());
    }
};

GARBIVOLTA_TEST_MAIN(TestCover)
#include "test_cover.moc"
