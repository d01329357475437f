#pragma once

#include "forms/control.h"

#include <QPushButton>

namespace forms {

// A push button. An '&' in the caption makes the next letter its access key. It is
// never a window's default button, so Enter elsewhere in the window does not press it.
class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    CommandButton(QWidget* container, const Frame& frame, const QString& caption);

signals:
    void Click();
};

} // namespace forms
