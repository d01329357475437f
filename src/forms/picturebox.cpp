// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/picturebox.h"

#include "forms/picture.h"
#include "desktop/windowsystem.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <utility>

namespace forms {

namespace {

constexpr int outlineWidth = 2;

// The line of a dragged box's outline, black outside and white inside, so that it shows
// on any background; nothing is painted inside it.
void paintOutline(QPainter& painter, const QRect& frame)
{
    const QRect inside = frame.adjusted(outlineWidth, outlineWidth, -outlineWidth, -outlineWidth);
    for (const QRect& strip : QRegion(frame).subtracted(QRegion(inside)))
        painter.fillRect(strip, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

// The frame that follows the pointer while a box is dragged, where the program may place
// windows (X11). It is a window of its own, so that it can follow the pointer anywhere
// on the screen, and only its line is there: the screen shows through inside it, and it
// takes no input.
class DragOutline : public QWidget {
public:
    explicit DragOutline(QWidget* window)
        : QWidget(window, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                              Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("dragOutline"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRect inside = rect().adjusted(outlineWidth, outlineWidth, -outlineWidth, -outlineWidth);
        setMask(QRegion(rect()).subtracted(QRegion(inside)));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintOutline(painter, rect());
    }
};

// Where a program cannot place a window (Wayland: the compositor places every one, and
// a window that asks to move stays put), an outline window could not follow the pointer,
// and an overlay inside the window could not pass its edges. The one picture a compositor
// moves with the pointer anywhere on the screen is a drag's icon, so there the outline is
// the picture of a drag that carries nothing: no window takes its drop, which lands nowhere.
void dragOutlinePicture(QWidget& box, QPoint grab)
{
    const qreal ratio = box.devicePixelRatioF();
    QPixmap picture(box.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        paintOutline(painter, box.rect());
    }
    auto* drag = new QDrag(&box);
    drag->setObjectName(QStringLiteral("dragOutline"));
    drag->setMimeData(new QMimeData);
    drag->setPixmap(picture);
    drag->setHotSpot(grab);
    drag->exec(Qt::MoveAction); // returns when the button is released
    drag->deleteLater();
}

} // namespace

PictureBox::PictureBox(QWidget* container, const Frame& frame) : QWidget(container), Control(*this, frame)
{
    setFocusPolicy(Qt::StrongFocus);
    setBackColor(*this, colours::windowBackground);
}

void PictureBox::BorderStyle(Border border)
{
    border_ = border;
    const int line = border == Border::FixedSingle ? 1 : 0;
    setContentsMargins(line, line, line, line);
    placeChildren();
    update();
}

void PictureBox::BackColor(Colour colour)
{
    setBackColor(*this, colour);
}

void PictureBox::ForeColor(Colour colour)
{
    setForeColor(*this, colour);
}

void PictureBox::Picture(const QString& path, bool autoSize)
{
    const QSize size = pictureSize(path); // a missing picture fails here, not later in a paint
    picture_ = path;
    if (autoSize) {
        const QMargins margins = contentsMargins();
        Resize(static_cast<int>(twipsOf(size.width() + margins.left() + margins.right())),
               static_cast<int>(twipsOf(size.height() + margins.top() + margins.bottom())));
    }
    update();
}

void PictureBox::Drag(DragMode mode)
{
    dragMode_ = mode;
}

void PictureBox::Refresh()
{
    repaint();
}

void PictureBox::placeChildren()
{
    for (QObject* child : children()) {
        if (auto* control = dynamic_cast<Control*>(child))
            control->Move(control->Left(), static_cast<std::int32_t>(control->Top()));
    }
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!picture_.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(contentsRect().topLeft(), loadPicture(picture_, devicePixelRatioF()));
    }
    if (border_ == Border::FixedSingle) {
        // The ring between the box's edge and its inner area, filled: one design pixel
        // wide at any screen density, flush with the edge (a cosmetic line would be one
        // device pixel, thinner than designed on a dense screen).
        for (const QRect& strip : QRegion(rect()).subtracted(contentsRect()))
            painter.fillRect(strip, Qt::black);
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    grab_ = event->position().toPoint();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || dragMode_ != DragMode::Automatic)
        return;
    if (!desktop::platform::windowSystem().placesWindows()) {
        // The release ends the drag inside exec, and never reaches this box.
        dragOutlinePicture(*this, grab_);
        pressed_ = false;
        secondPress_ = false;
        return;
    }
    if (!outline_)
        outline_ = new DragOutline(window());
    outline_->setGeometry(QRect(event->globalPosition().toPoint() - grab_, size()));
    outline_->show();
    outline_->raise();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    const bool secondPress = std::exchange(secondPress_, false);
    if (dragMode_ == DragMode::Automatic) {
        // The drop lands nowhere: the outline goes and the box stays where it was.
        delete outline_;
        outline_ = nullptr;
        return;
    }
    if (!secondPress && rect().contains(event->position().toPoint()))
        emit Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's default takes the second press for a plain one, which would click twice.
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    pressed_ = true;
    secondPress_ = true;
    grab_ = event->position().toPoint();
    if (dragMode_ != DragMode::Automatic)
        emit DblClick();
}

} // namespace forms
