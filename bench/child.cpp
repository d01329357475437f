// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "child.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <sys/prctl.h>
#include <unistd.h>

namespace bench {

Child::Child(const QString& program, const QProcessEnvironment& environment, bool readOutput)
{
    process_.setProcessEnvironment(environment);
    // Its own group, and it dies with the benchmark, even one stopped by Ctrl+C.
    process_.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    if (readOutput) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
    } else {
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
    }
    clock_.start();
    process_.start(program, {});
    if (process_.waitForStarted(10000))
        pid_ = process_.processId();
}

Child::~Child()
{
    if (pid_ > 0)
        ::kill(static_cast<pid_t>(-pid_), SIGKILL);
    process_.waitForFinished(10000);
}

double Child::msToOutput(const QByteArray& text, int timeoutMs)
{
    while (clock_.elapsed() < timeoutMs && process_.state() == QProcess::Running) {
        const int left = static_cast<int>(std::max<qint64>(1, timeoutMs - clock_.elapsed()));
        if (!process_.canReadLine() && !process_.waitForReadyRead(left))
            continue;
        while (process_.canReadLine())
            if (process_.readLine().contains(text))
                return msSinceSpawn();
    }
    return -1;
}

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
