// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <map>

namespace bench {

// A program the benchmarks start and watch from outside while it runs: in a process
// group of its own, so that it goes with whatever it started, and killed with it when
// the benchmark is done with it. The clock starts just before the spawn.
class Child {
public:
    Child(const QString& program, const QProcessEnvironment& environment, bool readOutput = false);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    qint64 pid() const { return pid_; }
    bool running() const { return process_.state() == QProcess::Running; }
    double msSinceSpawn() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
    // Waits for a line of the program's output that contains `text`; the time from the
    // spawn to its arrival, or a negative value when none came within the bound.
    double msToOutput(const QByteArray& text, int timeoutMs);

private:
    QElapsedTimer clock_;
    QProcess process_;
    qint64 pid_ = 0;
};

// What /proc says of a process: its peak and anonymous resident memory, in KiB.
struct Memory {
    long peakKiB = 0;
    long anonymousKiB = 0;
};
Memory memoryOf(qint64 pid);

// The CPU time a process has used so far: all its threads (the kernel's process clock,
// in nanoseconds), and each thread apart, by id, with its name, from the scheduler's account.
double cpuMsOf(qint64 pid);
struct ThreadCpu {
    QByteArray name;
    double ms = 0;
};
std::map<qint64, ThreadCpu> threadCpuOf(qint64 pid);

} // namespace bench
