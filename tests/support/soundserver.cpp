// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/soundserver.h"

#include <QFile>
#include <QTest>

#include <csignal>

namespace testing {

SoundServer::SoundServer()
{
    qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toLocal8Bit());
    QFile::setPermissions(runtimeDir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    start();
}

SoundServer::~SoundServer()
{
    resume();
    daemon_.terminate();
    daemon_.waitForFinished(5000);
}

void SoundServer::start()
{
    daemon_.setStandardOutputFile(QProcess::nullDevice());
    daemon_.setStandardErrorFile(QProcess::nullDevice()); // it warns that it runs as root
    daemon_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                   QStringLiteral("--load=module-null-sink sink_name=nul"),
                   QStringLiteral("--load=module-native-protocol-unix")});
    for (int i = 0; i < 100 && !ready(); ++i)
        QTest::qWait(50);
}

void SoundServer::kill()
{
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

void SoundServer::stop()
{
    if (daemon_.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(daemon_.processId()), SIGSTOP);
}

void SoundServer::resume()
{
    if (daemon_.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(daemon_.processId()), SIGCONT);
}

bool SoundServer::ready()
{
    if (daemon_.state() != QProcess::Running)
        return false;
    QProcess info;
    info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return info.waitForFinished() && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
}

} // namespace testing
