// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace forms {

namespace {

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ChildQuestion::ChildQuestion(void (*ask)(int out)) : started_(nowMs())
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ends[0]);
        ask(ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    if (child_ < 0)
        ::close(ends[0]);
    else
        answers_ = ends[0];
}

ChildQuestion::~ChildQuestion()
{
    finish(0);
}

bool ChildQuestion::finish(long long boundMs, Bound from)
{
    if (answers_ < 0)
        return ended_;
    if (from == Bound::FromNow)
        started_ = nowMs();
    while (!ended_) {
        const long long left = started_ + boundMs - nowMs();
        if (left <= 0)
            break;
        pollfd readable{answers_, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[512];
        const ssize_t n = ::read(answers_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0)
            answer_.append(buffer, n);
        else
            ended_ = true;
    }
    ::close(answers_);
    answers_ = -1;
    if (!ended_)
        ::kill(child_, SIGKILL);
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    return ended_;
}

void writeAll(int fd, const QByteArray& text)
{
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace forms
