// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QClipboard>
#include <QString>

#include <functional>
#include <optional>

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QMimeData;
class QMouseEvent;
class QContextMenuEvent;
class QTextEdit;

// Every way text can come into a text box from outside the keyboard: the paste keys,
// the middle button, drag and drop, and the context menu's Paste. Qt's own paths read
// the clipboard without a second look (Qt 6.4's multi-line box crashes on an empty
// clipboard, its single-line box pastes U+FFFD for bytes that are not UTF-8 and deletes
// the selection when there is nothing to paste), so the boxes send them all here.
namespace desktop::pasting {

// Every key press in a box lays its whole text out again: a few milliseconds at this
// length, seconds at ten megabytes. So a paste fills a box up to here and no further;
// typing and Text are not limited.
inline constexpr qsizetype maxLength = 4 * 1024;

// The plain text that data brings into a box now holding `length` characters of which
// `replaced` are selected: the data's text, cut at a character boundary so that the
// box stays within maxLength. Nothing when there is no data, no text, an empty text,
// text that is not valid UTF-8, or no room for its first character: an empty cut
// would still replace the selection.
std::optional<QString> textFrom(const QMimeData* data, qsizetype length, qsizetype replaced);

// The same for what the clipboard or the selection holds now; nothing for a mode the
// desktop lacks.
std::optional<QString> textFrom(QClipboard::Mode mode, qsizetype length, qsizetype replaced);

// Single-line boxes: Qt reads the clipboard inside QLineEdit where no subclass can
// reach, so the box hands each gesture here first. The first two return whether they
// took the event; if not, the box passes it on to QLineEdit.
bool keyPress(QLineEdit& box, const QKeyEvent& event);
bool mouseRelease(QLineEdit& box, const QMouseEvent& event);
// Opens the standard menu, its Paste going through textFrom.
void contextMenu(QLineEdit& box, const QContextMenuEvent& event);

// Drags and drops over a single-line box: QLineEdit gets a copy of the event that
// carries only the plain text, or nothing at all when the data brings none.
void dragMove(const QLineEdit& box, QDragMoveEvent& event, const std::function<void(QDragMoveEvent&)>& handle);
void drop(const QLineEdit& box, QDropEvent& event, const std::function<void(QDropEvent&)>& handle);

// Multi-line boxes: QTextEdit sends every paste, middle-click and drop through these
// two overridable functions. `dropping` is the drag over the box, if one is asking:
// a paste replaces the selection, a drop only when it moves text within the box.
bool canInsert(const QTextEdit& box, const QMimeData* data, const QDropEvent* dropping = nullptr);
void insert(QTextEdit& box, const QMimeData* data);

} // namespace desktop::pasting
