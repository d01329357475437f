#include "forms/commandbutton.h"

namespace forms {

CommandButton::CommandButton(QWidget* container, const Frame& frame, const QString& caption)
    : QPushButton(caption, container), Control(*this, frame)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

} // namespace forms
