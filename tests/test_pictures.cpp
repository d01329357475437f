// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The embedded pictures: exactly the ones the board and the cover show, each decodable
// at its designed format and size, at 1x and 2x.
#include "forms/picture.h"
#include "game/board.h"
#include "desktop/firstframe.h"
#include "game/frmjoc.h"
#include "screens/frmportada.h"
#include "support/testing.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QSet>
#include <QTimer>
#include <QtEndian>

#include <cstdio>
#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#endif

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

// Whether the process has loaded one of Qt's picture plugins.
static bool picturePluginLoaded()
{
#ifdef Q_OS_WIN
    HMODULE modules[1024];
    DWORD bytes = 0;
    if (!EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes))
        return false;
    for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
        wchar_t path[MAX_PATH];
        const DWORD length = GetModuleFileNameW(modules[i], path, MAX_PATH);
        if (QString::fromWCharArray(path, int(length)).contains(QLatin1String("\\imageformats\\")))
            return true;
    }
    return false;
#else
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
#endif
}

// Child: the real program's start; whether a picture plugin is loaded once the cover's
// first frame and what follows it are done, and once the board has painted.
static int picturePluginsAtTheCover()
{
    forms::Runtime runtime;
    desktop::afterFirstFrame([] {
        QTimer::singleShot(0, [] {
            std::printf("at the cover %d\n", picturePluginLoaded() ? 1 : 0);
            forms::instance<frmportada>().Command1->click();
            auto* boardUp = new QTimer(qApp);
            QObject::connect(boardUp, &QTimer::timeout, [] {
                if (!forms::instance<frmJoc>().isVisible())
                    return;
                forms::instance<frmJoc>().repaint();
                std::printf("at the board %d\n", picturePluginLoaded() ? 1 : 0);
                std::fflush(nullptr);
                std::_Exit(0);
            });
            boardUp->start(10);
        });
    });
    return forms::run<frmJoc>();
}
static const testing::RegisterScenario picturePluginsAtTheCoverScenario("picture-plugins-at-the-cover",
                                                                         picturePluginsAtTheCover);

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

    // The sizes the windows are laid out with come from the files' headers: the same as
    // Qt's own reader gives, for every picture built in.
    void everyPictureHeaderGivesItsSize_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& path : pictureFiles())
            QTest::newRow(qPrintable(path)) << path;
    }
    void everyPictureHeaderGivesItsSize()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(forms::pictureHeaderSize(file.readAll()), QImageReader(path).size());
    }

    // Headers cut short, malformed or of another format give no size (the picture is then
    // left to Qt's reader, which reports it); bitmaps stored top down and OS/2's do.
    void aHeaderReadsOnlyWhatItHolds_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");
        QFile jpegFile(game::pictureFile(1));
        QVERIFY(jpegFile.open(QIODevice::ReadOnly));
        const QByteArray jpeg = jpegFile.readAll();
        const qsizetype frame = jpeg.indexOf("\xFF\xC0");
        QVERIFY(frame > 2);
        QFile bitmapFile(cover);
        QVERIFY(bitmapFile.open(QIODevice::ReadOnly));
        const QByteArray bitmap = bitmapFile.readAll();
        const auto patched = [](QByteArray data, int at, qint32 value) {
            qToLittleEndian(value, data.data() + at);
            return data;
        };
        QByteArray os2 = bitmap.left(26);
        qToLittleEndian<quint32>(12, os2.data() + 14);
        qToLittleEndian<quint16>(300, os2.data() + 18);
        qToLittleEndian<quint16>(7, os2.data() + 20);

        QTest::newRow("nothing") << QByteArray() << QSize();
        QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x52\0\0\0\x7B", 24) << QSize();
        QTest::newRow("JPEG: the start alone") << jpeg.left(2) << QSize();
        QTest::newRow("JPEG: cut before the frame") << jpeg.left(frame) << QSize();
        QTest::newRow("JPEG: cut inside the frame's size") << jpeg.left(frame + 8) << QSize();
        QTest::newRow("JPEG: whole frame header") << jpeg.left(frame + 9) << QSize(82, 123);
        QTest::newRow("JPEG: a segment that is not one") << jpeg.left(frame).append("\x12\x34\x56\x78") << QSize();
        QTest::newRow("JPEG: its data before any frame")
            << QByteArray("\xFF\xD8\xFF\xDA\0\x08\xFF\xC0\0\x11\x08\0\x10\0\x20", 15) << QSize();
        QTest::newRow("JPEG: fill bytes before a marker")
            << QByteArray("\xFF\xD8\xFF\xFF\xFF\xC2\0\x11\x08\0\x10\0\x20", 13) << QSize(32, 16);
        QTest::newRow("bitmap: cut in its header") << bitmap.left(25) << QSize();
        QTest::newRow("bitmap: whole header") << bitmap.left(26) << QSize(82, 123);
        QTest::newRow("bitmap: stored top down") << patched(bitmap, 22, -123) << QSize(82, 123);
        QTest::newRow("bitmap: no width") << patched(bitmap, 18, 0) << QSize();
        QTest::newRow("bitmap: no height") << patched(bitmap, 22, 0) << QSize();
        QTest::newRow("bitmap: unknown header") << patched(bitmap, 14, 20) << QSize();
        QTest::newRow("bitmap: OS/2's") << os2 << QSize(300, 7);
    }
    void aHeaderReadsOnlyWhatItHolds()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        QCOMPARE(forms::pictureHeaderSize(data), size);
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

    // The cover's bitmap needs no plugin of Qt's, and the board's sizes are read before
    // any: Qt's JPEG plugin, and no other, comes with the board's first paint.
    void noPicturePluginIsLoadedForTheCover()
    {
        const testing::ChildResult child = testing::runChild("picture-plugins-at-the-cover");
        QVERIFY2(!child.crashed, child.output.constData());
        QCOMPARE(child.output, QByteArray("at the cover 0\nat the board 1\n"));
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
