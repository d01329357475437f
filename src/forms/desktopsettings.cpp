// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/desktopsettings.h"

#include "forms/childprocess.h"
#include "forms/giolibrary.h"
#include "forms/platform/windowsystem.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtEndian>

#include <cstdlib>
#include <memory>
#include <optional>

#include <sys/resource.h>

namespace forms {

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

bool hasKey(const GioLibrary& gio, GSettingsSchema* schema, const char* name, const GVariantType* type)
{
    if (!gio.settings_schema_has_key(schema, name))
        return false;
    GSettingsSchemaKey* key = gio.settings_schema_get_key(schema, name);
    const bool typed = g_variant_type_equal(gio.settings_schema_key_get_value_type(key), type);
    gio.settings_schema_key_unref(key);
    return typed;
}

// GNOME's own keys, where the schema is installed; looked up first, because a missing
// schema makes GSettings abort. A schema without these keys, or with other types, counts
// as missing. Written to `out` as one line: the switch (0 or 1), a tab, the theme.
// GIO was loaded before the fork, or is loaded here in a child of a program without threads.
void writeGSettingsSoundSettings(int out)
{
    const GioLibrary* loaded = gioLibrary();
    if (!loaded)
        return;
    const GioLibrary& gio = *loaded;
    GSettingsSchemaSource* source = gio.settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? gio.settings_schema_source_lookup(source, "org.gnome.desktop.sound", TRUE) : nullptr;
    if (!schema)
        return;
    if (hasKey(gio, schema, "event-sounds", G_VARIANT_TYPE_BOOLEAN) &&
        hasKey(gio, schema, "theme-name", G_VARIANT_TYPE_STRING)) {
        GSettings* gsettings = gio.settings_new_full(schema, nullptr, nullptr);
        gchar* theme = gio.settings_get_string(gsettings, "theme-name");
        writeAll(out, QByteArray::number(gio.settings_get_boolean(gsettings, "event-sounds") ? 1 : 0) + '\t' +
                          QByteArray(theme).replace('\n', ' ') + '\n');
        g_free(theme);
    }
}

// Asked at the program's start and wanted only when the sound first opens: it gives way to
// the start, which it would otherwise slow down on a processor they share.
void writeGSettingsSoundSettingsAhead(int out)
{
    ::setpriority(PRIO_PROCESS, 0, 19);
    writeGSettingsSoundSettings(out);
}

std::unique_ptr<ChildQuestion>& gsettingsAhead()
{
    static std::unique_ptr<ChildQuestion> question;
    return question;
}

// The answer, given a second from now: the question may have been asked long before.
std::optional<DesktopSoundSettings> answerOf(ChildQuestion& question)
{
    const bool ended = question.finish(1000, ChildQuestion::Bound::FromNow);
    const QByteArray& said = question.answer();
    const qsizetype tab = said.indexOf('\t');
    if (!ended || tab != 1 || !said.endsWith('\n'))
        return std::nullopt;
    DesktopSoundSettings settings;
    settings.eventSounds = said[0] == '1';
    settings.theme = QString::fromUtf8(said.mid(tab + 1).chopped(1));
    return settings;
}

// Read once, in a child process of its own, given a second at most: GSettings' store
// (dconf) leaves threads behind that watch it over the session bus, which this program
// does not want for two values read once.
std::optional<DesktopSoundSettings> gsettingsSoundSettings()
{
    static const std::optional<DesktopSoundSettings> read = []() -> std::optional<DesktopSoundSettings> {
        if (const std::unique_ptr<ChildQuestion> asked = std::move(gsettingsAhead()))
            return answerOf(*asked);
        // Loaded here, before the fork: the program has threads by now, and one of them may
        // hold the loader's locks at the fork, which a child that loads a library would wait
        // on for ever. Without GIO there is no GSettings to read.
        if (!gioLibrary())
            return std::nullopt;
        ChildQuestion question(writeGSettingsSoundSettings);
        return answerOf(question);
    }();
    return read;
}

// Whether the X settings manager publishes the sound settings; they are read into `settings`.
bool xsettingsSoundSettings(DesktopSoundSettings& settings)
{
    if (!qGuiApp)
        return false;
    return readXSettings(platform::windowSystem().xsettings(), settings);
}

} // namespace

bool readXSettings(const QByteArray& property, DesktopSoundSettings& settings)
{
    return property.size() >= 12 && XSettingsReader(property).read(settings);
}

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

void askGSettingsAhead()
{
    if (!gsettingsAhead())
        gsettingsAhead() = std::make_unique<ChildQuestion>(writeGSettingsSoundSettingsAhead);
}

DesktopSoundSettings desktopSoundSettings()
{
    DesktopSoundSettings settings;
    if (xsettingsSoundSettings(settings))
        return settings;
    if (std::optional<DesktopSoundSettings> gnome = gsettingsSoundSettings())
        return *gnome;
    return settings;
}

} // namespace forms
