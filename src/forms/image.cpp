// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/image.h"

#include "forms/picture.h"

#include <QPainter>

namespace forms {

namespace {

Frame frameOf(int left, int top, const QString& picture)
{
    const QSize size = pictureSize(picture);
    return {left, top, static_cast<int>(twipsOf(size.width())), static_cast<int>(twipsOf(size.height()))};
}

} // namespace

Image::Image(QWidget* container, int left, int top, const QString& picture)
    : QWidget(container), Control(*this, frameOf(left, top, picture)), picture_(picture)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Image::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Between densities (1.5) the 2x rendering is scaled down: smoothly, not by dropping pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, loadPicture(picture_, devicePixelRatioF()));
}

} // namespace forms
