// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace forms {

// A question asked of the desktop in a child process of its own, so that an answer that
// never comes cannot hold the program up, and whatever the asking leaves behind (threads,
// connections) goes with the child. The child runs `ask` with the write end of a pipe and
// ends; the program reads what it wrote, up to a bound, and kills it when the bound passes.
class ChildQuestion {
public:
    explicit ChildQuestion(void (*ask)(int out));
    ~ChildQuestion();
    ChildQuestion(const ChildQuestion&) = delete;
    ChildQuestion& operator=(const ChildQuestion&) = delete;

    // Reads until the child ends or `boundMs` have passed since construction (or, for a
    // question asked ahead of need, since the call); whether it ended by then (false also
    // when it could not be started). Only the first call waits.
    enum class Bound { FromStart, FromNow };
    bool finish(long long boundMs, Bound from = Bound::FromStart);
    // What the child wrote, all of it or as far as it got.
    const QByteArray& answer() const { return answer_; }

private:
    pid_t child_ = -1;
    int answers_ = -1;
    long long started_ = 0;
    bool ended_ = false;
    QByteArray answer_;
};

// Writes all of `text` to the file descriptor, or as much as it takes.
void writeAll(int fd, const QByteArray& text);

} // namespace forms
