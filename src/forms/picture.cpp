// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/picture.h"

#include "forms/integer.h"
#include "desktop/logging.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPixmapCache>
#include <QtEndian>

#include <limits>

namespace forms {

QString densePicture(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path + QLatin1String("@2x") : path.left(dot) + QLatin1String("@2x") + path.mid(dot);
}

namespace {

QPixmap cached(const QString& path)
{
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    // Decoded as its name says: left to guess, the reader (Qt 6.4, 6.8) loads every
    // picture plugin Qt has to ask each, where a bitmap needs none and a JPEG only Qt's.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    if (QImage image = reader.read(); !image.isNull()) {
        pixmap = QPixmap::fromImage(std::move(image)); // converted in place, as load() does
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

// The size a JPEG's frame header gives, or an invalid size where it cannot be found.
QSize jpegSize(const QByteArray& data)
{
    const auto byte = [&data](qsizetype at) { return static_cast<uchar>(data[at]); };
    if (data.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return {};
    for (qsizetype at = 2; at + 4 <= data.size();) {
        if (byte(at) != 0xFF)
            return {};
        const uchar marker = byte(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        const int length = byte(at + 2) << 8 | byte(at + 3);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > data.size())
                return {};
            return {byte(at + 7) << 8 | byte(at + 8), byte(at + 5) << 8 | byte(at + 6)};
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2) // the image's end, or its data, before a frame
            return {};
        at += 2 + length;
    }
    return {};
}

// The size a Windows bitmap's header gives, or an invalid size.
QSize bitmapSize(const QByteArray& data)
{
    if (data.size() < 26 || !data.startsWith("BM"))
        return {};
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const quint32 header = qFromLittleEndian<quint32>(p + 14);
    if (header == 12) // OS/2's
        return {qFromLittleEndian<quint16>(p + 18), qFromLittleEndian<quint16>(p + 20)};
    if (header < 40)
        return {};
    const qint32 width = qFromLittleEndian<qint32>(p + 18);
    const qint32 height = qFromLittleEndian<qint32>(p + 22); // negative: stored top down
    if (width <= 0 || height == 0 || height == std::numeric_limits<qint32>::min())
        return {};
    return {width, height < 0 ? -height : height};
}

} // namespace

QSize pictureHeaderSize(const QByteArray& data)
{
    const QSize jpeg = jpegSize(data);
    return jpeg.isValid() ? jpeg : bitmapSize(data);
}

QPixmap loadPicture(const QString& path, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1.0) {
        QPixmap dense = cached(densePicture(path));
        if (!dense.isNull()) {
            dense.setDevicePixelRatio(2.0);
            return dense;
        }
        qCDebug(desktop::lcGarbivolta) << "no picture for dense screens beside" << path << "- drawing it at 1x";
    }
    QPixmap plain = cached(path);
    if (plain.isNull())
        runtimeError(QFile::exists(path) ? ErrorNumber::InvalidPicture : ErrorNumber::FileNotFound, path);
    plain.setDevicePixelRatio(1.0);
    return plain;
}

QSize pictureSize(const QString& path)
{
    // From the file's header alone: a window can be laid out before its pictures are decoded.
    static QHash<QString, QSize> sizes;
    if (auto found = sizes.constFind(path); found != sizes.constEnd())
        return *found;
    // Read for JPEG and bitmaps here: the first image reader loads and asks every picture
    // plugin Qt has, which a window laid out before it is shown need not wait for.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (const QSize size = pictureHeaderSize(file.read(64 * 1024)); size.isValid())
            return *sizes.insert(path, size);
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        runtimeError(reader.error() == QImageReader::FileNotFoundError ? ErrorNumber::FileNotFound
                                                                       : ErrorNumber::InvalidPicture,
                     path);
    return *sizes.insert(path, size);
}

} // namespace forms
