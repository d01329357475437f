// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/drawnframe.h"

#include "desktop/windowsystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>

namespace desktop {

CaptionBar::CaptionBar(QWidget& window) : QWidget(&window)
{
    setObjectName(QStringLiteral("captionBar"));
    setFocusPolicy(Qt::NoFocus);
    // The window's own face (its controls have loaded it) in the desktop's size: a face
    // of its own would be loaded while the first frame is painted.
    QFont font = window.font();
    font.setPointSizeF(QApplication::font().pointSizeF());
    font.setBold(true);
    setFont(font);
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    // The desktop's palette, not the window's: the window's back colour is its own.
    const QPalette desktop = QGuiApplication::palette();
    const bool active = isActiveWindow();
    QPainter painter(this);
    painter.fillRect(rect(), desktop.color(active ? QPalette::Highlight : QPalette::Dark));
    painter.setPen(desktop.color(active ? QPalette::HighlightedText : QPalette::Midlight));
    const QRect text = rect().adjusted(3, 0, -3, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
}

void CaptionBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Where the program may place its windows, the window moves itself: the press
    // already holds the pointer for it until the release. A window manager's move, asked
    // for at the press, races the release, and mutter 48 that loses the race keeps the
    // pointer and keyboard of the whole desktop grabbed for good. Where only the
    // compositor may move a window, the move is the compositor's.
    if (!platform::windowSystem().placesWindows()) {
        QWindow* handle = window()->windowHandle();
        if (handle && handle->startSystemMove())
            return;
    }
    grab_ = Grab{event->globalPosition().toPoint(), window()->pos()};
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!grab_ || !(event->buttons() & Qt::LeftButton))
        return;
    window()->move(inReach(grab_->window + (event->globalPosition().toPoint() - grab_->pointer)));
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    grab_.reset();
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

QPoint CaptionBar::inReach(QPoint to) const
{
    const QScreen* screen = window()->screen();
    if (!screen)
        return to;
    const QRect area = screen->availableGeometry();
    constexpr int reachable = 24;
    // QRect's right and bottom are its last pixels, not the first ones past it.
    to.setX(std::clamp(to.x(), area.left() - x() - width() + reachable, area.right() + 1 - x() - reachable));
    to.setY(std::clamp(to.y(), area.top() - y(), area.bottom() + 1 - y() - reachable));
    return to;
}

void paintFrameEdge(QWidget& window)
{
    // A raised edge: light outside top and left, shadow outside bottom and right, then
    // the face colour up to the client area.
    const QPalette desktop = QGuiApplication::palette();
    QPainter painter(&window);
    QRect edge = window.rect();
    qDrawShadePanel(&painter, edge, desktop, false, 1, nullptr);
    edge.adjust(1, 1, -1, -1);
    qDrawShadePanel(&painter, edge, desktop, false, 1, nullptr);
    edge.adjust(1, 1, -1, -1);
    painter.setPen(desktop.color(QPalette::Button));
    painter.drawRect(edge.adjusted(0, 0, -1, -1));
}

} // namespace desktop
