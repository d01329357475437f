// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's sound settings as a Linux desktop keeps them: XSETTINGS, else GSettings.
#include "desktop/desktopsettings.h"

#include "desktop/windowsystem.h"

#include <QGuiApplication>
#include <QProcess>

#include <optional>

namespace desktop {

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

DesktopSoundSettings desktopSoundSettings()
{
    DesktopSoundSettings settings;
    if (qGuiApp && readXSettings(platform::windowSystem().xsettings(), settings))
        return settings;
    return gsettingsSoundSettings().value_or(settings);
}

} // namespace desktop
