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
    if (!current_)
        return;
    QString said;
    if (event->type() == QAccessible::ObjectShow)
        if (QAccessibleInterface* object = event->accessibleInterface();
            object && object->role() == QAccessible::Notification)
            said = object->text(QAccessible::Name);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        const auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
        said = announcement->message();
        if (announcement->politeness() != QAccessible::AnnouncementPoliteness::Assertive)
            said = politely + said;
    }
#endif
    QString window;
    if (auto* widget = qobject_cast<QWidget*>(event->object()); widget && !said.isEmpty())
        if (QAccessibleInterface* w = QAccessible::queryAccessibleInterface(widget->window()))
            window = w->text(QAccessible::Name);
    current_->events_.append({event->object(), event->type(), said, window});
}

int AccessibilityEvents::count(QObject* object, QAccessible::Event type) const
{
    int n = 0;
    for (const Event& event : events_)
        n += event.object == object && event.type == type;
    return n;
}

QStringList AccessibilityEvents::announced(const QWidget* window) const
{
    QStringList said;
    for (const Event& event : events_) {
        auto* widget = qobject_cast<QWidget*>(event.object.data());
        if (!event.said.isEmpty() && (!window || (widget && widget->window() == window)))
            said << event.said;
    }
    return said;
}

QStringList AccessibilityEvents::announcedWhere() const
{
    QStringList said;
    for (const Event& event : events_)
        if (!event.said.isEmpty())
            said << saidIn(event.window, event.said);
    return said;
}

int AccessibilityEvents::textChanges(QObject* object) const
{
    return count(object, QAccessible::TextInserted) + count(object, QAccessible::TextRemoved) +
           count(object, QAccessible::TextUpdated);
}

QString saidIn(const QString& window, const QString& words)
{
    return window + QStringLiteral(" | ") + words;
}

} // namespace testing
