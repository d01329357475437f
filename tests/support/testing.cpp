// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/testing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace testing {

namespace {

constexpr const char* childVariable = "GARBIVOLTA_TEST_SCENARIO";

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
    return (static_cast<float>(face) + 0.5f) / 6.0f;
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

void startChild(QProcess& child, const char* scenario)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QString::fromLatin1(scenario));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    child.waitForStarted(10000);
}

ChildResult runChild(const char* scenario, int timeoutMs)
{
    QProcess child;
    startChild(child, scenario);
    ChildResult result;
    if (!child.waitForStarted(10000))
        return result;
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished();
        result.crashed = true;
    }
    result.output = child.readAll();
    result.crashed = result.crashed || child.exitStatus() == QProcess::CrashExit;
    result.exitCode = child.exitCode();
    return result;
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

} // namespace testing
