// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A child's process group on Linux: a group of its own, killed by the kernel with this program.
#include "support/child.h"

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace testing {

void Child::startInGroup(const QString& program)
{
    const pid_t parent = ::getpid();
    process_.setChildProcessModifier([parent] {
        // Only system calls here: this is the forked copy of a threaded program. Were this
        // program gone before the death signal was asked for, nobody would kill the child.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(98);
    });
    process_.start(program, {});
    if (process_.waitForStarted(10000))
        pid_ = process_.processId();
}

Child::~Child()
{
    killGroup();
}

void Child::killGroup()
{
    if (pid_ > 0)
        ::kill(-static_cast<pid_t>(pid_), SIGKILL);
    process_.waitForFinished(10000);
}

} // namespace testing
