#pragma once

#include "forms/control.h"
#include "forms/integer.h"

#include <QLineEdit>
#include <QTextEdit>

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
    // The box's accessible description follows what the other box shows, so that a
    // screen reader arriving here says it too (at the answer, the question).
    void DescribedBy(TextBox& other);

signals:
    void KeyDown(forms::Integer& keyCode, forms::Integer shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// An editable box over several lines, word-wrapped, its text centred, with no scroll bars.
class MultiLineTextBox : public QTextEdit, public Control {
public:
    MultiLineTextBox(QWidget* container, const Frame& frame);

    QString Text() const { return toPlainText(); }
    void Text(const QString& text);
    void BackColor(Colour colour);
    void ForeColor(Colour colour);
};

} // namespace forms
