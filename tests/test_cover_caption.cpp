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

namespace {

// How many times the caption bar has been painted, and whether its window had the
// keyboard at the last of them. A screen sample taken before the bar is painted anew
// still shows the previous state's colour.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& bar) : bar_(bar) { bar.installEventFilter(this); }

    // Whether it has been painted since it had counted `before` paints, its window in that state.
    bool paintedSince(int before, bool active) const { return paints_ > before && lastActive_ == active; }
    int paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &bar_ && event->type() == QEvent::Paint) {
            ++paints_;
            lastActive_ = bar_.isActiveWindow();
        }
        return false;
    }

private:
    QWidget& bar_;
    int paints_ = 0;
    bool lastActive_ = false;
};

QWidget& captionBarOf(QWidget& window)
{
    auto* bar = window.findChild<QWidget*>(QStringLiteral("captionBar"));
    Q_ASSERT(bar);
    return *bar;
}

} // namespace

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

    // Each colour is read once the bar has been painted in the state it shows: its paint
    // reaches the X server before the sample, which goes on the same connection.
    void theCaptionShowsWhetherTheCoverHasTheKeyboard()
    {
        // As the screen shows them: opaque, eight bits a channel.
        const QColor active = QGuiApplication::palette().color(QPalette::Highlight).rgb();
        const QColor inactive = QGuiApplication::palette().color(QPalette::Dark).rgb();
        QVERIFY(active != inactive);

        frmportada& cover = forms::instance<frmportada>();
        const PaintWatch watch(captionBarOf(cover));
        int before = watch.paints();
        cover.Show();
        cover.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&cover));
        QTRY_VERIFY(watch.paintedSince(before, true));
        QCOMPARE(captionColour(cover), active);

        // Another window, clear of the cover, takes the keyboard.
        QWidget other;
        other.setWindowTitle(QStringLiteral("una altra finestra"));
        other.setGeometry(40, 40, 120, 80);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QVERIFY(!other.frameGeometry().intersects(cover.frameGeometry()));
        before = watch.paints();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!cover.isActiveWindow());
        QTRY_VERIFY(watch.paintedSince(before, false));
        QCOMPARE(captionColour(cover), inactive);

        before = watch.paints();
        cover.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&cover));
        QTRY_VERIFY(watch.paintedSince(before, true));
        QCOMPARE(captionColour(cover), active);
    }
};

GARBIVOLTA_TEST_MAIN(TestCoverCaption)
#include "test_cover_caption.moc"
