// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A child scenario that hangs is given up on, by the step it was waiting for when it says
// its steps; a child watched while it runs is read line by line; and what a child started
// in its process group goes with it however it ended.
#include "support/testing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts a process in this child's process group that would outlive it, and says which.
// It alone holds the write end of the FIFO the test names (GRANDCHILD_FIFO), whose reader
// sees the end of it when the grandchild has gone, however the kernel then reaps it and
// hands its process id on: a process id read from /proc once it has gone said so now and
// then, under load, after it had said otherwise.
void leaveAGrandchild()
{
    char program[] = "sleep";
    char seconds[] = "300";
    char* arguments[] = {program, seconds, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (const char* fifo = std::getenv("GRANDCHILD_FIFO"))
        posix_spawn_file_actions_addopen(&actions, 3, fifo, O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        std::_Exit(3);
    std::printf("grandchild: %d\n", static_cast<int>(pid));
    std::fflush(stdout);
}

// The reading end of a FIFO that a grandchild holds open for as long as it lives.
class GrandchildLife {
public:
    GrandchildLife() : path_(dir_.filePath(QStringLiteral("grandchild")))
    {
        if (::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0)
            fd_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        qputenv("GRANDCHILD_FIFO", QFile::encodeName(path_));
    }
    ~GrandchildLife()
    {
        qunsetenv("GRANDCHILD_FIFO");
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // Whether the grandchild is gone within the bound: the FIFO's last writer has closed it.
    bool endsWithin(int ms) const
    {
        QElapsedTimer since;
        since.start();
        for (;;) {
            const int left = ms - int(since.elapsed());
            if (left <= 0)
                return false;
            pollfd readable{fd_, POLLIN, 0};
            if (::poll(&readable, 1, left) < 0 && errno != EINTR)
                return false;
            char byte;
            if ((readable.revents & POLLHUP) && ::read(fd_, &byte, 1) == 0)
                return true;
        }
    }

private:
    QTemporaryDir dir_;
    QString path_;
    int fd_ = -1;
};

// The main thread stopped, event loop and all, as in a deadlock.
[[noreturn]] void hang()
{
    for (;;)
        ::pause();
}

const testing::RegisterScenario hangOnAStep("hang-on-a-step", [] {
    leaveAGrandchild();
    testing::waitingFor("the first step");
    testing::waitingFor("something that never happens");
    hang();
    return 0;
});

const testing::RegisterScenario hangSaying("hang-saying-nothing", [] {
    leaveAGrandchild();
    hang();
    return 0;
});

const testing::RegisterScenario endLeaving("end-leaving-a-grandchild", [] {
    leaveAGrandchild();
    return 0;
});

const testing::RegisterScenario sayAndHang("say-and-hang", [] {
    std::printf("starting\nready\n");
    std::fflush(stdout);
    leaveAGrandchild();
    std::printf("still here\n");
    std::fflush(stdout);
    hang();
    return 0;
});

bool running(const QByteArray& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": a zombie waiting for its new parent has ended.
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// The path the output names after `label`, or an empty one.
QString pathAfter(const QByteArray& output, const char* label)
{
    const QRegularExpression line(QStringLiteral("^%1: (\\S+)$").arg(QLatin1String(label)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLocal8Bit(output)).captured(1);
}

} // namespace

class TestChildren : public QObject {
    Q_OBJECT

private slots:
    void aChildIsGivenUpOnAndLeavesNothing_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("stepBoundMs");
        QTest::addColumn<bool>("givenUp");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("a step that never comes true")
            << QByteArray("hang-on-a-step") << 120000 << 1000 << true
            << QByteArray("\nstuck: something that never happens (not within 1 s)\n");
        QTest::newRow("a child that never ends and says no step")
            << QByteArray("hang-saying-nothing") << 2000 << 1000 << true
            << QByteArray("\nstuck: the scenario hang-saying-nothing did not end within 2 s\n");
        QTest::newRow("a child that ends") << QByteArray("end-leaving-a-grandchild") << 120000 << 1000 << false
                                           << QByteArray();
    }
    void aChildIsGivenUpOnAndLeavesNothing()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(int, timeoutMs);
        QFETCH(int, stepBoundMs);
        QFETCH(bool, givenUp);
        QFETCH(QByteArray, said);
        const GrandchildLife life;
        QVERIFY(life.ok());
        const testing::ChildResult child = testing::runChild(scenario.constData(), timeoutMs, stepBoundMs);
        const QByteArray& out = child.output;
        QCOMPARE(child.crashed, givenUp);
        QVERIFY2(out.contains(said), out.constData());

        const QByteArray grandchild = pathAfter(out, "grandchild").toLatin1();
        QVERIFY2(!grandchild.isEmpty(), out.constData());
        QVERIFY2(life.endsWithin(5000), ("the grandchild outlived the child\n" + out).constData());

        if (!givenUp)
            return;
        const QString log = pathAfter(out, "output");
        QVERIFY2(QFile::exists(log), out.constData());
        QFile::remove(log);
        const QString screenshot = pathAfter(out, "screenshot");
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QVERIFY2(QFile(screenshot).size() > 0, out.constData());
            QFile::remove(screenshot);
        } else {
            QVERIFY2(out.contains("\nno screenshot: not on an X server\n"), out.constData());
        }
    }

    // A child watched while it runs, as the benchmarks watch the program: its lines are
    // seen as they come, a line it never says is not made up, and when the watcher is
    // done with it, what it started goes with it.
    void aWatchedChildIsReadAsItRunsAndGoesWithItsGroup()
    {
        const GrandchildLife life;
        QVERIFY(life.ok());
        {
            QByteArray grandchild;
            testing::Child child("say-and-hang");
            QVERIFY(child.started());
            QVERIFY(child.msToOutput("ready", 20000) >= 0);
            QProcess& process = child.process();
            QVERIFY(process.canReadLine() || process.waitForReadyRead(20000));
            grandchild = pathAfter(process.readLine(), "grandchild").toLatin1();
            QVERIFY(!grandchild.isEmpty());
            // The bound counts from the spawn.
            QVERIFY(child.msToOutput("never said", static_cast<int>(child.msSinceSpawn()) + 500) < 0);
            QVERIFY(child.running());
            QVERIFY(running(grandchild));
        }
        QVERIFY2(life.endsWithin(5000), "the grandchild outlived the child");
    }
};

GARBIVOLTA_TEST_MAIN(TestChildren)
#include "test_children.moc"
