// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "desktop/windowsystem.h"
#include "forms/form.h"
#include "forms/services.h"
#include "forms/startup.h"
#include "forms/systemservices.h"
#include "support/child.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTest>

#include <deque>
#include <functional>

namespace testing {

// Thrown by the scripted services where the real ones would leave the process.
struct ProgramEnded {
    int status;
};
struct RuntimeErrorRaised {
    int number;
};

// Services a test scripts and observes: draws come from a queue (then from a fixed
// seed), beeps and reseeds are counted, timers tick only when a test delivers the
// ticks, and End or a run-time error throws back to the test.
class ScriptedServices : public forms::Services {
public:
    std::deque<float> draws;
    int beeps = 0;
    int reseeds = 0;
    int drawsTaken = 0;
    bool useRealTimers = false;
    // For a child process: End says so on stdout and really leaves, with its status.
    bool realEnd = false;

    // Forgets the script and the counts, for the next case.
    void reset()
    {
        draws.clear();
        beeps = reseeds = drawsTaken = 0;
    }

    float Rnd() override;
    void Randomize() override { ++reseeds; }
    void Beep() override { ++beeps; }
    bool realTimers() const override { return useRealTimers; }
    [[noreturn]] void end(int status) override;
    [[noreturn]] void fail(int number, const QString&) override { throw RuntimeErrorRaised{number}; }

private:
    forms::SystemServices fallback_ = [] {
        forms::SystemServices seeded;
        seeded.seed(20261218u);
        return seeded;
    }();
};

// A draw r for which floor(6 r) is the face index.
float drawForFace(int face);

// The number of the run-time error that `action` raises, or 0 when it raises none.
int runtimeErrorOf(const std::function<void()>& action);

// The usual fixture of a suite that drives windows: the scripted services installed,
// their script and counts forgotten before each case, and every window gone after it.
class WindowTestCase : public QObject {
    Q_OBJECT
protected:
    ScriptedServices services;
    forms::Runtime runtime{&services};

protected slots:
    void init() { services.reset(); }
    void cleanup() { forms::unloadAllWindows(); }
};

// The loaded window of that class, if any (and, unless asked otherwise, on screen);
// unlike forms::instance, looking does not create it.
template <class T> T* loadedWindow(bool onScreen = true)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<T*>(w); form && !form->isUnloaded() && (form->isVisible() || !onScreen))
            return form;
    return nullptr;
}

// Types the text into the widget one key press per character, as a keyboard would;
// characters without a key of their own arrive as key events carrying their text.
void typeText(QWidget* target, const QString& text);

// Delivers the events already posted and what they post in turn, then keeps the event
// loop turning for ms more.
void settle(int ms = 0);

// Turns the event loop until the condition holds, within the bound; whether it came true.
// Unlike QTest::qWaitFor, which sleeps 10 ms between its looks, it never keeps the
// game's 10 ms timers waiting, so that what is timed meanwhile is the game's own pace.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace testing

// A test main that also runs child scenarios. The platform comes from the environment,
// which CTest sets (tests/CMakeLists.txt).
#define GARBIVOLTA_TEST_MAIN(TestClass)                                                                          \
    int main(int argc, char* argv[])                                                                          \
    {                                                                                                          \
        QApplication app(argc, argv);                                                                          \
        if (int status = testing::runScenarioIfChild(); status >= 0) {                                         \
            desktop::platform::windowSystem().programEnds(status);                                             \
            return status;                                                                                     \
        }                                                                                                      \
        TestClass test;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                             \
        return QTest::qExec(&test, argc, argv);                                                                \
    }
