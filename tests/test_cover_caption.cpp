// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The cover draws its own title bar. Its colour is how a player tells whether the cover
// has the keyboard: the desktop's active title colour while it has, the inactive one
// while another window has. Dragged, it moves the cover, which never goes so far that
// the caption cannot be grabbed again. Read off the X server's screen and driven by
// real X input: the colours with a window manager, the drags with none, as each window
// manager holds the cover's own moves to a rule of its own.
#include "screens/frmportada.h"
#include "support/testing.h"
#include "support/xdotool.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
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

// Where the X server shows the caption: the program's own idea of its window's place
// runs ahead of it. The cover has no frame from a window manager, so its place is its own.
QRect captionOnX(QWidget& window)
{
    const QString shell = testing::xdotoolOutput(
        {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window.winId())});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("X=(-?\\d+)\nY=(-?\\d+)")).match(shell);
    if (!m.hasMatch())
        return {};
    const QRect bar = captionBarOf(window).geometry();
    return bar.translated(m.captured(1).toInt(), m.captured(2).toInt());
}

// Dragged as a hand drags: pressed, moved in steps, let go.
void drag(QPoint from, QPoint to)
{
    testing::pointerTo(from);
    testing::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 4; ++step)
        testing::pointerTo(from + (to - from) * step / 4);
    testing::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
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

    // However far the caption is dragged towards an edge of the work area, as much of it
    // stays on it as a hand needs to grab it again: 24 pixels of its length at the left
    // and at the right; at the top all of it, and at the bottom the 24 pixels from its
    // top, all of its height. Dragged to exactly that, the cover goes where it is
    // dragged; pushed past it (held near its far end, the pointer to the area's last
    // pixel), it stops there. Grabbed again there, it comes back.
    void theCaptionStaysWithinReachAtEveryEdge_data()
    {
        QTest::addColumn<Qt::Edge>("edge");
        QTest::addColumn<bool>("pushedPast");
        const std::pair<const char*, Qt::Edge> edges[] = {
            {"left", Qt::LeftEdge}, {"right", Qt::RightEdge}, {"top", Qt::TopEdge}, {"bottom", Qt::BottomEdge}};
        for (const auto& [name, edge] : edges) {
            QTest::addRow("%s, to the bound", name) << edge << false;
            QTest::addRow("%s, pushed past", name) << edge << true;
        }
    }
    void theCaptionStaysWithinReachAtEveryEdge()
    {
        QFETCH(Qt::Edge, edge);
        QFETCH(bool, pushedPast);
        if (qEnvironmentVariableIsSet("GARBIVOLTA_WINDOW_MANAGER"))
            QSKIP("a window manager holds the cover's own moves to rules of its own (run-under-xvfb.sh --wm none)");
        constexpr int reach = 24;
        frmportada& cover = forms::instance<frmportada>();
        cover.Show();
        cover.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&cover));
        const QRect area = cover.screen()->availableGeometry();
        QTRY_COMPARE(captionOnX(cover), captionBarOf(cover).geometry().translated(cover.pos()));
        const QRect caption = captionOnX(cover);
        QVERIFY2(area.contains(caption), qPrintable(QDebug::toString(caption)));

        // Where the caption stands at the bound, where it is held to go past it, where the
        // pointer then goes, and the way back in.
        QPoint bound = caption.topLeft();
        QPoint grip = caption.center();
        QPoint past;
        QPoint back;
        switch (edge) {
        case Qt::LeftEdge:
            bound.setX(area.left() + reach - caption.width());
            grip.setX(caption.right() - 4);
            past = {area.left(), grip.y()};
            back = {200, 0};
            break;
        case Qt::RightEdge:
            bound.setX(area.right() + 1 - reach);
            grip.setX(caption.left() + 4);
            past = {area.right(), grip.y()};
            back = {-200, 0};
            break;
        case Qt::TopEdge:
            bound.setY(area.top());
            grip.setY(caption.bottom() - 2);
            past = {grip.x(), area.top()};
            back = {0, 200};
            break;
        case Qt::BottomEdge:
            bound.setY(area.bottom() + 1 - reach);
            grip.setY(caption.top() + 2);
            past = {grip.x(), area.bottom()};
            back = {0, -200};
            break;
        }
        drag(grip, pushedPast ? past : grip + (bound - caption.topLeft()));
        QTRY_COMPARE(captionOnX(cover).topLeft(), bound);
        const QRect kept = captionOnX(cover).intersected(area);
        const bool acrossTheEdge = edge == Qt::LeftEdge || edge == Qt::RightEdge;
        QCOMPARE(kept.size(), acrossTheEdge ? QSize(reach, caption.height()) : caption.size());

        drag(kept.center(), kept.center() + back);
        QTRY_COMPARE(captionOnX(cover).topLeft(), bound + back);
    }
};

GARBIVOLTA_TEST_MAIN(TestCoverCaption)
#include "test_cover_caption.moc"
