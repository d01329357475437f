// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A child's process group on Windows: a job object of its own, which Windows ends, with
// every process in it, when its last handle closes: at the latest when this program goes.
#include "support/child.h"

#include <windows.h>

namespace testing {

void Child::startInGroup(const QString& program)
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job && !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        job = nullptr;
    }
    group_ = job;
    process_.start(program, {});
    if (!process_.waitForStarted(10000))
        return;
    pid_ = process_.processId();
    // Joined as soon as it runs: a scenario starts no process of its own this early.
    HANDLE handle = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(pid_));
    if (job && handle)
        AssignProcessToJobObject(job, handle);
    if (handle)
        CloseHandle(handle);
}

Child::~Child()
{
    killGroup();
    if (group_)
        CloseHandle(static_cast<HANDLE>(group_));
}

void Child::killGroup()
{
    if (group_)
        TerminateJobObject(static_cast<HANDLE>(group_), 1);
    else if (pid_ > 0)
        process_.kill();
    process_.waitForFinished(10000);
}

} // namespace testing
