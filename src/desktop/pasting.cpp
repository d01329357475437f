// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/pasting.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QTextEdit>

namespace desktop::pasting {

namespace {

// The longest start of the text that fits the room without splitting a character
// (a surrogate pair, or a letter and its combining accents).
QString cutToFit(const QString& text, qsizetype room)
{
    if (text.size() <= room)
        return text;
    // Whether `room` is a boundary depends on what comes before it and on the one
    // character at it, not on the megabytes that may follow.
    const QString head = text.left(room + 1);
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, head);
    boundaries.setPosition(room);
    if (!boundaries.isAtBoundary())
        boundaries.toPreviousBoundary();
    return head.left(std::max<qsizetype>(boundaries.position(), 0));
}

qsizetype selectedLength(const QLineEdit& box)
{
    return box.hasSelectedText() ? box.selectedText().size() : 0;
}

void pasteInto(QLineEdit& box, QClipboard::Mode mode)
{
    if (box.isReadOnly())
        return;
    if (auto text = textFrom(mode, box.text().size(), selectedLength(box)))
        box.insert(*text);
}

// A copy of the data holding only the text a drop may bring, for QLineEdit's own
// handling of the drop place and the drag cursor.
std::unique_ptr<QMimeData> cleanData(const QLineEdit& box, const QDropEvent& event)
{
    if (box.isReadOnly())
        return nullptr;
    // A drop replaces nothing: a one-line box starts no drags of its own (QLineEdit's
    // dragEnabled is off), so it never moves its own selection.
    const auto text = textFrom(event.mimeData(), box.text().size(), 0);
    if (!text)
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setText(*text);
    return data;
}

// Lets QLineEdit handle the clean copy, and gives its answer to the drag.
template <class Event>
void forward(Event& copy, QDropEvent& event, const std::function<void(Event&)>& handle)
{
    copy.setDropAction(event.dropAction());
    handle(copy);
    event.setDropAction(copy.dropAction());
    event.setAccepted(copy.isAccepted());
}

qsizetype lengthOf(const QTextEdit& box)
{
    return box.document()->characterCount() - 1; // without the closing paragraph mark
}

} // namespace

std::optional<QString> textFrom(const QMimeData* data, qsizetype length, qsizetype replaced)
{
    if (!data)
        return std::nullopt;
    // Only an offer of plain text counts: QMimeData::text() would also make text of a
    // file list. Qt decodes bytes that are not UTF-8 to U+FFFD (its X11 clipboard does
    // so before the data reaches us), so a replacement character means a failed decode.
    if (!data->hasFormat(QStringLiteral("text/plain")) && !data->hasFormat(QStringLiteral("text/plain;charset=utf-8")))
        return std::nullopt;
    const QString text = data->text();
    if (text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    const qsizetype room = maxLength - (length - replaced);
    if (text.isEmpty() || room <= 0)
        return std::nullopt;
    QString fitting = cutToFit(text, room);
    if (fitting.isEmpty())
        return std::nullopt;
    return fitting;
}

std::optional<QString> textFrom(QClipboard::Mode mode, qsizetype length, qsizetype replaced)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return std::nullopt;
    return textFrom(clipboard->mimeData(mode), length, replaced);
}

bool keyPress(QLineEdit& box, const QKeyEvent& event)
{
    if (!event.matches(QKeySequence::Paste))
        return false;
    // As Qt does: on desktops with a selection, Ctrl+Shift+Insert pastes that.
    const bool selection = event.key() == Qt::Key_Insert &&
                           event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    pasteInto(box, selection ? QClipboard::Selection : QClipboard::Clipboard);
    return true;
}

bool mouseRelease(QLineEdit& box, const QMouseEvent& event)
{
    if (event.button() != Qt::MiddleButton)
        return false;
    if (box.isReadOnly() || !QGuiApplication::clipboard()->supportsSelection())
        return true;
    // The press has put the cursor under the pointer; the text goes there, not over
    // what was selected.
    if (auto text = textFrom(QClipboard::Selection, box.text().size(), 0)) {
        box.deselect();
        box.insert(*text);
    }
    return true;
}

// The standard menu's Paste, however Qt marks it: Qt 6.8 names it "edit-paste"; Qt 6.4
// names none of the menu's actions, and its Paste is the one titled with QLineEdit's own,
// translated "&Paste".
bool isPaste(const QAction& action)
{
    if (action.objectName() == QLatin1String("edit-paste"))
        return true;
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    return action.text().section(QLatin1Char('\t'), 0, 0) == paste;
}

void contextMenu(QLineEdit& box, const QContextMenuEvent& event)
{
    QMenu* menu = box.createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own Paste is taken out of the menu and ours put in its place, so that nothing
    // depends on how a Qt version wires its action to QLineEdit::paste().
    for (QAction* qts : menu->actions()) {
        if (!isPaste(*qts))
            continue;
        auto* ours = new QAction(qts->icon(), qts->text(), menu);
        ours->setObjectName(QStringLiteral("edit-paste"));
        ours->setEnabled(textFrom(QClipboard::Clipboard, box.text().size(), selectedLength(box)).has_value());
        // The clipboard may have changed while the menu was open: look again.
        QObject::connect(ours, &QAction::triggered, &box, [&box] { pasteInto(box, QClipboard::Clipboard); });
        menu->insertAction(qts, ours);
        menu->removeAction(qts);
        delete qts;
        break;
    }
    menu->popup(event.globalPos());
}

void dragMove(const QLineEdit& box, QDragMoveEvent& event, const std::function<void(QDragMoveEvent&)>& handle)
{
    const std::unique_ptr<QMimeData> data = cleanData(box, event);
    if (!data) {
        event.ignore();
        return;
    }
    const QPoint at = event.position().toPoint();
    if (event.type() == QEvent::DragEnter) {
        QDragEnterEvent copy(at, event.possibleActions(), data.get(), event.buttons(), event.modifiers());
        forward<QDragMoveEvent>(copy, event, handle);
    } else {
        QDragMoveEvent copy(at, event.possibleActions(), data.get(), event.buttons(), event.modifiers());
        forward(copy, event, handle);
    }
}

void drop(const QLineEdit& box, QDropEvent& event, const std::function<void(QDropEvent&)>& handle)
{
    const std::unique_ptr<QMimeData> data = cleanData(box, event);
    if (!data) {
        event.ignore();
        return;
    }
    QDropEvent copy(event.position(), event.possibleActions(), data.get(), event.buttons(), event.modifiers());
    forward(copy, event, handle);
}

bool canInsert(const QTextEdit& box, const QMimeData* data, const QDropEvent* dropping)
{
    const QTextCursor cursor = box.textCursor();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    // A drop QTextEdit takes moves the cursor to it before anything is inserted: one
    // that then brought nothing would lose the player's selection for nothing. The
    // box's own drags come from its viewport.
    const bool replaces =
        !dropping || (dropping->source() == box.viewport() && dropping->dropAction() == Qt::MoveAction);
    return !box.isReadOnly() && textFrom(data, lengthOf(box), replaces ? selected : 0).has_value();
}

void insert(QTextEdit& box, const QMimeData* data)
{
    if (box.isReadOnly())
        return;
    const QTextCursor cursor = box.textCursor();
    if (auto text = textFrom(data, lengthOf(box), cursor.selectionEnd() - cursor.selectionStart()))
        box.insertPlainText(*text);
}

} // namespace desktop::pasting
