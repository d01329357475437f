// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace testing {

// A unix socket that takes connections into its backlog and never says a word: a hung
// bus or sound server, or, not listening, a compositor that died and left its socket.
class SilentSocket {
public:
    SilentSocket(const QString& path, bool listening);
    ~SilentSocket();
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    bool ok() const { return ok_; }
    QByteArray address() const;

private:
    QString path_;
    int fd_ = -1;
    bool ok_ = false;
};

} // namespace testing
