// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/desktopsettings.h"

#include "desktop/windowsystem.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtEndian>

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

} // namespace desktop
