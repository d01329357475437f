// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testing {

// A private PulseAudio with a null sink, reached through its own runtime directory,
// which becomes this process's XDG_RUNTIME_DIR (and so that of the programs it starts).
class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts it (again, after a kill), in the same runtime directory, and waits for it.
    void start();
    // Dies at once, as a crashed server does.
    void kill();
    // Stops answering (SIGSTOP), with its socket still open, and answers again.
    void stop();
    void resume();
    // Whether it answers a client now.
    bool ready();
    QString runtimeDirectory() const { return runtimeDir_.path(); }

private:
    QTemporaryDir runtimeDir_;
    QProcess daemon_;
};

} // namespace testing
