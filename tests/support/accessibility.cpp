// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/accessibility.h"

#include <QWidget>

namespace testing {

QList<QAccessibleInterface*> accessibleTree(QWidget* window)
{
    QList<QAccessibleInterface*> reached;
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window))
        reached.append(root);
    for (qsizetype i = 0; i < reached.size(); ++i) {
        QAccessibleInterface* node = reached.at(i);
        for (int c = 0; c < node->childCount(); ++c)
            if (QAccessibleInterface* child = node->child(c))
                reached.append(child);
    }
    return reached;
}

QAccessibleInterface* reachedFrom(QWidget* window, QObject* control)
{
    for (QAccessibleInterface* node : accessibleTree(window))
        if (node->object() == control)
            return node;
    return nullptr;
}

QString exposedText(QAccessibleInterface* object)
{
    QAccessibleTextInterface* text = object ? object->textInterface() : nullptr;
    if (!text)
        return QString();
    return text->text(0, text->characterCount());
}

AccessibilityEvents* AccessibilityEvents::current_ = nullptr;

AccessibilityEvents::AccessibilityEvents() : previous_(QAccessible::installUpdateHandler(&record))
{
    current_ = this;
}

AccessibilityEvents::~AccessibilityEvents()
{
    QAccessible::installUpdateHandler(previous_);
    current_ = nullptr;
}

void AccessibilityEvents::record(QAccessibleEvent* event)
{
    if (current_)
        current_->events_.append({event->object(), event->type()});
}

int AccessibilityEvents::count(QObject* object, QAccessible::Event type) const
{
    int n = 0;
    for (const Event& event : events_)
        n += event.object == object && event.type == type;
    return n;
}

int AccessibilityEvents::textChanges(QObject* object) const
{
    return count(object, QAccessible::TextInserted) + count(object, QAccessible::TextRemoved) +
           count(object, QAccessible::TextUpdated);
}

} // namespace testing
