// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The cover draws its own title bar, and its colour is how a player tells whether the
// cover has the keyboard: the desktop's active title colour while it has, the inactive
// one while another window has. Read off the X server's screen, with a window manager.
#include "screens/frmportada.h"
#include "support/testing.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

class TestCoverCaption : public testing::WindowTestCase {
    Q_OBJECT

    // The colour on the screen in the caption bar right of the caption's letters: the
    // bar runs along the window's top inside its three-pixel edge, 18 pixels high.
    static QColor captionColour(const QWidget& window)
    {
        const QPoint at = window.geometry().topLeft() + QPoint(window.width() - 10, 3 + 18 / 2);
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); // run-under-xvfb.sh
    }

    void theCaptionShowsWhetherTheCoverHasTheKeyboard()
    {
        // As the screen shows them: opaque, eight bits a channel.
        const QColor active = QGuiApplication::palette().color(QPalette::Highlight).rgb();
        const QColor inactive = QGuiApplication::palette().color(QPalette::Dark).rgb();
        QVERIFY(active != inactive);

        frmportada& cover = forms::instance<frmportada>();
        cover.Show();
        cover.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&cover));
        QTRY_COMPARE(captionColour(cover), active);

        // Another window, clear of the cover, takes the keyboard.
        QWidget other;
        other.setWindowTitle(QStringLiteral("una altra finestra"));
        other.setGeometry(40, 40, 120, 80);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QVERIFY(!other.frameGeometry().intersects(cover.frameGeometry()));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!cover.isActiveWindow());
        QTRY_COMPARE(captionColour(cover), inactive);

        cover.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&cover));
        QTRY_COMPARE(captionColour(cover), active);
    }
};

GARBIVOLTA_TEST_MAIN(TestCoverCaption)
#include "test_cover_caption.moc"
