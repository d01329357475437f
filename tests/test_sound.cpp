// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The beep is the desktop's event sound played through a real sound server: one roll
// plays it ten times and is heard, unless the desktop has event sounds switched off;
// with no server the game rings the X bell instead and prints nothing. Never both.
#include "forms/desktopsettings.h"
#include "game/frmjoc.h"
#include "support/game.h"
#include "support/soundserver.h"
#include "support/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <X11/XKBlib.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Child: the program's own start (message handler, real services with the event sound
// loaded), one roll by the button, then a quiet exit once its beeps have had time to sound.
int oneRoll()
{
    forms::installMessageHandler();
    forms::Runtime runtime;
    // Beeps while the connection is still being made are rightly dropped, and a loaded
    // machine may take longer to make it than the roll takes to start.
    static_cast<void>(dynamic_cast<forms::SystemServices&>(forms::Runtime::services()).soundIsOpen());
    frmJoc& joc = testing::startGame();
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

// The X bells rung on the test's X server, by any client: the server tells every client
// that asks for XKB's bell notices, whether or not it has a speaker to ring.
class XBells {
public:
    XBells() : display_(XOpenDisplay(nullptr))
    {
        int opcode = 0;
        int error = 0;
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        listening_ = display_ && XkbQueryExtension(display_, &opcode, &event_, &error, &major, &minor) &&
                     XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
        if (listening_)
            XSync(display_, False);
    }
    ~XBells()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XBells(const XBells&) = delete;
    XBells& operator=(const XBells&) = delete;

    bool listening() const { return listening_; }
    // The bells rung since the last call: everything the server did before it answers
    // this call's round trip.
    int rung()
    {
        XSync(display_, False);
        int bells = 0;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == event_ && reinterpret_cast<const XkbEvent&>(event).any.xkb_type == XkbBellNotify)
                ++bells;
        }
        return bells;
    }

private:
    Display* display_;
    int event_ = 0;
    bool listening_ = false;
};

} // namespace

class TestSound : public QObject {
    Q_OBJECT
    QTemporaryDir noSchemas_;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); // the desktop's settings are X's
        for (const char* tool : {"pulseaudio", "pactl", "parec", "xsettingsd"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing (scripts/install-deps.sh installs it)").arg(tool)));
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
        XBells xBells;
        QVERIFY2(xBells.listening(), "the X server does not tell of bells");
        if (!serverRuns) {
            QTemporaryDir empty;
            qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
            const testing::ChildResult child = testing::runChild("one-roll");
            QCOMPARE(child.exitCode, 0);
            QCOMPARE(xBells.rung(), bells);
            return;
        }
        std::optional<SettingsManager> manager;
        if (!desktopSettings.isEmpty()) {
            manager.emplace(desktopSettings);
            QVERIFY2(manager->started(), "xsettingsd did not start");
            // What the game will read, once the manager has taken its place.
            QTRY_VERIFY_WITH_TIMEOUT(forms::desktopSoundSettings().eventSounds == (plays > 0) &&
                                         forms::desktopSoundSettings().theme == theme,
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
        QCOMPARE(events.readAllStandardOutput().count("Event 'new' on sink-input"), plays);
        QCOMPARE(xBells.rung(), bells);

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

    void withNoSoundServerARollIsSilentAndSaysNothing()
    {
        QTemporaryDir empty;
        qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
        const testing::ChildResult child = testing::runChild("one-roll");
        QCOMPARE(child.output, QByteArray());
        QCOMPARE(child.exitCode, 0);
        QVERIFY(!child.crashed);
    }

private:
    QTemporaryFile clientConfig_;
};

GARBIVOLTA_TEST_MAIN(TestSound)
#include "test_sound.moc"
