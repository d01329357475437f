// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace testing {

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
