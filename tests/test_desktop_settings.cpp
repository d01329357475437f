// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's event-sound switch and sound theme come from the X settings manager when
// it publishes them, else from GSettings where GNOME's schema is installed, else they are
// the defaults (also where the installed schema lacks the keys). Offscreen, and once more
// on a private X server, where a settings manager can speak first, and as a native
// Wayland client, which reads GSettings with a settings manager on the X server beside it.
#include "desktop/desktopsettings.h"
#include "support/testing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>

#include <cstdio>

namespace {

// Child: the settings as the program reads them at its start (each process reads the
// installed schemas once).
int readSettings()
{
    // A settings manager just started takes a moment to own its selection: wait (with a
    // bound) for the theme it publishes, and report whatever is read at the end.
    const QString awaited = qEnvironmentVariable("AWAITED_THEME");
    QElapsedTimer since;
    since.start();
    while (!awaited.isEmpty() && desktop::desktopSoundSettings().theme != awaited && since.elapsed() < 5000)
        QTest::qWait(50);
    const desktop::DesktopSoundSettings settings = desktop::desktopSoundSettings();
    std::printf("sounds %s, theme \"%s\"\n", settings.eventSounds ? "on" : "off", qPrintable(settings.theme));
    return 0;
}
const testing::RegisterScenario readSettingsScenario("read-settings", readSettings);

QByteArray schema(const QByteArray& themeType, const QByteArray& themeDefault)
{
    return "<schemalist><schema id=\"org.gnome.desktop.sound\" path=\"/org/gnome/desktop/sound/\">"
           "<key name=\"event-sounds\" type=\"b\"><default>true</default></key>"
           "<key name=\"theme-name\" type=\"" +
           themeType + "\"><default>" + themeDefault + "</default></key></schema></schemalist>\n";
}

// An XSETTINGS property as a settings manager writes it, in either byte order: a header,
// then each setting typed and named, every field padded to four bytes.
class XSettingsProperty {
public:
    explicit XSettingsProperty(bool bigEndian) : bigEndian_(bigEndian)
    {
        bytes_.append(char(bigEndian ? 1 : 0)).append(3, '\0');
        card32(7); // the manager's serial
        card32(0); // the count, set as settings are added
    }
    XSettingsProperty& integer(const QByteArray& name, quint32 value)
    {
        head(0, name);
        card32(value);
        return *this;
    }
    XSettingsProperty& string(const QByteArray& name, const QByteArray& value)
    {
        head(1, name);
        card32(quint32(value.size()));
        padded(value);
        return *this;
    }
    XSettingsProperty& colour(const QByteArray& name)
    {
        head(2, name);
        bytes_.append(8, '\x7f');
        return *this;
    }
    XSettingsProperty& ofType(quint8 type, const QByteArray& name)
    {
        head(type, name);
        card32(0);
        return *this;
    }
    // Settings the count announces but the property does not hold.
    XSettingsProperty& announcing(quint32 more)
    {
        count_ += more;
        setCount();
        return *this;
    }
    QByteArray bytes() const { return bytes_; }
    QByteArray cutAt(qsizetype size) const { return bytes_.left(size); }

private:
    void head(quint8 type, const QByteArray& name)
    {
        bytes_.append(char(type)).append('\0');
        card16(quint16(name.size()));
        padded(name);
        card32(1); // the serial it last changed at
        ++count_;
        setCount();
    }
    void padded(const QByteArray& field) { bytes_.append(field).append((4 - field.size() % 4) % 4, '\0'); }
    void card16(quint16 v)
    {
        uchar b[2];
        bigEndian_ ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        bytes_.append(reinterpret_cast<const char*>(b), 2);
    }
    void card32(quint32 v)
    {
        uchar b[4];
        bigEndian_ ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        bytes_.append(reinterpret_cast<const char*>(b), 4);
    }
    void setCount()
    {
        uchar* at = reinterpret_cast<uchar*>(bytes_.data()) + 8;
        bigEndian_ ? qToBigEndian(count_, at) : qToLittleEndian(count_, at);
    }

    bool bigEndian_;
    quint32 count_ = 0;
    QByteArray bytes_;
};

const QByteArray switchName = "Net/EnableEventSounds";
const QByteArray themeName = "Net/SoundThemeName";

} // namespace

class TestDesktopSettings : public QObject {
    Q_OBJECT

private slots:
    void theXSettingsPropertyIsRead_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("eventSounds");
        QTest::addColumn<QString>("theme");
        for (const bool big : {false, true}) {
            const char* order = big ? "big-endian" : "little-endian";
            QTest::addRow("%s: both settings", order)
                << XSettingsProperty(big).integer(switchName, 0).string(themeName, "oxygen").bytes() << true
                << false << QStringLiteral("oxygen");
            QTest::addRow("%s: a colour and other names passed over", order)
                << XSettingsProperty(big)
                       .colour("Gtk/ColorPalette")
                       .string("Net/ThemeName", "Adwaita")
                       .integer("Net/DoubleClickTime", 400)
                       .string(themeName, "ocean")
                       .bytes()
                << true << true << QStringLiteral("ocean");
        }
        const XSettingsProperty both = XSettingsProperty(false).integer(switchName, 0).string(themeName, "oxygen");
        // After the header's 12 bytes, the switch takes 36; the theme's name runs from 4 bytes on.
        QTest::newRow("cut inside the theme: the switch before it is kept")
            << both.cutAt(12 + 36 + 8) << true << false << QString();
        QTest::newRow("cut inside the switch: nothing") << both.cutAt(12 + 10) << false << true << QString();
        QTest::newRow("cut inside the header") << both.cutAt(11) << false << true << QString();
        QTest::newRow("more settings announced than held")
            << XSettingsProperty(false).integer(switchName, 0).announcing(3).bytes() << true << false << QString();
        QTest::newRow("an unknown type ends the reading")
            << XSettingsProperty(false).ofType(9, "Future/Thing").integer(switchName, 0).bytes() << false << true
            << QString();
        QTest::newRow("a name longer than the property")
            << XSettingsProperty(false).string(QByteArray(40, 'x'), "").cutAt(12 + 20) << false << true << QString();
    }
    void theXSettingsPropertyIsRead()
    {
        QFETCH(QByteArray, property);
        QFETCH(bool, found);
        QFETCH(bool, eventSounds);
        QFETCH(QString, theme);
        desktop::DesktopSoundSettings settings;
        QCOMPARE(desktop::readXSettings(property, settings), found);
        QCOMPARE(settings.eventSounds, eventSounds);
        QCOMPARE(settings.theme, theme);
    }

    void whereTheSoundSettingsComeFrom_data()
    {
        QTest::addColumn<QByteArray>("schema");   // empty: none installed
        QTest::addColumn<QByteArray>("backend");  // GSETTINGS_BACKEND
        QTest::addColumn<QByteArray>("stored");   // the keyfile's group, for the keyfile backend
        QTest::addColumn<QByteArray>("manager"); // what an X settings manager publishes; empty: none
        QTest::addColumn<QByteArray>("expected");
        const QByteArray sound = schema("s", "'freedesktop'");
        const QByteArray stored = "[org/gnome/desktop/sound]\nevent-sounds=false\ntheme-name='oxygen'\n";
        const QByteArray none;
        QTest::newRow("the user's values") << sound << QByteArray("keyfile") << stored << none
                                           << QByteArray("sounds off, theme \"oxygen\"");
        QTest::newRow("the schema's defaults") << sound << QByteArray("memory") << none << none
                                               << QByteArray("sounds on, theme \"freedesktop\"");
        // GSettings' tool prints it in double quotes, its own escaped: "so \"d'Orvalleda\" és".
        QTest::newRow("a theme named with quotes, an apostrophe and an accent")
            << sound << QByteArray("keyfile")
            << QByteArray("[org/gnome/desktop/sound]\nevent-sounds=true\ntheme-name='so \"d\\'Orvalleda\" \\u00e9s'\n")
            << none << QByteArray("sounds on, theme \"so \"d'Orvalleda\" \xc3\xa9s\"");
        QTest::newRow("no schema") << none << QByteArray("keyfile") << stored << none
                                   << QByteArray("sounds on, theme \"\"");
        QTest::newRow("a theme name of another type") << schema("i", "3") << QByteArray("keyfile")
                                                      << QByteArray("[org/gnome/desktop/sound]\nevent-sounds=false\n")
                                                      << none << QByteArray("sounds on, theme \"\"");
        QTest::newRow("a settings manager over the schema")
            << sound << QByteArray("keyfile") << stored
            << QByteArray("Net/EnableEventSounds 1\nNet/SoundThemeName \"x-manager\"\n")
            << QByteArray("sounds on, theme \"x-manager\"");
    }
    void whereTheSoundSettingsComeFrom()
    {
        QFETCH(QByteArray, schema);
        QFETCH(QByteArray, backend);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, manager);
        QFETCH(QByteArray, expected);
        QProcess xsettingsd;
        QTemporaryFile published;
        const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (!manager.isEmpty()) {
            if (QGuiApplication::platformName() != QLatin1String("xcb") && !(wayland && qEnvironmentVariableIsSet("DISPLAY")))
                QSKIP("a settings manager needs an X server: the suite's _x11 and _wayland runs have one");
            QVERIFY(published.open());
            published.write(manager);
            published.flush();
            xsettingsd.setStandardErrorFile(QProcess::nullDevice());
            xsettingsd.start(QStringLiteral("xsettingsd"), {QStringLiteral("-c"), published.fileName()});
            QVERIFY2(xsettingsd.waitForStarted(), "xsettingsd is missing (scripts/install-deps.sh installs it)");
            // A native Wayland window has no X settings to read, whatever runs on the X
            // server beside it (GNOME's own manager there mirrors GSettings): GSettings answers.
            if (wayland)
                expected = "sounds off, theme \"oxygen\"";
            else
                qputenv("AWAITED_THEME", "x-manager");
        } else {
            qunsetenv("AWAITED_THEME");
        }
        const QString compiler = QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas"));
        QVERIFY2(!compiler.isEmpty(), "glib-compile-schemas is missing (scripts/install-deps.sh installs it)");
        QTemporaryDir home;
        // The system's own schemas stay out of sight: only this case's are installed.
        const QString schemas = home.filePath(QStringLiteral("share/glib-2.0/schemas"));
        QVERIFY(QDir().mkpath(schemas));
        if (!schema.isEmpty()) {
            QFile file(schemas + QStringLiteral("/org.gnome.desktop.sound.gschema.xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(schema);
            file.close();
            QCOMPARE(QProcess::execute(compiler, {schemas}), 0);
        }
        const QString keyfile = home.filePath(QStringLiteral("config/glib-2.0/settings"));
        QVERIFY(QDir().mkpath(keyfile));
        QFile values(keyfile + QStringLiteral("/keyfile"));
        QVERIFY(values.open(QIODevice::WriteOnly));
        values.write(stored);
        values.close();
        qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("share")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("GSETTINGS_BACKEND", backend);
        qunsetenv("GSETTINGS_SCHEMA_DIR");
        const testing::ChildResult child = testing::runChild("read-settings");
        QCOMPARE(child.exitCode, 0);
        QVERIFY(!child.crashed);
        QCOMPARE(child.output.trimmed().split('\n').last(), expected); // after Qt's own notices
        xsettingsd.terminate();
        xsettingsd.waitForFinished(5000);
    }

    // GSettings' tool is given a second from when it is asked: one that answers late but
    // inside it is heard, one that answers after it or never is given up on, and ended, and
    // the defaults stand.
    void gsettingsToolIsGivenASecond_data()
    {
        QTest::addColumn<QByteArray>("delay"); // before the tool answers, in seconds
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("answers in a fifth of a second") << QByteArray("0.2") << QByteArray("sounds off, theme \"oxygen\"");
        QTest::newRow("answers late but inside the second") << QByteArray("0.6") << QByteArray("sounds off, theme \"oxygen\"");
        QTest::newRow("answers just past the second") << QByteArray("1.5") << QByteArray("sounds on, theme \"\"");
        QTest::newRow("never answers") << QByteArray("60") << QByteArray("sounds on, theme \"\"");
    }
    void gsettingsToolIsGivenASecond()
    {
        QFETCH(QByteArray, delay);
        QFETCH(QByteArray, expected);
        const QString real = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
        QVERIFY2(!real.isEmpty(), "gsettings is missing (scripts/install-deps.sh installs it)");
        QTemporaryDir home;
        const QString schemas = home.filePath(QStringLiteral("share/glib-2.0/schemas"));
        QVERIFY(QDir().mkpath(schemas));
        QFile file(schemas + QStringLiteral("/org.gnome.desktop.sound.gschema.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(schema("s", "'freedesktop'"));
        file.close();
        QCOMPARE(QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemas}), 0);
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config/glib-2.0/settings"))));
        QFile values(home.filePath(QStringLiteral("config/glib-2.0/settings/keyfile")));
        QVERIFY(values.open(QIODevice::WriteOnly));
        values.write("[org/gnome/desktop/sound]\nevent-sounds=false\ntheme-name='oxygen'\n");
        values.close();
        // The tool found first on the path says who it is, waits, then is the real one.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("bin"))));
        const QString pidFile = home.filePath(QStringLiteral("tool.pid"));
        QFile tool(home.filePath(QStringLiteral("bin/gsettings")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\necho $$ >'" + pidFile.toLocal8Bit() + "'\nsleep " + delay + "\nexec '" +
                   real.toLocal8Bit() + "' \"$@\"\n");
        tool.close();
        QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", home.filePath(QStringLiteral("bin")).toLocal8Bit() + ':' + path);
        qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("share")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qunsetenv("GSETTINGS_SCHEMA_DIR");
        qunsetenv("AWAITED_THEME");
        const testing::ChildResult child = testing::runChild("read-settings");
        qputenv("PATH", path);
        QCOMPARE(child.exitCode, 0);
        QVERIFY(!child.crashed);
        QCOMPARE(child.output.trimmed().split('\n').last(), expected);
        // The tool the program gave up on went with it, not left waiting or unreaped.
        QFile pid(pidFile);
        QVERIFY(pid.open(QIODevice::ReadOnly));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.readAll().trimmed())));
        QVERIFY2(!stat.exists(), "the tool is still there");
    }
};

GARBIVOLTA_TEST_MAIN(TestDesktopSettings)
#include "test_desktop_settings.moc"
