// The embedded pictures: exactly the ones the board and the cover show, each decodable
// at its designed format and size, at 1x and 2x.
#include "game/board.h"
#include "support/testing.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtEndian>

namespace {

const QString cover = QStringLiteral(":/pictures/cover-church.bmp");

QString dense(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QLatin1String("@2x") + path.mid(dot);
}

QSet<QString> pictureFiles()
{
    QSet<QString> files;
    for (int picture = 1; picture <= game::pictureCount; ++picture)
        files << game::pictureFile(picture) << dense(game::pictureFile(picture));
    files << cover << dense(cover);
    return files;
}

} // namespace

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
        QTest::newRow("2x") << dense(cover);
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
