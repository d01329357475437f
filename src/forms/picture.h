// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

namespace forms {

// The file that holds the picture for dense screens: "name@2x.ext" beside "name.ext".
QString densePicture(const QString& path);

// A built-in picture at the given device pixel ratio: "name@2x.ext" on a dense
// screen where it exists, else the plain file, with the ratio set so that it is drawn
// at its own (1x) size. A picture that is missing or does not decode is a run-time error.
QPixmap loadPicture(const QString& path, qreal devicePixelRatio);

// The picture's own size in pixels, as shown at 1x; a run-time error, as above, when
// there is no such picture.
QSize pictureSize(const QString& path);
// The size a JPEG or Windows bitmap file's header gives (the file's first bytes); an
// invalid size for any other format or a header that is cut short or malformed.
QSize pictureHeaderSize(const QByteArray& data);

} // namespace forms
