// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Timers: enabling a timer that runs leaves it on its beat, and disabling it stops its ticks.
#include "forms/timer.h"
#include "support/testing.h"
#include "support/windows.h"

#include <QElapsedTimer>

class TestTimer : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void reEnablingARunningTimerDoesNotRestartIt()
    {
        // Were enabling a restart, re-enabling every few milliseconds would starve it.
        services.useRealTimers = true;
        auto& owner = forms::instance<testing::PlainWindow<>>();
        forms::Timer timer(&owner, 10, false);
        int ticks = 0;
        connect(&timer, &forms::Timer::Elapsed, [&] { ++ticks; });
        timer.Enabled(true);
        QElapsedTimer clock;
        clock.start();
        while (ticks == 0 && clock.elapsed() < 2000) {
            timer.Enabled(true);
            QTest::qWait(3);
        }
        services.useRealTimers = false;
        QVERIFY(ticks > 0);
        timer.Enabled(false);
        const int stopped = ticks;
        QTest::qWait(40);
        QCOMPARE(ticks, stopped);
    }
};

GARBIVOLTA_TEST_MAIN(TestTimer)
#include "test_timer.moc"
