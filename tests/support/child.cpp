// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/child.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace testing {

namespace {

constexpr const char* childVariable = "GARBIVOLTA_TEST_SCENARIO";
constexpr QByteArrayView waitingLine = "waiting for: ";

QMap<QString, Scenario>& scenarios()
{
    static QMap<QString, Scenario> all;
    return all;
}

QProcessEnvironment withScenario(QProcessEnvironment environment, const char* scenario)
{
    environment.insert(QString::fromLatin1(childVariable), QString::fromLatin1(scenario));
    return environment;
}

} // namespace

Child::Child(const QString& program, const QProcessEnvironment& environment, Output output)
{
    process_.setProcessEnvironment(environment);
    if (output == Output::Merged) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
    } else {
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
    }
    clock_.start();
    startInGroup(program);
}

Child::Child(const char* scenario, QProcessEnvironment environment)
    : Child(QCoreApplication::applicationFilePath(), withScenario(std::move(environment), scenario))
{
}

double Child::msToOutput(const QByteArray& text, int timeoutMs)
{
    while (clock_.elapsed() < timeoutMs && process_.state() == QProcess::Running) {
        const int left = static_cast<int>(std::max<qint64>(1, timeoutMs - clock_.elapsed()));
        if (!process_.canReadLine() && !process_.waitForReadyRead(left))
            continue;
        while (process_.canReadLine())
            if (process_.readLine().contains(text))
                return msSinceSpawn();
    }
    return -1;
}

void registerScenario(const char* name, Scenario scenario)
{
    scenarios().insert(QString::fromLatin1(name), std::move(scenario));
}

int runScenarioIfChild()
{
    const QString name = qEnvironmentVariable(childVariable);
    if (name.isEmpty())
        return -1;
    auto found = scenarios().constFind(name);
    if (found == scenarios().constEnd()) {
        std::fprintf(stderr, "no scenario named %s\n", qPrintable(name));
        return 97;
    }
#ifdef Q_OS_WIN
    // Lines reach the parent as a Linux child writes them, without the C library's \r.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    return (*found)();
}

namespace {

// Where a failing suite leaves what it saw: beside ctest's log, or here when run by hand.
QString failureFile(const char* scenario, qint64 pid, const char* suffix)
{
    const QString dir = qEnvironmentVariable("GARBIVOLTA_TEST_LOG_DIR", QDir::currentPath());
    QDir().mkpath(dir);
    return QDir(dir).absoluteFilePath(QStringLiteral("%1-%2-%3.%4")
                                          .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                               QString::fromLatin1(scenario), QString::number(pid),
                                               QString::fromLatin1(suffix)));
}

// What the X server shows, the child's windows included, saved; the line that says where.
QByteArray saveScreenshot(const char* scenario, qint64 pid)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return "no screenshot: not on an X server";
    const QString path = failureFile(scenario, pid, "png");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(path))
        return "no screenshot: the screen could not be grabbed into " + QFile::encodeName(path);
    return "screenshot: " + QFile::encodeName(path);
}

// The last thing the child said it was waiting for in these lines, if it said any.
QByteArray lastAwaited(QByteArrayView lines)
{
    QByteArray awaited;
    for (const QByteArray& line : lines.toByteArray().split('\n'))
        if (line.startsWith(waitingLine))
            awaited = line.sliced(waitingLine.size());
    return awaited;
}

} // namespace

ChildResult runChild(const char* scenario, int timeoutMs, int stepBoundMs)
{
    Child started(scenario);
    QProcess& child = started.process();
    ChildResult result;
    if (!started.started()) {
        result.crashed = true;
        result.output = "the scenario " + QByteArray(scenario) + " did not start: " + child.errorString().toLocal8Bit();
        return result;
    }

    QElapsedTimer running;
    QElapsedTimer sinceProgress;
    running.start();
    sinceProgress.start();
    QByteArray awaited;
    qsizetype scanned = 0;
    QByteArray stuck;
    while (child.state() != QProcess::NotRunning && !child.waitForFinished(100)) {
        result.output += child.readAll();
        // Only whole lines: a line still being written is read on the next turn.
        const qsizetype lineEnd = result.output.lastIndexOf('\n') + 1;
        if (lineEnd > scanned) {
            if (const QByteArray said = lastAwaited(QByteArrayView(result.output).sliced(scanned, lineEnd - scanned));
                !said.isEmpty()) {
                awaited = said;
                sinceProgress.restart();
            }
            scanned = lineEnd;
        }
        if (!awaited.isEmpty() && sinceProgress.elapsed() > stepBoundMs)
            stuck = "stuck: " + awaited + " (not within " + QByteArray::number(stepBoundMs / 1000) + " s)";
        else if (running.elapsed() > timeoutMs)
            stuck = "stuck: the scenario " + QByteArray(scenario) + " did not end within " +
                    QByteArray::number(timeoutMs / 1000) + " s" +
                    (awaited.isEmpty() ? QByteArray() : ", waiting for: " + awaited);
        if (!stuck.isEmpty())
            break;
    }
    if (!stuck.isEmpty()) {
        // The screen first, while the child's windows are still on it.
        const QByteArray screenshot = saveScreenshot(scenario, started.pid());
        started.killGroup();
        result.output += child.readAll();
        const QString log = failureFile(scenario, started.pid(), "log");
        QFile saved(log);
        const bool kept = saved.open(QIODevice::WriteOnly) && saved.write(result.output) == result.output.size();
        result.output += "\n" + stuck + "\n" + screenshot + "\n" +
                         (kept ? "output: " + QFile::encodeName(log) : "output not saved") + "\n";
        std::fprintf(stderr, "%s\n%s\n", stuck.constData(), screenshot.constData());
    } else {
        result.output += child.readAll();
    }
    result.crashed = !stuck.isEmpty() || child.exitStatus() == QProcess::CrashExit;
    result.exitCode = child.exitCode();
    // What the child left running in its group goes with `started`.
    return result;
}

void waitingFor(const char* what)
{
    std::printf("%s%s\n", waitingLine.data(), what);
    std::fflush(stdout);
}

} // namespace testing
