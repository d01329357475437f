// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace testing {

// Every object a screen reader can reach from the window, walking the children
// each interface reports, the window first.
QList<QAccessibleInterface*> accessibleTree(QWidget* window);

// The control's interface as reached from its window, or null when the walk never
// meets it.
QAccessibleInterface* reachedFrom(QWidget* window, QObject* control);

// The whole text an object exposes through its text interface; null when it has none.
QString exposedText(QAccessibleInterface* object);

// Records what assistive technology is told while it lives. The platform must have
// accessibility switched on (a screen reader's bus), or Qt sends nothing at all.
class AccessibilityEvents {
public:
    struct Event {
        QPointer<QObject> object;
        QAccessible::Event type;
        QString said; // what an announcement, or a notification as it was shown, said
        QString window; // the name of the window it came from, as it was then
    };

    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    void clear() { events_.clear(); }
    // How many events of the kind came for the object.
    int count(QObject* object, QAccessible::Event type) const;
    // Insertions, removals and replacements of the object's text.
    int textChanges(QObject* object) const;
    // What a screen reader was made to say wherever its focus was, in order: the
    // announcements (Qt 6.8) or the notifications shown (Qt 6.4), in any window or in that one.
    // An announcement that may wait until the screen reader has finished is marked so.
    QStringList announced(const QWidget* window = nullptr) const;
    // The same, each as saidIn() writes it.
    QStringList announcedWhere() const;

private:
    static void record(QAccessibleEvent* event);
    static AccessibilityEvents* current_;
    QAccessible::UpdateHandler previous_;
    QList<Event> events_;
};

// What a screen reader was made to say, and the window it was said in, as one line.
QString saidIn(const QString& window, const QString& words);

// How an announcement a screen reader may keep until it has finished what it was saying
// begins, where the events mark it.
inline const QString politely = QStringLiteral("(when it has a moment) ");

} // namespace testing
