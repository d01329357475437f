// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/desktopsettings.h"

#include "desktop/windowsystem.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QProcess>
#include <QtEndian>

#include <optional>

namespace desktop {

namespace {

// Walks the XSETTINGS format: a byte order, a serial, a count, then typed, named values,
// each field padded to four bytes. Stops quietly at anything malformed.
class XSettingsReader {
public:
    explicit XSettingsReader(const QByteArray& data) : data_(data), bigEndian_(!data.isEmpty() && data[0] != 0) {}

    // The GTK theme's name, where the manager publishes it (Net/ThemeName), once read.
    QString themeName;

    // Whether the manager publishes either sound setting.
    bool read(DesktopSoundSettings& settings)
    {
        pos_ = 8;
        quint32 count = 0;
        bool found = false;
        if (!card32(count))
            return found;
        for (quint32 i = 0; i < count; ++i) {
            if (pos_ + 4 > data_.size())
                return found;
            const quint8 type = static_cast<quint8>(data_[pos_]);
            const quint16 nameLength = card16At(pos_ + 2);
            pos_ += 4;
            QByteArray name;
            quint32 serial = 0;
            if (!bytes(nameLength, name) || !card32(serial))
                return found;
            if (type == 0) { // integer
                quint32 value = 0;
                if (!card32(value))
                    return found;
                if (name == "Net/EnableEventSounds") {
                    settings.eventSounds = value != 0;
                    found = true;
                }
            } else if (type == 1) { // string
                quint32 length = 0;
                QByteArray value;
                if (!card32(length) || !bytes(length, value))
                    return found;
                if (name == "Net/SoundThemeName") {
                    settings.theme = QString::fromUtf8(value);
                    found = true;
                }
                if (name == "Net/ThemeName")
                    themeName = QString::fromUtf8(value);
            } else if (type == 2) { // colour: four 16-bit channels
                pos_ += 8;
            } else {
                return found;
            }
        }
        return found;
    }

private:
    quint16 card16At(qsizetype at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(data_.constData() + at);
        return bigEndian_ ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    bool card32(quint32& value)
    {
        if (pos_ + 4 > data_.size())
            return false;
        const auto* p = reinterpret_cast<const uchar*>(data_.constData() + pos_);
        value = bigEndian_ ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
        pos_ += 4;
        return true;
    }
    bool bytes(quint32 length, QByteArray& out)
    {
        const qsizetype padded = (qsizetype(length) + 3) & ~qsizetype(3);
        if (pos_ + padded > data_.size())
            return false;
        out = data_.mid(pos_, length);
        pos_ += padded;
        return true;
    }

    const QByteArray& data_;
    bool bigEndian_;
    qsizetype pos_ = 0;
};

} // namespace

bool readXSettings(const QByteArray& property, DesktopSoundSettings& settings)
{
    return property.size() >= 12 && XSettingsReader(property).read(settings);
}

namespace {

// How long GSettings' own tool is given: it answers in milliseconds.
constexpr int gsettingsBoundMs = 1000;

// A string as GSettings' tool prints it (GVariant's text form: in single quotes, or double
// where it holds a single one, with backslash escapes); none for anything else.
std::optional<QString> gvariantString(QStringView text)
{
    if (text.size() < 2 || (text.front() != u'\'' && text.front() != u'"') || text.back() != text.front())
        return std::nullopt;
    QString out;
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size() - 1)
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\': case u'\'': case u'"': out += text[i]; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'u':
        case u'U': {
            const qsizetype digits = text[i] == u'u' ? 4 : 8;
            if (i + digits >= text.size() - 1)
                return std::nullopt;
            bool ok = false;
            const char32_t code = text.sliced(i + 1, digits).toUInt(&ok, 16);
            if (!ok)
                return std::nullopt;
            out += QString::fromUcs4(&code, 1);
            i += digits;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

// GNOME's own keys, asked of GSettings' own tool in a process of its own, so that the
// program neither loads GIO nor keeps the threads its store (dconf) leaves behind; none
// when the tool, the schema or its keys are missing, or a key is of another type.
std::optional<DesktopSoundSettings> gsettingsSoundSettings()
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(QStringLiteral("gsettings"), {QStringLiteral("list-recursively"), QStringLiteral("org.gnome.desktop.sound")});
    if (!tool.waitForFinished(gsettingsBoundMs)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    std::optional<bool> sounds;
    std::optional<QString> theme;
    // One key a line: "org.gnome.desktop.sound KEY VALUE".
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString key = line.section(u' ', 1, 1);
        const QString value = line.section(u' ', 2);
        if (key == QLatin1String("event-sounds") && (value == QLatin1String("true") || value == QLatin1String("false")))
            sounds = value == QLatin1String("true");
        else if (key == QLatin1String("theme-name"))
            theme = gvariantString(value);
    }
    if (!sounds || !theme)
        return std::nullopt;
    return DesktopSoundSettings{*sounds, *theme};
}

} // namespace

QString desktopThemeName()
{
    const QByteArray property = qGuiApp ? platform::windowSystem().xsettings() : QByteArray();
    if (property.size() < 12)
        return {};
    XSettingsReader reader(property);
    DesktopSoundSettings unused;
    reader.read(unused);
    return reader.themeName;
}

DesktopSoundSettings desktopSoundSettings()
{
    DesktopSoundSettings settings;
    if (qGuiApp && readXSettings(platform::windowSystem().xsettings(), settings))
        return settings;
    return gsettingsSoundSettings().value_or(settings);
}

} // namespace desktop
