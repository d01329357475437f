// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <map>

namespace bench {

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
