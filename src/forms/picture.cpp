// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/picture.h"

#include "forms/integer.h"
#include "forms/logging.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPixmapCache>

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
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

} // namespace

QPixmap loadPicture(const QString& path, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1.0) {
        QPixmap dense = cached(densePicture(path));
        if (!dense.isNull()) {
            dense.setDevicePixelRatio(2.0);
            return dense;
        }
        qCDebug(lcGarbivolta) << "no picture for dense screens beside" << path << "- drawing it at 1x";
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
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        runtimeError(reader.error() == QImageReader::FileNotFoundError ? ErrorNumber::FileNotFound
                                                                       : ErrorNumber::InvalidPicture,
                     path);
    return *sizes.insert(path, size);
}

} // namespace forms
