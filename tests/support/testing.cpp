// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/testing.h"

#include "game/board.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/prctl.h>
#include <unistd.h>

namespace testing {

namespace {

constexpr const char* childVariable = "GARBIVOLTA_TEST_SCENARIO";
constexpr QByteArrayView waitingLine = "waiting for: ";

QMap<QString, Scenario>& scenarios()
{
    static QMap<QString, Scenario> all;
    return all;
}

} // namespace

float ScriptedServices::Rnd()
{
    ++drawsTaken;
    if (!draws.empty()) {
        const float r = draws.front();
        draws.pop_front();
        return r;
    }
    return fallback_.Rnd();
}

void ScriptedServices::end(int status)
{
    if (!realEnd)
        throw ProgramEnded{status};
    std::printf("the program ended with status %d\n", status);
    std::fflush(nullptr);
    std::_Exit(status);
}

float drawForFace(int face)
{
    return (static_cast<float>(face) + 0.5f) / static_cast<float>(game::faceCount);
}

int runtimeErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RuntimeErrorRaised& error) {
        return error.number;
    }
    return 0;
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

void startChild(QProcess& child, const char* scenario)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QString::fromLatin1(scenario));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const pid_t parent = ::getpid();
    child.setChildProcessModifier([parent] {
        // Only system calls here: this is the forked copy of a threaded program.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(98);
    });
    child.start(QCoreApplication::applicationFilePath(), {});
    child.waitForStarted(10000);
}

ChildResult runChild(const char* scenario, int timeoutMs, int stepBoundMs)
{
    QProcess child;
    startChild(child, scenario);
    ChildResult result;
    if (!child.waitForStarted(10000)) {
        result.crashed = true;
        result.output = "the scenario " + QByteArray(scenario) + " did not start: " + child.errorString().toLocal8Bit();
        return result;
    }
    const qint64 group = child.processId();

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
        const QByteArray screenshot = saveScreenshot(scenario, group);
        ::kill(-static_cast<pid_t>(group), SIGKILL);
        child.kill();
        child.waitForFinished(10000);
        result.output += child.readAll();
        const QString log = failureFile(scenario, group, "log");
        QFile saved(log);
        const bool kept = saved.open(QIODevice::WriteOnly) && saved.write(result.output) == result.output.size();
        result.output += "\n" + stuck + "\n" + screenshot + "\n" +
                         (kept ? "output: " + QFile::encodeName(log) : "output not saved") + "\n";
        std::fprintf(stderr, "%s\n%s\n", stuck.constData(), screenshot.constData());
    } else {
        result.output += child.readAll();
    }
    // What the child left running in its group goes with it.
    ::kill(-static_cast<pid_t>(group), SIGKILL);
    result.crashed = !stuck.isEmpty() || child.exitStatus() == QProcess::CrashExit;
    result.exitCode = child.exitCode();
    return result;
}

void waitingFor(const char* what)
{
    std::printf("%s%s\n", waitingLine.data(), what);
    std::fflush(stdout);
}

void typeText(QWidget* target, const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        const bool plainKey = (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\r' || c == '\n';
        if (plainKey)
            QTest::keyClick(target, static_cast<char>(c));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (clock.elapsed() < ms);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

} // namespace testing
