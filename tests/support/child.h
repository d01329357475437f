// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <utility>

namespace testing {

// A program that a suite or a benchmark starts and watches while it runs. It has a
// process group of its own, killed whole when the Child goes, so that whatever the
// program started goes with it; and it dies with this program, even one stopped by
// Ctrl+C. The clock starts just before the spawn.
class Child {
public:
    enum class Output {
        Merged, // stdout and stderr together, for the caller to read
        Discarded,
    };
    Child(const QString& program, const QProcessEnvironment& environment, Output output = Output::Merged);
    // A scenario of this program's own (registerScenario), run in a child copy of it.
    explicit Child(const char* scenario,
                   QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    QProcess& process() { return process_; }
    bool started() const { return pid_ > 0; }
    qint64 pid() const { return pid_; }
    bool running() const { return process_.state() == QProcess::Running; }
    double msSinceSpawn() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
    // Waits for a line of the program's output that contains `text`; the time from the
    // spawn to its arrival, or a negative value when none came within the bound.
    double msToOutput(const QByteArray& text, int timeoutMs);
    // The program's whole group killed, and the program's end waited for.
    void killGroup();

private:
    // The system's part (child_linux.cpp, child_windows.cpp): starts the program in a group
    // of its own, which dies with this program.
    void startInGroup(const QString& program);

    QElapsedTimer clock_;
    QProcess process_;
    qint64 pid_ = 0;
    void* group_ = nullptr; // on Windows, the job object that holds the child's processes
};

// Runs a scenario in a child copy of this test program and reports how it ended. A child
// that says what it waits for (waitingFor) is given up on when that has not come true
// within stepBoundMs; any child, when it has not ended within timeoutMs. A child given up
// on counts as crashed; its output then ends with what it was waiting for and, on an X
// server, where a screenshot of it was saved.
struct ChildResult {
    int exitCode = -1;
    bool crashed = false;
    QByteArray output; // stdout and stderr together
};
// Of the order of a step's own time on a loaded machine, with room to spare.
constexpr int defaultStepBoundMs = 20000;
ChildResult runChild(const char* scenario, int timeoutMs = 30000, int stepBoundMs = defaultStepBoundMs);

// In a child: says what it waits for next, which is also progress. The line is
// "waiting for: " and `what`.
void waitingFor(const char* what);

// Scenarios that run only in a child; each returns the child's exit status.
using Scenario = std::function<int()>;
void registerScenario(const char* name, Scenario scenario);
// In a child, runs its scenario and returns its status; elsewhere returns -1.
int runScenarioIfChild();
// Registers a scenario from a file-scope object: `const RegisterScenario x("name", fn);`
struct RegisterScenario {
    RegisterScenario(const char* name, Scenario scenario) { registerScenario(name, std::move(scenario)); }
};

} // namespace testing
