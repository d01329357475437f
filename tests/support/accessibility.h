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

// What a screen reader on the accessibility bus hears it is to say, wherever its focus is:
// the announcements (Qt 6.8) or the notifications shown (Qt 6.4) that Qt's bridge sends
// out of this process, read back over the bus as any client reads them: the words, and
// the name of the window the object they are on belongs to (an announcement that may wait
// marked as AccessibilityEvents marks it). It registers with the bus's registry as a
// screen reader does, or Qt sends nothing. An AccessibilityEvents alive at the same time
// keeps everything off the bus.
class BusAnnouncements {
public:
    BusAnnouncements();
    ~BusAnnouncements();
    BusAnnouncements(const BusAnnouncements&) = delete;
    BusAnnouncements& operator=(const BusAnnouncements&) = delete;

    // Whether Qt sends to the bus at all: false, with why, when nothing came back in time.
    bool listening(QString* why);
    // Waits until everything Qt has sent so far has come off the bus and been read:
    // false when it never did.
    bool caughtUp();
    void clear();
    // In order, each as saidIn() writes it.
    QStringList said() const;

private:
    class Ear;
    bool probe(int attempts, int eachMs);

    std::unique_ptr<Ear> ear_;
    QString name_;
    QString error_;
};

} // namespace testing
