#include "forms/picture.h"

#include <QHash>
#include <QImageReader>
#include <QPixmapCache>

namespace forms {

namespace {

QString denseVariant(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path + QLatin1String("@2x") : path.left(dot) + QLatin1String("@2x") + path.mid(dot);
}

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
        QPixmap dense = cached(denseVariant(path));
        if (!dense.isNull()) {
            dense.setDevicePixelRatio(2.0);
            return dense;
        }
    }
    QPixmap plain = cached(path);
    plain.setDevicePixelRatio(1.0);
    return plain;
}

QSize pictureSize(const QString& path)
{
    // From the file's header alone: a window can be laid out before its pictures are decoded.
    static QHash<QString, QSize> sizes;
    auto found = sizes.constFind(path);
    if (found == sizes.constEnd())
        found = sizes.insert(path, QImageReader(path).size());
    return *found;
}

} // namespace forms
