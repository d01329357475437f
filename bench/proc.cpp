// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "proc.h"

#include <QDir>
#include <QFile>

#include <ctime>

namespace bench {

Memory memoryOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    Memory memory;
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    const auto kib = [](const QByteArray& line) { return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLong(); };
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            memory.peakKiB = kib(line);
        else if (line.startsWith("RssAnon:"))
            memory.anonymousKiB = kib(line);
    }
    return memory;
}

double cpuMsOf(qint64 pid)
{
    clockid_t clock;
    timespec used{};
    if (clock_getcpuclockid(static_cast<pid_t>(pid), &clock) != 0 || clock_gettime(clock, &used) != 0)
        return 0;
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

std::map<qint64, ThreadCpu> threadCpuOf(qint64 pid)
{
    // The kernel keeps no clock of another process's thread that others may read, but the
    // scheduler's account of each thread is there, in milliseconds to the nanosecond.
    std::map<qint64, ThreadCpu> threads;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile sched(tasks + QLatin1Char('/') + id + QStringLiteral("/sched"));
        QFile comm(tasks + QLatin1Char('/') + id + QStringLiteral("/comm"));
        if (!sched.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly))
            continue;
        ThreadCpu& thread = threads[id.toLongLong()];
        thread.name = comm.readAll().trimmed();
        for (const QByteArray& line : sched.readAll().split('\n'))
            if (line.startsWith("se.sum_exec_runtime"))
                thread.ms = line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    }
    return threads;
}

} // namespace bench
