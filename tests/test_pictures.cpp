// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The embedded pictures: exactly the ones the board and the cover show, each decodable
// at its designed format and size, at 1x and 2x.
#include "forms/picture.h"
#include "game/board.h"
#include "game/frmjoc.h"
#include "support/testing.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QSet>
#include <QtEndian>

#include <cstdio>

namespace {

const QString cover = QStringLiteral(":/pictures/cover-church.bmp");

using forms::densePicture;

QSet<QString> pictureFiles()
{
    QSet<QString> files;
    for (int picture = 1; picture <= game::pictureCount; ++picture)
        files << game::pictureFile(picture) << densePicture(game::pictureFile(picture));
    files << cover << densePicture(cover);
    return files;
}

} // namespace

// Child: the real program with the built-in pictures swapped for a set that lacks one.
// It must stop at once with a report naming the missing file, not show a hole.
static int startWithAPictureMissing()
{
    Q_CLEANUP_RESOURCE(pictures);
    if (!QResource::registerResource(QStringLiteral(INCOMPLETE_PICTURES))) {
        std::printf("cannot load %s\n", INCOMPLETE_PICTURES);
        return 97;
    }
    if (QFile::exists(QStringLiteral(MISSING_PICTURE)) || !QFile::exists(game::pictureFile(1))) {
        std::printf("the picture set is not the incomplete one\n");
        return 97;
    }
    forms::Runtime runtime; // the real services: the error report ends the process
    const int status = forms::run<frmJoc>();
    std::printf("the game ran, status %d\n", status);
    return 3;
}
static const testing::RegisterScenario startWithAPictureMissingScenario("start-with-a-picture-missing",
                                                                         startWithAPictureMissing);

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void theResourcesHoldExactlyThePicturesInUse()
    {
        QSet<QString> embedded;
        QDirIterator it(QStringLiteral(":/pictures"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            embedded << it.next();
        QCOMPARE(embedded, pictureFiles());
    }

    void everyPictureDecodesAtItsSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        for (const QString& path : pictureFiles()) {
            const bool isDense = path.contains(QLatin1String("@2x"));
            const QSize size = isDense ? QSize(164, 246) : QSize(82, 123);
            const QByteArray format = path.endsWith(QLatin1String(".bmp")) ? "bmp" : "jpeg";
            QTest::newRow(qPrintable(path)) << path << format << size;
        }
    }
    void everyPictureDecodesAtItsSize()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QImageReader reader(path);
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        QVERIFY(!image.hasAlphaChannel());
    }

    void theCoverIsAnUncompressed24BitBitmap_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("1x") << cover;
        QTest::newRow("2x") << densePicture(cover);
    }
    void theCoverIsAnUncompressed24BitBitmap()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(54);
        QCOMPARE(header.left(2), QByteArray("BM"));
        QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 28), quint16(24)); // bits per pixel
        QCOMPARE(qFromLittleEndian<quint32>(header.constData() + 30), quint32(0));  // no compression
    }

    void aMissingPictureStopsTheProgramAndNamesIt()
    {
        const testing::ChildResult child = testing::runChild("start-with-a-picture-missing");
        QVERIFY2(!child.crashed, child.output.constData());
        QCOMPARE(child.exitCode, 1);
        QVERIFY2(child.output.contains("Run-time error '53': File not found: " MISSING_PICTURE), child.output.constData());
        QVERIFY(!child.output.contains("the game ran"));
    }

    void theCrestIsRedOnWhiteOnly()
    {
        const QImage crest = QImage(game::pictureFile(6)).convertToFormat(QImage::Format_RGB32);
        int red = 0;
        for (int y = 0; y < crest.height(); ++y) {
            for (int x = 0; x < crest.width(); ++x) {
                const QColor c = crest.pixelColor(x, y);
                // Every pixel lies between white and the crest's red, give or take the JPEG's ringing.
                QVERIFY2(qAbs(c.green() - c.blue()) < 48 && c.red() >= c.green() - 32,
                         qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(c.name())));
                red += c.red() > 150 && c.green() < 90;
            }
        }
        QVERIFY(red > crest.width() * crest.height() / 20); // and there is a real drawing on it
    }
};

GARBIVOLTA_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
