#include "forms/textbox.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTextOption>

#include <limits>

namespace forms {

namespace {

void setTextColours(QWidget& box, QPalette::ColorRole role, Colour colour)
{
    QPalette palette = box.palette();
    palette.setColor(role, resolve(box, colour));
    box.setPalette(palette);
}

} // namespace

int keyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // Qt's codes for these are their ASCII capitals and digits
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return 112 + (key - Qt::Key_F1);
    return 0;
}

int shiftMaskOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

TextBox::TextBox(QWidget* container, const Frame& frame) : QLineEdit(container), Control(*this, frame)
{
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
}

void TextBox::BackColor(Colour colour)
{
    setTextColours(*this, QPalette::Base, colour);
}

void TextBox::ForeColor(Colour colour)
{
    setTextColours(*this, QPalette::Text, colour);
}

void TextBox::DescribedBy(TextBox& other)
{
    AccessibleDescription(other.Text());
    connect(&other, &QLineEdit::textChanged, this, [this](const QString& text) { AccessibleDescription(text); });
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    Integer keyCode = keyCodeOf(*event);
    // The handler may unload the window; the box itself lives until control returns
    // to the event loop, but check anyway before editing.
    QPointer<TextBox> self(this);
    emit KeyDown(keyCode, Integer(shiftMaskOf(*event)));
    if (self)
        QLineEdit::keyPressEvent(event);
}

MultiLineTextBox::MultiLineTextBox(QWidget* container, const Frame& frame)
    : QTextEdit(container), Control(*this, frame)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // No scroll bars: text past the bottom is simply not shown, though the caret
    // still moves through it and the box scrolls to keep it in sight.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(option);
}

void MultiLineTextBox::Text(const QString& text)
{
    setPlainText(text);
}

void MultiLineTextBox::BackColor(Colour colour)
{
    setTextColours(*this, QPalette::Base, colour);
}

void MultiLineTextBox::ForeColor(Colour colour)
{
    setTextColours(*this, QPalette::Text, colour);
}

} // namespace forms
