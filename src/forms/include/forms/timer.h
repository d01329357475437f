// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace forms {

// A timer of the design: ticks every interval while enabled. Enabling a running
// timer leaves it running; disabling it means no further tick is delivered.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(QObject* form, int intervalMs, bool enabled);

    void Enabled(bool enabled);
    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }

    // Delivers one tick by hand, as the clock would; false when the timer is off.
    bool deliverTick();

signals:
    void Elapsed();

private:
    QTimer clock_;
    int interval_;
    bool enabled_ = false;
};

} // namespace forms
