// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// On a dense screen (run with QT_SCALE_FACTOR=2 or 1.5) the game window keeps its design
// proportions, the board pictures come from their 2x renderings rather than the 1x ones
// blown up, and the die's border stays one design pixel wide, flush with the face's edge.
#include "game/board.h"
#include "game/frmjoc.h"
#include "support/game.h"
#include "support/testing.h"

#include <QImage>

#include <cmath>

namespace {

QString dense(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QLatin1String("@2x") + path.mid(dot);
}

// The mean difference per channel between two images of one size, 0..255.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

class TestDenseScreen : public testing::WindowTestCase {
    Q_OBJECT

    frmJoc* joc = nullptr;
    qreal ratio = 1;

private slots:
    void initTestCase()
    {
        joc = &testing::startGame();
        ratio = joc->devicePixelRatioF();
        QVERIFY2(ratio > 1.0, "run with QT_SCALE_FACTOR=2 or 1.5");
    }
    void init() {} // the one game window stays for every case
    void cleanup() {}
    void cleanupTestCase() { forms::unloadAllWindows(); }

    void theWindowKeepsItsDesignProportions()
    {
        QCOMPARE(joc->size(), QSize(765, 493));
        const QImage grab = joc->grab().toImage();
        QCOMPARE(grab.size(), QSize(qRound(765 * ratio), qRound(493 * ratio)));
    }

    // Squares 2 (a map, fine lines) and 6 (the crest, red edges on white), away from the
    // strips their neighbours overlap.
    void aBoardSquareIsDrawnFromThe2xRendering_data()
    {
        QTest::addColumn<int>("picture");
        QTest::newRow("road map") << 2;
        QTest::newRow("crest") << 6;
    }
    void aBoardSquareIsDrawnFromThe2xRendering()
    {
        QFETCH(int, picture);
        forms::Image& square = joc->Image(picture);
        const QRect inner = square.rect().adjusted(4, 4, -4, -4);
        const QImage grab = square.grab(inner).toImage();
        const QImage twoX = QImage(dense(game::pictureFile(picture)));
        const QImage oneX = QImage(game::pictureFile(picture));
        QVERIFY(!twoX.isNull() && !oneX.isNull());
        const QSize device = grab.size();
        // What each rendering gives at this density, for the same inner part.
        const QSize whole(qRound(82 * ratio), qRound(123 * ratio));
        const QRect part(qRound(4 * ratio), qRound(4 * ratio), device.width(), device.height());
        const QImage fromTwoX =
            twoX.scaled(whole, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(part);
        const QImage fromOneX =
            oneX.scaled(whole, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(part);
        const double toTwoX = meanDifference(grab, fromTwoX);
        const double toOneX = meanDifference(grab, fromOneX);
        if (ratio == 2.0)
            QCOMPARE(grab.convertToFormat(QImage::Format_RGB32), twoX.copy(part).convertToFormat(QImage::Format_RGB32));
        QVERIFY2(toTwoX < toOneX / 2,
                 qPrintable(QStringLiteral("off the 2x rendering by %1, off the 1x one by %2").arg(toTwoX).arg(toOneX)));
    }

    void theDieBorderIsOneDesignPixelFlushWithTheEdge()
    {
        forms::PictureBox& face = joc->picDau(0);
        const QImage grab = face.grab().toImage();
        const int line = qRound(ratio);
        const int middle = grab.height() / 2;
        for (int x : {0, line - 1, grab.width() - line, grab.width() - 1})
            QCOMPARE(QColor(grab.pixel(x, middle)), QColor(Qt::black));
        for (int y : {0, line - 1, grab.height() - line, grab.height() - 1})
            QCOMPARE(QColor(grab.pixel(grab.width() / 4, y)), QColor(Qt::black));
        // Just inside the line, the face's own background.
        QCOMPARE(QColor(grab.pixel(qCeil(1 * ratio), middle)), face.palette().color(QPalette::Base));
        QCOMPARE(QColor(grab.pixel(grab.width() - qCeil(1 * ratio) - 1, middle)), face.palette().color(QPalette::Base));
    }
};

GARBIVOLTA_TEST_MAIN(TestDenseScreen)
#include "test_dense_screen.moc"
