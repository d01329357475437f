// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/xdotool.h"

#include <QProcess>

#include <cstdio>

namespace testing {

bool xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    const bool done = tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (!done) {
        tool.kill();
        tool.waitForFinished();
        std::printf("xdotool %s failed\n", qPrintable(arguments.join(QLatin1Char(' '))));
        std::fflush(stdout);
    }
    return done;
}

QString xdotoolOutput(const QStringList& arguments, int timeoutMs)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

bool key(const char* keys)
{
    return xdotool({QStringLiteral("key"), QString::fromLatin1(keys)});
}

bool typeKeys(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text});
}

bool pointerTo(QPoint global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

bool clickAt(QPoint global, int clicks, int button)
{
    return pointerTo(global) && xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks),
                                         QStringLiteral("--delay"), QStringLiteral("30"), QString::number(button)});
}

} // namespace testing
