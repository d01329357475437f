// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/silentsocket.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace testing {

SilentSocket::SilentSocket(const QString& path, bool listening) : path_(path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (size_t(name.size()) >= sizeof address.sun_path)
        return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          (!listening || ::listen(fd_, 64) == 0);
    if (!listening && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

SilentSocket::~SilentSocket()
{
    if (fd_ >= 0)
        ::close(fd_);
    QFile::remove(path_);
}

QByteArray SilentSocket::address() const
{
    return "unix:path=" + QFile::encodeName(path_);
}

} // namespace testing
