#pragma once

#include <QPixmap>
#include <QString>

namespace forms {

// A built-in picture at the given device pixel ratio: "name@2x.ext" on a dense
// screen where it exists, else the plain file, with the ratio set so that it is drawn
// at its own (1x) size. A picture that is missing comes back null.
QPixmap loadPicture(const QString& path, qreal devicePixelRatio);

// The picture's own size in pixels, as shown at 1x.
QSize pictureSize(const QString& path);

} // namespace forms
