// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The program started as desktops and players start it: settings Qt does not check are
// refused in one line; a Wayland session without Qt's plugin, or with a dead compositor,
// goes to X or says why it cannot; a bus that never answers keeps no window from showing.
// Runs on a private X server with a window manager (run-under-xvfb.sh).
#include "support/silentsocket.h"
#include "support/soundserver.h"
#include "support/xdotool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

const QString coverTitle = QStringLiteral("^Què saps d'Orvalleda");
const QString gameTitle = QStringLiteral("^GARBIVOLTA: el joc d'Orvalleda");
constexpr int coverBoundMs = 5000;

bool showing(const QString& title)
{
    return !testing::xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    title})
                .isEmpty();
}

// Waits for the window to be mapped, up to the bound; the time it took, or -1.
qint64 waitShowing(const QString& title, const QElapsedTimer& since, const QProcess& program)
{
    while (since.elapsed() < coverBoundMs && program.state() != QProcess::NotRunning) {
        if (showing(title))
            return since.elapsed();
        QTest::qWait(50);
    }
    return -1;
}

// Presses the key once the window of that title has the keyboard (within the bound).
bool keyTo(const QString& title, const QString& key)
{
    QElapsedTimer since;
    since.start();
    const QRegularExpression wanted(title);
    while (since.elapsed() < coverBoundMs) {
        if (wanted.match(testing::xdotoolOutput({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}))
                .hasMatch())
            return testing::xdotool({QStringLiteral("key"), key});
        QTest::qWait(50);
    }
    return false;
}

// A private session bus; stop() freezes it as SIGSTOP does, with its socket still open.
class BusDaemon {
public:
    BusDaemon()
    {
        daemon_.setStandardErrorFile(QProcess::nullDevice()); // it warns that root's fd limit stays
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted(5000))
            while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
            }
        address_ = daemon_.readLine().trimmed();
    }
    ~BusDaemon()
    {
        if (daemon_.state() != QProcess::NotRunning)
            ::kill(pid_t(daemon_.processId()), SIGCONT);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    void stop() { ::kill(pid_t(daemon_.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(daemon_.processId()), SIGCONT); }
    const QByteArray& address() const { return address_; }

private:
    QProcess daemon_;
    QByteArray address_;
};

// Whether `unshare -m` works here: it needs root, and a root that is a mount point (not
// so inside a plain chroot, where it cannot make the mounts private).
bool mountNamespaceOfOurOwn()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")});
    return probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_; // the session's runtime directory: no bus, no sound server, no compositor
    QTemporaryDir platforms_; // Qt's platform plugins without Wayland's
    testing::SilentSocket hung_{runtime_.filePath(QStringLiteral("hung-bus")), true};
    testing::SilentSocket deadCompositor_{runtime_.filePath(QStringLiteral("wayland-dead")), false};
    BusDaemon working_;
    BusDaemon stopped_;
    BusDaemon late_; // stopped at each start, and let go half a second later

    QString systemPlatforms() const
    {
        return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    }
    bool waylandInstalled() const
    {
        return !QDir(systemPlatforms()).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
    }

    // The environment of a player's session on the test's X server, with `changes`
    // ("NAME=VALUE", or "-NAME" to take it away) made to it.
    QProcessEnvironment environment(const QStringList& changes) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                                 "AT_SPI_BUS_ADDRESS", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                                 "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(working_.address()));
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse/native"));
        for (const QString& change : changes) {
            if (change.startsWith(u'-'))
                environment.remove(change.mid(1));
            else
                environment.insert(change.section(u'=', 0, 0), change.section(u'=', 1));
        }
        return environment;
    }

    // Starts the program; where it should play on X, waits for the cover (within the
    // bound), dismisses it with its access key and closes the game window with Alt+F4.
    // Checks the exit status and everything the program printed.
    void start(const QProcessEnvironment& environment, bool withoutWayland, bool playsOnX, int status,
               const QByteArray& printed)
    {
        // Qt's own plugin directory, as a system without qt6-wayland has it
        const QStringList hidingWayland{QStringLiteral("mount --bind \"$0\" \"$1\""), platforms_.path(),
                                        systemPlatforms()};
        start(environment, withoutWayland ? hidingWayland : QStringList(), playsOnX, status, printed);
    }
    // The same, in a mount namespace of its own set up by `mount`, a shell command taking
    // its arguments as $0, $1...
    void start(const QProcessEnvironment& environment, const QStringList& mount, bool playsOnX, int status,
               const QByteArray& printed)
    {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        const QString path = QStringLiteral(GARBIVOLTA_PROGRAM);
        QElapsedTimer since;
        since.start();
        if (!mount.isEmpty())
            program.start(QStringLiteral("unshare"),
                          QStringList{QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                      mount.first() + QStringLiteral(" && exec \"$%1\"").arg(mount.size() - 1)} +
                              mount.mid(1) + QStringList{path});
        else
            program.start(path, QStringList());
        QVERIFY(program.waitForStarted(5000));
        if (playsOnX) {
            const qint64 shown = waitShowing(coverTitle, since, program);
            QVERIFY2(shown >= 0, "no cover within 5 s");
            qInfo("cover mapped after %lld ms", shown);
            QVERIFY(keyTo(coverTitle, QStringLiteral("alt+a")));
            since.restart();
            QVERIFY2(waitShowing(gameTitle, since, program) >= 0, "no game window after Alt+A");
            QVERIFY(keyTo(gameTitle, QStringLiteral("alt+F4")));
        }
        // waitForFinished says false of a program whose end the event loop has already taken.
        if (program.state() != QProcess::NotRunning && !program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end");
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromLocal8Bit(program.readAll()), QString::fromLocal8Bit(printed));
        QCOMPARE(program.exitCode(), status);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run under run-under-xvfb.sh");
        for (const char* tool : {"xdotool", "dbus-daemon", "unshare", "pulseaudio", "pactl"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing (scripts/install-deps.sh installs it)").arg(QLatin1String(tool))));
        QVERIFY(hung_.ok());
        QVERIFY(deadCompositor_.ok());
        QVERIFY(!working_.address().isEmpty());
        QVERIFY(!stopped_.address().isEmpty());
        QVERIFY(!late_.address().isEmpty());
        stopped_.stop();
        for (const char* plugin : {"libqxcb.so", "libqoffscreen.so"})
            QVERIFY(QFile::copy(systemPlatforms() + u'/' + QLatin1String(plugin),
                                platforms_.filePath(QLatin1String(plugin))));
    }

    void startUp_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("withoutWayland");
        QTest::addColumn<bool>("playsOnX");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("printed"); // %R: the runtime directory; %D: the X display

        const auto scale = [](const QByteArray& value) {
            return "garbivolta: QT_SCALE_FACTOR=\"" + value + "\" is not a scale factor from 0.5 to 5\n";
        };
        for (const char* value : {"-1", "0", "nan", "inf", "1e300", "two", "0.49", "5.01"})
            QTest::addRow("QT_SCALE_FACTOR=%s", value)
                << QStringList{QStringLiteral("QT_SCALE_FACTOR=") + QLatin1String(value)} << false << false << 1
                << scale(value);
        QTest::newRow("QT_SCALE_FACTOR holding an escape")
            << QStringList{QStringLiteral("QT_SCALE_FACTOR=2\x1b[2J\n")} << false << false << 1
            << scale("2\\e[2J\\n");
        // The ends of the range play.
        for (const char* value : {"0.5", "1.5", "5"})
            QTest::addRow("QT_SCALE_FACTOR=%s, in the range", value)
                << QStringList{QStringLiteral("QT_SCALE_FACTOR=") + QLatin1String(value)} << false << true << 0
                << QByteArray();
        QTest::newRow("QT_SCREEN_SCALE_FACTORS with one bad")
            << QStringList{QStringLiteral("QT_SCREEN_SCALE_FACTORS=HDMI-1=2;DP-1=-1")} << false << false << 1
            << QByteArray("garbivolta: QT_SCREEN_SCALE_FACTORS=\"HDMI-1=2;DP-1=-1\" holds \"-1\", which is not a "
                          "scale factor from 0.5 to 5\n");
        for (const char* value : {"10000", "0", "ninety-six", "47", "481"})
            QTest::addRow("QT_FONT_DPI=%s", value)
                << QStringList{QStringLiteral("QT_FONT_DPI=") + QLatin1String(value)} << false << false << 1
                << "garbivolta: QT_FONT_DPI=\"" + QByteArray(value) +
                       "\" is not a font resolution from 48 to 480 dots per inch\n";
        for (const char* value : {"48", "480"})
            QTest::addRow("QT_FONT_DPI=%s, in the range", value)
                << QStringList{QStringLiteral("QT_FONT_DPI=") + QLatin1String(value)} << false << true << 0
                << QByteArray();
        QTest::newRow("QT_QPA_PLATFORM unknown")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=garbage")} << false << false << 1
            << QByteArray("garbivolta: QT_QPA_PLATFORM=\"garbage\" names no window system Qt knows (xcb for X, "
                          "wayland for Wayland)\n");
        QTest::newRow("DISPLAY holding a newline and an escape")
            << QStringList{QStringLiteral("DISPLAY=nowhere\n\x1b[31m")} << false << false << 1
            << QByteArray("garbivolta: cannot open the display \"nowhere\\n\\e[31m\": the game needs a graphical "
                          "desktop\n");

        const QByteArray noPlugin = "Qt's Wayland plugin is not installed (the Debian package qt6-wayland)";
        QTest::newRow("no Wayland plugin, WAYLAND_DISPLAY only")
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-dead"), QStringLiteral("-DISPLAY")} << true
            << false << 1
            << "garbivolta: this is a Wayland session, but " + noPlugin +
                   " and there is no X display to run on instead (DISPLAY is not set)\n";
        QTest::newRow("no Wayland plugin, both displays")
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-dead")} << true << true << 0 << QByteArray();
        QTest::newRow("no Wayland plugin, QT_QPA_PLATFORM=wayland")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")} << true << false << 1
            << "garbivolta: QT_QPA_PLATFORM asks for Wayland, but " + noPlugin + "\n";
        const QByteArray dead = "the Wayland display \"wayland-dead\" (%R/wayland-dead: Connection refused)";
        QTest::newRow("dead Wayland socket, with DISPLAY")
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-dead")} << false << true << 0
            << QByteArray("garbivolta: the Wayland display \"wayland-dead\" does not answer (%R/wayland-dead: "
                          "Connection refused): the game runs on the X display \"%D\" instead\n");
        QTest::newRow("dead Wayland socket, without DISPLAY")
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-dead"), QStringLiteral("-DISPLAY")} << false
            << false << 1 << "garbivolta: cannot open " + dead + ": the game needs a graphical desktop\n";
        QTest::newRow("dead Wayland socket, QT_QPA_PLATFORM=wayland")
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-dead"), QStringLiteral("QT_QPA_PLATFORM=wayland")}
            << false << false << 1 << "garbivolta: cannot open " + dead + ": the game needs a graphical desktop\n";
    }
    void startUp()
    {
        QFETCH(QStringList, changes);
        QFETCH(bool, withoutWayland);
        QFETCH(bool, playsOnX);
        QFETCH(int, status);
        QFETCH(QByteArray, printed);
        if (withoutWayland && !mountNamespaceOfOurOwn())
            QSKIP("hiding Qt's Wayland plugin takes a mount namespace of one's own: run as root, outside a chroot");
        if (!withoutWayland && printed.contains("Wayland display") && !waylandInstalled())
            QSKIP("Qt's Wayland plugin is not installed (the Debian package qt6-wayland)");
        printed.replace("%R", QFile::encodeName(runtime_.path())).replace("%D", qgetenv("DISPLAY"));
        start(environment(changes), withoutWayland, playsOnX, status, printed);
    }

    void busesThatNeverAnswerKeepNoWindowFromShowing_data()
    {
        QTest::addColumn<QByteArray>("session");
        QTest::addColumn<QByteArray>("accessibility"); // AT_SPI_BUS_ADDRESS; empty: unset
        QTest::addColumn<QByteArray>("printed");
        const auto silent = [](const char* which, const QByteArray& address) {
            return "garbivolta: the " + QByteArray(which) + " bus does not answer (" + address +
                   "): the game goes on without it, and no screen reader can follow it\n";
        };
        QTest::newRow("buses that answer") << working_.address() << QByteArray() << QByteArray();
        // Late, but inside the second and a half: the screen reader loses nothing.
        QTest::newRow("session bus answering after half a second") << late_.address() << QByteArray() << QByteArray();
        QTest::newRow("session bus hung") << hung_.address() << QByteArray() << silent("session", hung_.address());
        QTest::newRow("accessibility bus hung")
            << working_.address() << hung_.address() << silent("accessibility", hung_.address());
        QTest::newRow("session bus stopped") << stopped_.address() << QByteArray()
                                             << silent("session", stopped_.address());
    }
    void busesThatNeverAnswerKeepNoWindowFromShowing()
    {
        QFETCH(QByteArray, session);
        QFETCH(QByteArray, accessibility);
        QFETCH(QByteArray, printed);
        QStringList changes{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + QString::fromLocal8Bit(session)};
        if (!accessibility.isEmpty())
            changes << QStringLiteral("AT_SPI_BUS_ADDRESS=") + QString::fromLocal8Bit(accessibility);
        if (session == late_.address()) {
            late_.stop();
            QTimer::singleShot(500, [this] { late_.resume(); });
        }
        start(environment(changes), false, true, 0, printed);
    }

    // A home the sound server's client cannot write its cookie to makes it complain; the
    // complaint is not the player's and must not reach the terminal without the program's name.
    void aReadOnlyHomeMakesNoLibraryPrint()
    {
        if (!mountNamespaceOfOurOwn())
            QSKIP("a read-only home takes a mount namespace of one's own: run as root, outside a chroot");
        testing::SoundServer sound;
        QVERIFY2(sound.ready(), "pulseaudio did not start");
        QTemporaryDir home;
        QProcessEnvironment environment = this->environment({QStringLiteral("-PULSE_SERVER")});
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), sound.runtimeDirectory());
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        start(environment,
              {QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,ro,bind \"$0\" \"$0\""), home.path()},
              true, 0, QByteArray());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
