// SPDX-License-Identifier: GPL-2.0-or-later
// The beep is the desktop's event sound played through a real sound server: one roll
// plays it ten times and is heard, unless the desktop has event sounds switched off;
// with no server the game rolls in silence and prints nothing.
#include "forms/desktopsettings.h"
#include "game/frmjoc.h"
#include "support/game.h"
#include "support/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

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

// A private PulseAudio with a null sink, reached through its own runtime directory.
class SoundServer {
public:
    SoundServer()
    {
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toLocal8Bit());
        QFile::setPermissions(runtimeDir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        daemon_.setStandardErrorFile(QProcess::nullDevice()); // it warns that it runs as root
        daemon_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                       QStringLiteral("--load=module-null-sink sink_name=nul"),
                       QStringLiteral("--load=module-native-protocol-unix")});
        for (int i = 0; i < 100 && !ready(); ++i)
            QTest::qWait(50);
    }
    ~SoundServer()
    {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    bool ready()
    {
        if (daemon_.state() != QProcess::Running)
            return false;
        QProcess info;
        info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        return info.waitForFinished() && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
    }

private:
    QTemporaryDir runtimeDir_;
    QProcess daemon_;
};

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

} // namespace

class TestSound : public QObject {
    Q_OBJECT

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
    }

    // The desktop's settings as its settings manager publishes them, empty for none.
    void aRollIsHeardTenTimes_data()
    {
        QTest::addColumn<QByteArray>("desktopSettings");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("plays");
        QTest::newRow("no settings manager") << QByteArray() << QString() << 10;
        QTest::newRow("event sounds on, freedesktop theme")
            << QByteArray("Net/EnableEventSounds 1\nNet/SoundThemeName \"freedesktop\"\n")
            << QStringLiteral("freedesktop") << 10;
        QTest::newRow("event sounds switched off") << QByteArray("Net/EnableEventSounds 0\n") << QString() << 0;
    }
    void aRollIsHeardTenTimes()
    {
        QFETCH(QByteArray, desktopSettings);
        QFETCH(QString, theme);
        QFETCH(int, plays);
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
