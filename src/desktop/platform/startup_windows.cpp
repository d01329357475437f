// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/platform/startup.h"

#include "desktop/startupchecks.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>

#include <windows.h>

namespace desktop::platform {

namespace {

// Qt's window-system plugins on Windows, by the names QT_QPA_PLATFORM takes.
constexpr const char* knownPlatforms[] = {"windows", "direct2d", "offscreen", "minimal", "vnc"};

// The program's own directory: the plugins are deployed beside it, in platforms/.
QString programDirectory()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return {};
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
}

bool isKnownPlatform(const QByteArray& name)
{
    for (const char* known : knownPlatforms)
        if (name == known)
            return true;
    const QString plugin = QStringLiteral("q%1.dll").arg(QString::fromLocal8Bit(name));
    return QFileInfo::exists(programDirectory() + QStringLiteral("/platforms/") + plugin);
}

} // namespace

// Every Windows session has its desktop, so nothing is reached before Qt; but a platform
// asked for by name that Qt has no plugin for ends in Qt's list of plugins and an abort.
void checkWindowSystem()
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    for (const QByteArray& entry : asked.split(';')) {
        const QByteArray name = entry.split(':').first().trimmed();
        if (!name.isEmpty() && !isKnownPlatform(name))
            refuseToStart("QT_QPA_PLATFORM=" + quoted(asked) + " names no window system Qt knows (windows)");
    }
}

// A program of the graphical subsystem started from a console gets no standard error of its
// own unless it was redirected: the line goes to the console it was started from.
void reachStandardError()
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if ((error == nullptr || error == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
        std::freopen("CONOUT$", "w", stderr);
}

} // namespace desktop::platform
