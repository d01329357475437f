// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/textbox.h"

#include "forms/announcer.h"
#include "desktop/pasting.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextOption>

#include <algorithm>
#include <limits>

namespace forms {

namespace {

QString shownText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* edit = qobject_cast<QTextEdit*>(box))
        return edit->toPlainText();
    return QString();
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
    setBackColor(*this, colour);
}

void TextBox::ForeColor(Colour colour)
{
    setForeColor(*this, colour);
}

void TextBox::DescribedBy(std::vector<QWidget*> boxes)
{
    for (QWidget* box : boxes) {
        describers_.emplace_back(box);
        box->installEventFilter(this);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            connect(line, &QLineEdit::textChanged, this, [this, box] { describeSoon(box); });
        else if (auto* edit = qobject_cast<QTextEdit*>(box))
            connect(edit, &QTextEdit::textChanged, this, [this, box] { describeSoon(box); });
    }
    describeSoon(nullptr);
}

bool TextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        describeSoon(nullptr);
    return QLineEdit::eventFilter(watched, event);
}

void TextBox::describeSoon(QWidget* rewritten)
{
    if (rewritten && std::find(rewritten_.begin(), rewritten_.end(), rewritten) == rewritten_.end())
        rewritten_.emplace_back(rewritten);
    if (describing_)
        return;
    describing_ = true;
    keptFocus_ = focusAsLastSeen() == this;
    QMetaObject::invokeMethod(this, &TextBox::describe, Qt::QueuedConnection);
}

void TextBox::describe()
{
    describing_ = false;
    QStringList shown;
    for (const QPointer<QWidget>& box : describers_) {
        if (!box || box->isHidden())
            continue;
        const QString text = shownText(box);
        if (!text.isEmpty())
            shown << text;
    }
    const QString description = shown.join(QLatin1Char(' '));
    const bool unchanged = description == accessibleDescription();
    // The same verdict written again is news too: the player pressed Enter once more.
    if (unchanged && !rewritten_.empty() && !description.isEmpty())
        AnnounceDescription();
    AccessibleDescription(description);
    // A screen reader reads the box again when the focus comes to it, description and all.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8 sends a description's new words with its change, and a screen reader says
    // them for the box it stays at: there a new description is the news, told once, and
    // only the same one written again is said for itself.
    const bool toldByTheChange = !unchanged;
#else
    // Qt 6.4 sends a description's change without its words, which no screen reader can
    // say: at the box the keyboard stays at, what was written is said for itself.
    const bool toldByTheChange = false;
#endif
    if (keptFocus_ && hasFocus() && isVisible() && !toldByTheChange) {
        QStringList news;
        for (const QPointer<QWidget>& box : rewritten_)
            if (box && !box->isHidden() && !shownText(box).isEmpty())
                news << shownText(box);
        if (!news.isEmpty())
            Announce(news.join(QLatin1Char(' ')));
    }
    rewritten_.clear();
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    Integer keyCode = keyCodeOf(*event);
    // The handler may unload the window; the box itself lives until control returns
    // to the event loop, but check anyway before editing.
    QPointer<TextBox> self(this);
    emit KeyDown(keyCode, Integer(shiftMaskOf(*event)));
    if (self && !desktop::pasting::keyPress(*this, *event))
        QLineEdit::keyPressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!desktop::pasting::mouseRelease(*this, *event))
        QLineEdit::mouseReleaseEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    desktop::pasting::contextMenu(*this, *event);
}

void TextBox::dragEnterEvent(QDragEnterEvent* event)
{
    desktop::pasting::dragMove(*this, *event, [this](QDragMoveEvent& clean) { QLineEdit::dragMoveEvent(&clean); });
}

void TextBox::dragMoveEvent(QDragMoveEvent* event)
{
    desktop::pasting::dragMove(*this, *event, [this](QDragMoveEvent& clean) { QLineEdit::dragMoveEvent(&clean); });
}

void TextBox::dropEvent(QDropEvent* event)
{
    desktop::pasting::drop(*this, *event, [this](QDropEvent& clean) { QLineEdit::dropEvent(&clean); });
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

bool MultiLineTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return desktop::pasting::canInsert(*this, source, dropping_);
}

void MultiLineTextBox::dragEnterEvent(QDragEnterEvent* event)
{
    const QScopedValueRollback<const QDropEvent*> dropping(dropping_, event);
    QTextEdit::dragEnterEvent(event);
}

void MultiLineTextBox::dragMoveEvent(QDragMoveEvent* event)
{
    const QScopedValueRollback<const QDropEvent*> dropping(dropping_, event);
    QTextEdit::dragMoveEvent(event);
}

void MultiLineTextBox::dropEvent(QDropEvent* event)
{
    const QScopedValueRollback<const QDropEvent*> dropping(dropping_, event);
    QTextEdit::dropEvent(event);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    desktop::pasting::insert(*this, source);
}

void MultiLineTextBox::ForeColor(Colour colour)
{
    setForeColor(*this, colour);
}

} // namespace forms
