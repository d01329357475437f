// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <utility>

class QAction;
class QMenu;
class QMimeData;
class QWidget;

namespace testing {

// The ways a player puts outside text into a box.
enum class Gesture { CtrlV, ShiftInsert, MiddleClick, Drop, MenuPaste };

// What the clipboard (or the selection, or a drag) holds.
enum class Content {
    Nothing,          // the clipboard emptied; a drag of no data at all
    EmptyText,
    Image,            // an image and nothing else
    Files,            // a file list and nothing else
    NotUtf8,          // text/plain bytes that do not decode
    ReplacementMarks, // what Qt's X11 clipboard makes of such bytes offered as UTF8_STRING
    PlainText,
    RichText,         // HTML with an image, and its plain text
    TenMegabytes,
    WideCharacter,    // only U+1F600, two UTF-16 units
};
inline constexpr Content allContents[] = {Content::Nothing,   Content::EmptyText,        Content::Image,
                                          Content::Files,     Content::NotUtf8,          Content::ReplacementMarks,
                                          Content::PlainText, Content::RichText,         Content::TenMegabytes};
const char* nameOf(Content content);
const char* nameOf(Gesture gesture);

// A new copy of the content, or nullptr for Nothing.
QMimeData* dataFor(Content content);
// The plain text a paste of the content may bring; empty when it brings none.
QString textIn(Content content);

// The text of a single-line or multi-line box.
QString textOf(QWidget* box);
// Where the box's selection starts and how long it is; the cursor's place and 0 for none.
std::pair<int, int> selectionOf(QWidget* box);

// Opens the box's context menu past the end of its text, as the right button does;
// returns it with its Paste (Qt's Catalan "Enganxa"), or fails the test.
std::pair<QMenu*, QAction*> openContextMenu(QWidget* box);

// Sets the content on the real clipboard (or the selection, for the middle button; or
// drags it) and makes the gesture on the box, as the player would. A context menu's
// Paste finds text on the clipboard when the menu opens and the content when chosen.
void perform(Gesture gesture, QWidget* box, Content content);

} // namespace testing
