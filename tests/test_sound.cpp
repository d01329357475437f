// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The beep is the desktop's event sound played through a real sound server: one roll
// plays it ten times and is heard, unless the desktop has event sounds switched off, and
// the sound file is read once however many rolls there are. With no server, or one that
// dies, stops or never answers, a roll rings the X bell ten times and never both, the sound comes back
// through a server that returns, and closing the game is never held up by the server.
#include "desktop/desktopsettings.h"
#include "desktop/eventsound.h"
#include "desktop/firstframe.h"
#include "desktop/messages.h"
#include "forms/startup.h"
#include "forms/systemservices.h"
#include "game/frmjoc.h"
#include "screens/frmportada.h"
#include "support/game.h"
#include "support/silentsocket.h"
#include "support/soundserver.h"
#include "support/testing.h"
#include "support/xdotool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <xcb/xcb.h>
// xkb.h names a member `explicit`, which C++ reserves (Qt includes it the same way).
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <sys/inotify.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <unistd.h>

namespace {

// Waits, with a bound, until the program has tried the sound server, which it does once
// the cover has gone (until then a beep is the X bell); whether it took the connection.
bool soundTried()
{
    QElapsedTimer waited;
    waited.start();
    while (!desktop::firstWindowClosed() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return static_cast<forms::SystemServices&>(forms::Runtime::services()).soundIsOpen();
}

// Child: the program's own start (message handler, real services with the event sound
// loaded), one roll by the button, then a quiet exit once its beeps have had time to sound.
int oneRoll()
{
    desktop::installMessageHandler();
    forms::Runtime runtime;
    frmJoc& joc = testing::startGame();
    // Beeps while the connection is still being made are rightly dropped, and a loaded
    // machine may take longer to make it than the roll takes to start.
    soundTried();
    QTimer::singleShot(50, &joc, [&joc] {
        QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
        QTimer::singleShot(700, [] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
    });
    QCoreApplication::exec();
    return 3;
}
const testing::RegisterScenario oneRollScenario("one-roll", oneRoll);

using testing::SoundServer;

// Child: the program's own start, "ready" and whether the sound server took the
// connection once it has been tried after the first frame, then a roll for each "roll"
// line on its input (from square 17, so that no quiz opens), each answered by "rolled"
// once its ten ticks are done.
int rollsOnRequest()
{
    desktop::installMessageHandler();
    forms::Runtime runtime;
    frmJoc& joc = testing::startGame();
    std::printf("ready %d\n", soundTried() ? 1 : 0);
    std::fflush(stdout);
    QTimer rollEnd;
    rollEnd.setInterval(5);
    QObject::connect(&rollEnd, &QTimer::timeout, [&] {
        if (joc.trmDau->Enabled())
            return;
        rollEnd.stop();
        std::printf("rolled\n");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        if (!std::fgets(line, sizeof line, stdin) || std::strcmp(line, "quit\n") == 0) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        // From square 17 every throw lands between two question squares, short of the last.
        joc.posicio = 17;
        QTest::mouseClick(joc.cmdLlençarDau, Qt::LeftButton);
        rollEnd.start();
    });
    QCoreApplication::exec();
    return 3;
}
const testing::RegisterScenario rollsOnRequestScenario("rolls-on-request", rollsOnRequest);

// Child: the program's own start, reporting whether the sound server has been reached
// once the cover's first frame is up and the cover stays, and once the cover's button has
// closed it.
int soundAtFirstFrame()
{
    desktop::installMessageHandler();
    forms::Runtime runtime;
    const auto soundIsOpen = [] {
        return static_cast<forms::SystemServices&>(forms::Runtime::services()).soundIsOpen();
    };
    desktop::afterFirstFrame([soundIsOpen] {
        // Long enough for a connection begun with the frame to have been made.
        QTimer::singleShot(300, [soundIsOpen] {
            std::printf("with the cover up %d\n", soundIsOpen() ? 1 : 0);
            desktop::afterFirstWindowClosed([soundIsOpen] {
                std::printf("after the cover %d\n", soundIsOpen() ? 1 : 0);
                std::fflush(nullptr);
                std::_Exit(0);
            });
            forms::instance<frmportada>().Command1->click();
        });
    });
    return forms::run<frmJoc>();
}
const testing::RegisterScenario soundAtFirstFrameScenario("sound-at-first-frame", soundAtFirstFrame);


// A desktop settings manager (XSETTINGS) on the test's X server, publishing the settings.
class SettingsManager {
public:
    explicit SettingsManager(const QByteArray& settings)
    {
        config_.open();
        config_.write(settings);
        config_.flush();
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("xsettingsd"), {QStringLiteral("-c"), config_.fileName()});
    }
    ~SettingsManager()
    {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    bool started() { return process_.waitForStarted(); }

private:
    QTemporaryFile config_;
    QProcess process_;
};

// The X bells rung on the test's X server, as XKB reports them to every client that asks.
class BellCounter {
public:
    BellCounter() : connection_(xcb_connect(nullptr, nullptr))
    {
        xcb_xkb_use_extension_reply_t* use =
            xcb_xkb_use_extension_reply(connection_, xcb_xkb_use_extension(connection_, 1, 0), nullptr);
        const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection_, &xcb_xkb_id);
        ok_ = use && use->supported && xkb && xkb->present;
        std::free(use);
        if (!ok_)
            return;
        firstEvent_ = xkb->first_event;
        xcb_xkb_select_events(connection_, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0,
                              XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, 0, nullptr);
        sync();
    }
    ~BellCounter() { xcb_disconnect(connection_); }
    bool ok() const { return ok_; }
    // The bells rung since the last call.
    int take()
    {
        sync();
        int bells = 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == firstEvent_ &&
                reinterpret_cast<xcb_xkb_bell_notify_event_t*>(event)->xkbType == XCB_XKB_BELL_NOTIFY)
                ++bells;
            std::free(event);
        }
        return bells;
    }

private:
    // A round trip: every event the server sent before it has arrived.
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    bool ok_ = false;
    std::uint8_t firstEvent_ = 0;
};

// The plays the sound server starts: one new sink input each.
class SinkInputs {
public:
    SinkInputs() { events_.start(QStringLiteral("pactl"), {QStringLiteral("subscribe")}); }
    ~SinkInputs()
    {
        events_.kill();
        events_.waitForFinished();
    }
    bool started() { return events_.waitForStarted(); }
    // The plays started since the last call.
    int take()
    {
        events_.waitForReadyRead(50);
        seen_ += events_.readAllStandardOutput();
        const int plays = static_cast<int>(seen_.count("Event 'new' on sink-input"));
        seen_.clear();
        return plays;
    }

private:
    QProcess events_;
    QByteArray seen_;
};

// A line the child prints, within a bound.
QByteArray lineFrom(QProcess& child, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!child.canReadLine() && clock.elapsed() < timeoutMs && child.state() == QProcess::Running)
        child.waitForReadyRead(100);
    return child.readLine().trimmed();
}

// The counts settle once the last play or bell of a roll has reached the test.
int settledCount(const std::function<int()>& take, int expected)
{
    int total = take();
    QElapsedTimer clock;
    clock.start();
    while (total < expected && clock.elapsed() < 5000) {
        QTest::qWait(20);
        total += take();
    }
    QTest::qWait(200);
    return total + take();
}

// The theme's sound file, in a data directory of the test's own, where only the
// program can open it.
class PrivateTheme {
public:
    explicit PrivateTheme(const QString& name = QStringLiteral("freedesktop"))
    {
        const QString stereo = dataDir_.path() + QStringLiteral("/sounds/%1/stereo").arg(name);
        QDir().mkpath(stereo);
        QFile::copy(QStringLiteral("/usr/share/sounds/freedesktop/index.theme"),
                    dataDir_.path() + QStringLiteral("/sounds/%1/index.theme").arg(name));
        bell_ = stereo + QStringLiteral("/bell.oga");
        QFile::copy(QStringLiteral("/usr/share/sounds/freedesktop/stereo/bell.oga"), bell_);
        previousDirs_ = qgetenv("XDG_DATA_DIRS");
        previousHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_DIRS", dataDir_.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (dataDir_.path() + QStringLiteral("/home")).toLocal8Bit());
        inotify_ = inotify_init1(IN_NONBLOCK);
        // Closes too: inotify merges an event into an identical one still unread, so only
        // opens and closes in turn are counted one by one.
        watch_ = inotify_add_watch(inotify_, QFile::encodeName(bell_).constData(), IN_OPEN | IN_CLOSE);
    }
    ~PrivateTheme()
    {
        close(inotify_);
        restore("XDG_DATA_DIRS", previousDirs_);
        restore("XDG_DATA_HOME", previousHome_);
    }
    bool watched() const { return QFileInfo::exists(bell_) && watch_ >= 0; }
    // The data directory the theme is in, which is also where the programs look for schemas.
    QString dataDirectory() const { return dataDir_.path(); }
    // How many times the file has been opened since the watch began.
    int opens()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(inotify_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                count += (reinterpret_cast<inotify_event*>(at)->mask & IN_OPEN) != 0;
        return count;
    }

private:
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir dataDir_;
    QString bell_;
    QByteArray previousDirs_, previousHome_;
    int inotify_ = -1;
    int watch_ = -1;
};

// The program itself, started with the test's environment.
class Program {
public:
    Program()
    {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral(GARBIVOLTA_PROGRAM), QStringList());
    }
    ~Program()
    {
        process_.kill();
        process_.waitForFinished();
    }
    QProcess& process() { return process_; }

private:
    QProcess process_;
};

void xdotool(const QStringList& arguments)
{
    QVERIFY(testing::xdotool(arguments));
}

// The X window of the program's window with that title, once it is mapped.
QString windowNamed(const QString& title, int timeoutMs = 10000)
{
    return testing::xdotoolOutput({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), title},
                                  timeoutMs)
        .section(QLatin1Char('\n'), 0, 0);
}

using testing::xdotoolOutput;

// Waits, with a bound, until the window has the keyboard focus.
bool focused(const QString& window)
{
    QElapsedTimer clock;
    clock.start();
    while (xdotoolOutput({QStringLiteral("getwindowfocus")}) != window && clock.elapsed() < 5000)
        QTest::qWait(20);
    return xdotoolOutput({QStringLiteral("getwindowfocus")}) == window;
}

// A roll that lands on a question square opens the quiz: it is closed as a player
// would, and the game goes on.
void closeQuizIfOpen()
{
    const auto quiz = [] {
        return xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QStringLiteral("Preguntes i respostes")});
    };
    const QString open = quiz();
    if (open.isEmpty())
        return;
    QVERIFY(focused(open));
    xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
    QTRY_VERIFY_WITH_TIMEOUT(quiz().isEmpty(), 5000);
}

// Takes the program past its cover with the cover's access key, and puts the pointer on
// the board's throw button: a click is a throw. `game` is the game window.
void throughTheCover(QString& game)
{
    const QString cover = windowNamed(QStringLiteral("Què saps d'Orvalleda?"));
    QVERIFY2(!cover.isEmpty(), "the cover was not mapped");
    QVERIFY2(focused(cover), "the cover did not get the keyboard focus");
    // The keys are the cover's once Qt has taken the activation that the window manager
    // gave, which cannot be seen from here: a press that comes before is pressed again,
    // as a player would. That the first one counts is the desktop suites' to check.
    for (int press = 0; press < 3 && game.isEmpty(); ++press) {
        xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        game = windowNamed(QStringLiteral("GARBIVOLTA: el joc d'Orvalleda"), 3000);
    }
    QVERIFY2(!game.isEmpty(), "the game window was not mapped");
    QVERIFY2(focused(game), "the game window did not get the keyboard focus");
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), game, QStringLiteral("40"),
             QStringLiteral("140")});
}

// What goes wrong with the sound server, before the program starts and after its first roll.
struct Trouble {
    std::optional<SoundServer>& server;
    std::optional<testing::SilentSocket>& silentSocket;
    QTemporaryDir socketDir;
};
using TroubleStep = void (*)(Trouble&);
void nothing(Trouble&) {}
void stopServer(Trouble& t) { t.server->stop(); }
void killServer(Trouble& t) { t.server->kill(); }
void serverThatNeverAnswers(Trouble& t)
{
    t.server.reset();
    const QString path = t.socketDir.filePath(QStringLiteral("native"));
    t.silentSocket.emplace(path, true);
    QVERIFY(t.silentSocket->ok());
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + path).toLocal8Bit());
}

} // namespace

Q_DECLARE_METATYPE(TroubleStep)

class TestSound : public QObject {
    Q_OBJECT
    QTemporaryDir noSchemas_;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); // the desktop's settings are X's
        for (const char* tool : {"pulseaudio", "pactl", "parec", "xsettingsd"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing (scripts/install-deps.sh installs it)").arg(QLatin1String(tool))));
        // A client must never start a server of its own behind the test's back.
        QVERIFY(clientConfig_.open());
        clientConfig_.write("autospawn = no\n");
        clientConfig_.flush();
        qputenv("PULSE_CLIENTCONFIG", clientConfig_.fileName().toLocal8Bit());
        // The settings here are the X settings manager's: no GSettings schema may answer
        // first. The data directories keep only the sound themes.
        QVERIFY(QFile::link(QStringLiteral("/usr/share/sounds"), noSchemas_.filePath(QStringLiteral("sounds"))));
        qputenv("XDG_DATA_DIRS", noSchemas_.path().toLocal8Bit());
        qunsetenv("GSETTINGS_SCHEMA_DIR");
    }

    // The desktop's settings as its settings manager publishes them, empty for none.
    // Each beep is one sound: the server's play, or the X bell when there is no server,
    // never both; and none at all when the desktop has event sounds switched off.
    void aRollIsHeardTenTimes_data()
    {
        QTest::addColumn<QByteArray>("desktopSettings");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("serverRuns");
        QTest::addColumn<int>("plays");
        QTest::addColumn<int>("bells");
        QTest::newRow("no settings manager") << QByteArray() << QString() << true << 10 << 0;
        QTest::newRow("event sounds on, freedesktop theme")
            << QByteArray("Net/EnableEventSounds 1\nNet/SoundThemeName \"freedesktop\"\n")
            << QStringLiteral("freedesktop") << true << 10 << 0;
        QTest::newRow("event sounds switched off")
            << QByteArray("Net/EnableEventSounds 0\n") << QString() << true << 0 << 0;
        // No server, no plays to count: the X bell is all there is.
        QTest::newRow("no sound server") << QByteArray() << QString() << false << 0 << 10;
    }
    void aRollIsHeardTenTimes()
    {
        QFETCH(QByteArray, desktopSettings);
        QFETCH(QString, theme);
        QFETCH(bool, serverRuns);
        QFETCH(int, plays);
        QFETCH(int, bells);
        BellCounter xBells;
        QVERIFY2(xBells.ok(), "the X server has no XKB");
        if (!serverRuns) {
            QTemporaryDir empty;
            qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
            const testing::ChildResult child = testing::runChild("one-roll");
            QCOMPARE(child.exitCode, 0);
            QCOMPARE(xBells.take(), bells);
            return;
        }
        std::optional<SettingsManager> manager;
        if (!desktopSettings.isEmpty()) {
            manager.emplace(desktopSettings);
            QVERIFY2(manager->started(), "xsettingsd did not start");
            // What the game will read, once the manager has taken its place.
            QTRY_VERIFY_WITH_TIMEOUT(desktop::desktopSoundSettings().eventSounds == (plays > 0) &&
                                         desktop::desktopSoundSettings().theme == theme,
                                     5000);
        }
        SoundServer server;
        QVERIFY2(server.ready(), "pulseaudio did not start");
        // Each play of the event sound is a new sink input on the server, and what the
        // sink plays shows on its monitor. The recorder hands its samples over in
        // fragments: wait until they flow before the roll, and for the roll's after it.
        QProcess events;
        events.start(QStringLiteral("pactl"), {QStringLiteral("subscribe")});
        QTemporaryFile recording;
        QVERIFY(recording.open());
        QProcess recorder;
        recorder.setStandardOutputFile(recording.fileName());
        recorder.start(QStringLiteral("parec"),
                       {QStringLiteral("-d"), QStringLiteral("nul.monitor"), QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                        QStringLiteral("--latency-msec=10")});
        QVERIFY(events.waitForStarted() && recorder.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording.fileName()).size() > 0, 10000);

        const testing::ChildResult child = testing::runChild("one-roll");
        QCOMPARE(child.output, QByteArray());
        QCOMPARE(child.exitCode, 0);
        const qint64 heard = QFileInfo(recording.fileName()).size();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording.fileName()).size() > heard + 48000, 10000); // a second more
        recorder.terminate();
        events.terminate();
        recorder.waitForFinished();
        events.waitForFinished();
        // On a busy machine a beep that meets the previous play still under way is dropped,
        // never kept for later nor rung on the bell: most of the ten still reach the server.
        const qsizetype played = events.readAllStandardOutput().count("Event 'new' on sink-input");
        QVERIFY2(played == plays || (played < plays && 2 * played > plays),
                 qPrintable(QStringLiteral("%1 plays for %2 beeps").arg(played).arg(plays)));
        QCOMPARE(xBells.take(), bells);

        QFile samples(recording.fileName());
        QVERIFY(samples.open(QIODevice::ReadOnly));
        const QByteArray pcm = samples.readAll();
        const auto* sample = reinterpret_cast<const qint16*>(pcm.constData());
        int loud = 0;
        for (qsizetype i = 0; i < pcm.size() / 2; ++i)
            loud += std::abs(sample[i]) > 1000;
        // The bell lasts 140 ms; ten of them, 10 ms apart, overlap into one longer sound.
        if (plays > 0)
            QVERIFY2(loud > 48000 / 10, qPrintable(QStringLiteral("%1 loud samples on the monitor").arg(loud)));
        else
            QCOMPARE(loud, 0);
    }

    // The beep goes to the sound server when there is one; otherwise it stays the X bell.
    void whereTheBeepGoes_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("a sound server") << true;
        QTest::newRow("no sound server") << false;
    }
    void whereTheBeepGoes()
    {
        QFETCH(bool, server);
        std::optional<SoundServer> running;
        QTemporaryDir empty;
        if (server) {
            running.emplace();
            QVERIFY2(running->ready(), "pulseaudio did not start");
        } else {
            qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
        }
        forms::SystemServices services;
        services.openSound();
        QCOMPARE(services.soundIsOpen(), server);
    }

    // Nothing opens the sound but a beep when the first window never closes: that beep is
    // the X bell and reaches for the server, which then takes the next ones.
    void theFirstBeepReachesForTheServerWhenNothingElseHas()
    {
        SoundServer server;
        QVERIFY2(server.ready(), "pulseaudio did not start");
        forms::SystemServices services;
        QVERIFY(!services.soundIsOpen());
        services.Beep();
        QVERIFY(services.soundIsOpen());
    }

    void withNoSoundServerARollIsSilentAndSaysNothing()
    {
        QTemporaryDir empty;
        qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
        const testing::ChildResult child = testing::runChild("one-roll");
        QCOMPARE(child.output, QByteArray());
        QCOMPARE(child.exitCode, 0);
        QVERIFY(!child.crashed);
    }

    // The cover makes no sound: the sound server waits until the cover has gone, and is
    // there for the first roll.
    void theSoundServerIsReachedOnceTheCoverHasGone()
    {
        SoundServer server;
        QVERIFY2(server.ready(), "pulseaudio did not start");
        const testing::ChildResult child = testing::runChild("sound-at-first-frame");
        QCOMPARE(child.output, QByteArray("with the cover up 0\nafter the cover 1\n"));
    }

    // Where no X settings manager speaks, the theme GNOME's settings name is the one the
    // program's beeps come from.
    void theProgramPlaysTheThemeGnomesSettingsName()
    {
        PrivateTheme theme(QStringLiteral("garbivolta-test"));
        QVERIFY2(theme.watched(), "the freedesktop sound theme is missing (scripts/install-deps.sh installs it)");
        const QString schemas = theme.dataDirectory() + QStringLiteral("/glib-2.0/schemas");
        QVERIFY(QDir().mkpath(schemas));
        QFile schema(schemas + QStringLiteral("/org.gnome.desktop.sound.gschema.xml"));
        QVERIFY(schema.open(QIODevice::WriteOnly));
        schema.write("<schemalist><schema id=\"org.gnome.desktop.sound\" path=\"/org/gnome/desktop/sound/\">"
                     "<key name=\"event-sounds\" type=\"b\"><default>true</default></key>"
                     "<key name=\"theme-name\" type=\"s\"><default>'garbivolta-test'</default></key>"
                     "</schema></schemalist>\n");
        schema.close();
        QCOMPARE(QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemas}), 0);
        SoundServer server;
        QVERIFY2(server.ready(), "pulseaudio did not start");

        qputenv("GSETTINGS_BACKEND", "memory"); // the schema's own values
        Program program;
        qunsetenv("GSETTINGS_BACKEND");
        // A pupil reads the cover for longer than the second GSettings' tool is given: the
        // tool's bound counts from when it is asked, not from the program's start.
        QTest::qWait(1500);
        QString game;
        throughTheCover(game);
        if (QTest::currentTestFailed())
            return;
        // The beeps of a roll that comes while the server is still being reached are the X
        // bell's: roll until one reaches it, which is when the sound file is read.
        int opens = 0;
        for (int roll = 0; roll < 5 && opens == 0; ++roll) {
            xdotool({QStringLiteral("click"), QStringLiteral("1")});
            QElapsedTimer clock;
            clock.start();
            while (opens == 0 && clock.elapsed() < 2000) {
                QTest::qWait(50);
                opens += theme.opens();
            }
            closeQuizIfOpen();
        }
        QVERIFY2(opens > 0, "the theme GSettings names was never read");
    }

    // Every play comes from the server's cache: the sound file is opened once a run.
    void theSoundFileIsReadOncePerRun()
    {
        PrivateTheme theme;
        QVERIFY2(theme.watched(), "the freedesktop sound theme is missing (scripts/install-deps.sh installs it)");
        SoundServer server;
        QVERIFY2(server.ready(), "pulseaudio did not start");
        SinkInputs plays;
        QVERIFY(plays.started());
        testing::Child started("rolls-on-request");
        QProcess& child = started.process();
        QCOMPARE(lineFrom(child), QByteArray("ready 1"));
        constexpr int rolls = 3;
        for (int roll = 0; roll < rolls; ++roll) {
            child.write("roll\n");
            QCOMPARE(lineFrom(child), QByteArray("rolled"));
        }
        // On a busy machine a beep that meets the previous play still under way is dropped,
        // never played twice: what counts here is that the plays came from the server's cache.
        const int played = settledCount([&] { return plays.take(); }, rolls * frmJoc::RollTicks);
        QVERIFY2(played > rolls && played <= rolls * frmJoc::RollTicks, QByteArray::number(played).constData());
        child.write("quit\n");
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(theme.opens(), 1);
    }

    // A server killed mid-roll: the next roll rings the X bell; once it is back, the
    // sound goes through it again; and a server that stops answering gets no burst of
    // stale plays when it resumes.
    void aLostServerFallsBackToTheBellAndComesBack()
    {
        BellCounter bells;
        QVERIFY2(bells.ok(), "the X server has no XKB");
        SoundServer server;
        QVERIFY2(server.ready(), "pulseaudio did not start");
        std::optional<SinkInputs> plays;
        plays.emplace();
        QVERIFY(plays->started());
        testing::Child started("rolls-on-request");
        QProcess& child = started.process();
        QCOMPARE(lineFrom(child), QByteArray("ready 1"));
        bells.take();

        child.write("roll\n");
        int heard = 0; // QTRY evaluates the condition more than once: it must only grow
        QTRY_VERIFY_WITH_TIMEOUT((heard += plays->take()) > 0, 5000);
        server.kill();
        QCOMPARE(lineFrom(child), QByteArray("rolled"));
        bells.take();
        child.write("roll\n");
        QCOMPARE(lineFrom(child), QByteArray("rolled"));
        QCOMPARE(settledCount([&] { return bells.take(); }, frmJoc::RollTicks), frmJoc::RollTicks);

        server.start();
        QVERIFY2(server.ready(), "pulseaudio did not start again");
        plays.emplace();
        QVERIFY(plays->started());
        // The next attempt comes a while after the last one: a roll after that reconnects,
        // and the one after it is wholly the server's.
        QTest::qWait(static_cast<int>(std::chrono::milliseconds(desktop::EventSound::reconnectInterval).count()) + 500);
        child.write("roll\n");
        QCOMPARE(lineFrom(child), QByteArray("rolled"));
        QTest::qWait(300);
        plays->take();
        bells.take();
        child.write("roll\n");
        QCOMPARE(lineFrom(child), QByteArray("rolled"));
        QCOMPARE(settledCount([&] { return plays->take(); }, frmJoc::RollTicks), frmJoc::RollTicks);
        QCOMPARE(bells.take(), 0);

        // Stopped: once the play under way has waited too long, the roll goes on with the
        // bell, and nothing is kept for the server's return.
        server.stop();
        child.write("roll\n");
        QCOMPARE(lineFrom(child), QByteArray("rolled"));
        const int stalled = 1 + static_cast<int>(desktop::EventSound::stallAfter.count()) / frmJoc::RollInterval;
        const int rung = settledCount([&] { return bells.take(); }, frmJoc::RollTicks - stalled);
        QVERIFY2(rung >= frmJoc::RollTicks - stalled, qPrintable(QStringLiteral("%1 bells").arg(rung)));
        server.resume();
        QTest::qWait(1000);
        const int late = plays->take();
        QVERIFY2(late <= 1, qPrintable(QStringLiteral("%1 plays after the server resumed").arg(late)));
        child.write("quit\n");
        QVERIFY(child.waitForFinished(5000));
    }

    // Whatever the server does, a roll rings and closing the game ends the program at once.
    void theServerNeverHoldsUpTheGame_data()
    {
        QTest::addColumn<TroubleStep>("beforeStart");
        QTest::addColumn<TroubleStep>("afterFirstRoll");
        // The one play under way when the server is lost is neither heard nor rung, and
        // the beeps while it may still be a busy server's are dropped.
        QTest::addColumn<int>("bellsAtLeast");
        const int all = frmJoc::RollTicks;
        const int dropped = static_cast<int>(desktop::EventSound::stallAfter.count()) / frmJoc::RollInterval;
        QTest::newRow("no sound server") << TroubleStep(killServer) << TroubleStep(nothing) << all;
        QTest::newRow("server stopped before the start") << TroubleStep(stopServer) << TroubleStep(nothing) << all;
        QTest::newRow("a socket that never answers")
            << TroubleStep(serverThatNeverAnswers) << TroubleStep(nothing) << all;
        QTest::newRow("server stopped after a roll")
            << TroubleStep(nothing) << TroubleStep(stopServer) << all - 1 - dropped;
        QTest::newRow("server killed after a roll") << TroubleStep(nothing) << TroubleStep(killServer) << all - 1;
    }
    void theServerNeverHoldsUpTheGame()
    {
        QFETCH(TroubleStep, beforeStart);
        QFETCH(TroubleStep, afterFirstRoll);
        QFETCH(int, bellsAtLeast);
        BellCounter bells;
        QVERIFY2(bells.ok(), "the X server has no XKB");
        std::optional<SoundServer> server;
        server.emplace();
        QVERIFY2(server->ready(), "pulseaudio did not start");
        SinkInputs plays;
        QVERIFY(plays.started());
        std::optional<testing::SilentSocket> silentSocket;
        Trouble trouble{server, silentSocket, {}};
        beforeStart(trouble);

        Program program;
        QString game;
        throughTheCover(game);
        if (QTest::currentTestFailed())
            return;
        const auto roll = [&] {
            bells.take();
            plays.take();
            xdotool({QStringLiteral("click"), QStringLiteral("1")});
        };
        roll();
        // Each beep goes to one or the other, the bell until the server has been reached, or
        // to neither when it meets the last play still under way (a slow first play from the
        // cache, on a busy machine): never to both.
        const int first =
            settledCount([&] { return bells.take() + plays.take(); }, frmJoc::RollTicks);
        QVERIFY2(first > 0 && first <= frmJoc::RollTicks, qPrintable(QStringLiteral("%1 sounds").arg(first)));
        closeQuizIfOpen();
        afterFirstRoll(trouble);
        roll();
        const int rung = settledCount([&] { return bells.take(); }, bellsAtLeast);
        QVERIFY2(rung >= bellsAtLeast && rung <= frmJoc::RollTicks, qPrintable(QStringLiteral("%1 bells").arg(rung)));
        closeQuizIfOpen();
        QVERIFY(focused(game));

        xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
        // A bound that turns a hang into a failure.
        QVERIFY2(program.process().waitForFinished(1000), "the program was still running 1 s after Alt+F4");
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        QCOMPARE(program.process().readAll(), QByteArray());
    }

    void cleanup() { qunsetenv("PULSE_SERVER"); }

private:
    QTemporaryFile clientConfig_;
};

GARBIVOLTA_TEST_MAIN(TestSound)
#include "test_sound.moc"
