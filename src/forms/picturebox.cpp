#include "forms/picturebox.h"

#include "forms/picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace forms {

namespace {

// The frame that follows the pointer while a box is dragged: a line, see-through inside.
class DragOutline : public QWidget {
public:
    explicit DragOutline(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("dragOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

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
    picture_ = path;
    if (autoSize) {
        const QSize size = pictureSize(path);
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
    if (!outline_)
        outline_ = new DragOutline(window());
    const QPoint inWindow = mapTo(window(), event->position().toPoint()) - grab_;
    outline_->setGeometry(QRect(inWindow, size()));
    outline_->show();
    outline_->raise();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    if (dragMode_ == DragMode::Automatic) {
        // The drop lands nowhere: the outline goes and the box stays where it was.
        delete outline_;
        outline_ = nullptr;
        return;
    }
    if (rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace forms
