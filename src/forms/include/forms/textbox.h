// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/control.h"
#include "forms/integer.h"

#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>

#include <vector>

class QKeyEvent;

namespace forms {

// Key codes as handlers receive them: letters as their capital, digits as themselves.
inline constexpr int vbKeyReturn = 13;

// The key code and the Shift mask (1 Shift, 2 Ctrl, 4 Alt) of a key press; 0 for a
// key that has no code.
int keyCodeOf(const QKeyEvent& event);
int shiftMaskOf(const QKeyEvent& event);

// An editable single-line box with no length limit. KeyDown comes before the box
// handles the key itself.
class TextBox : public QLineEdit, public Control {
    Q_OBJECT
public:
    TextBox(QWidget* container, const Frame& frame);

    QString Text() const { return text(); }
    void Text(const QString& text) { setText(text); }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    void BackColor(Colour colour);
    void ForeColor(Colour colour);
    void Font(const QFont& font) { setFont(font); }
    void Alignment(forms::Alignment alignment) { setAlignment(horizontal(alignment) | Qt::AlignVCenter); }
    // The box's accessible description says what the other boxes show while they are
    // on screen, so that a screen reader at this box hears it too, and hears it anew
    // each time one of them is written: at the answer, the question and the verdict.
    // It is told once the handler that wrote them has returned, in its final state.
    // While the keyboard stays at this box, what was written is said aloud too where the
    // description's change does not carry it (Qt 6.4, or the same description again).
    void DescribedBy(std::vector<QWidget*> boxes);

signals:
    void KeyDown(forms::Integer& keyCode, forms::Integer shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Pastes and drops go through forms::pasting.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void describeSoon(QWidget* rewritten);
    void describe();

    std::vector<QPointer<QWidget>> describers_;
    bool describing_ = false;
    // Since the last description: the boxes written, and whether the box held the focus.
    std::vector<QPointer<QWidget>> rewritten_;
    bool keptFocus_ = false;
};

// An editable box over several lines, word-wrapped, its text centred, with no scroll bars.
class MultiLineTextBox : public QTextEdit, public Control {
public:
    MultiLineTextBox(QWidget* container, const Frame& frame);

    QString Text() const { return toPlainText(); }
    void Text(const QString& text);
    void ForeColor(Colour colour);

protected:
    // Pastes and drops go through forms::pasting.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The drag QTextEdit is handling, while it asks canInsertFromMimeData about it.
    const QDropEvent* dropping_ = nullptr;
};

} // namespace forms
