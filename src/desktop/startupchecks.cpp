// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/startupchecks.h"

#include "desktop/platform/startup.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace desktop {

namespace {

// Reads Qt's scaling and font variables from the environment and ends the program with one line on
// standard error at the first value out of bounds. checkStartupSettings runs the scale checks,
// then the platform's window system check, and both report through refuseToStart. Values from the
// environment pass through quoted and printable first, so control bytes in them reach the terminal
// only as escapes.
constexpr double lowestScale = 0.5;
constexpr double highestScale = 5;
constexpr int lowestDpi = 48;
constexpr int highestDpi = 480;

bool isScale(const QByteArray& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value >= lowestScale && value <= highestScale;
}

QByteArray scaleRange()
{
    return "a scale factor from " + QByteArray::number(lowestScale) + " to " + QByteArray::number(highestScale);
}

void checkScales()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    if (!factor.isEmpty() && !isScale(factor))
        refuseToStart("QT_SCALE_FACTOR=" + quoted(factor) + " is not " + scaleRange());

    // One factor a screen, each "NAME=FACTOR" or a bare factor, between semicolons (or commas).
    const QByteArray screens = qgetenv("QT_SCREEN_SCALE_FACTORS");
    for (QByteArray entry : QByteArray(screens).replace(',', ';').split(';')) {
        if (entry.trimmed().isEmpty())
            continue;
        // Without an '=' lastIndexOf gives -1, so mid(0) keeps the whole entry; "HDMI-1=1.5" has
        // it at 6, and mid(7) leaves "1.5".
        const QByteArray value = entry.mid(entry.lastIndexOf('=') + 1);
        if (!isScale(value))
            refuseToStart("QT_SCREEN_SCALE_FACTORS=" + quoted(screens) + " holds " + quoted(value) + ", which is not " +
                          scaleRange());
    }

    const QByteArray dpi = qgetenv("QT_FONT_DPI");
    bool ok = false;
    const int dots = dpi.trimmed().toInt(&ok);
    // An unset or empty variable also fails toInt, so emptiness is tested first to let it pass.
    if (!dpi.isEmpty() && (!ok || dots < lowestDpi || dots > highestDpi))
        refuseToStart("QT_FONT_DPI=" + quoted(dpi) + " is not a font resolution from " + QByteArray::number(lowestDpi) +
                      " to " + QByteArray::number(highestDpi) + " dots per inch");
}

} // namespace

QByteArray quoted(QByteArrayView text)
{
    return '"' + printable(text) + '"';
}

QByteArray printable(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto hex = [&out](uchar c) { out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0'); };
    for (qsizetype i = 0; i < text.size();) {
        const auto c = static_cast<uchar>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case 0x1b: out += "\\e"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7f)
                    hex(c);
                else
                    out += char(c);
            }
            ++i;
            continue;
        }
        // A whole UTF-8 character passes, but not the C1 controls (U+0080 to U+009F),
        // which some terminals obey; a byte that starts no character is written out.
        const qsizetype length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        QByteArray character = text.sliced(i, std::min(length, text.size() - i)).toByteArray();
        const QString decoded = QString::fromUtf8(character);
        // Malformed UTF-8 decodes to replacement characters, which encode to different bytes, so
        // only a valid sequence survives the round trip.
        const bool whole = decoded.toUtf8() == character;
        if (!whole)
            character.truncate(1);
        // U+009B arrives as c2 9b, decodes to one unit below 0xa0 and comes out as \xc2\x9b.
        if (whole && !(decoded.size() == 1 && decoded[0].unicode() < 0xa0))
            out += character;
        else
            for (const char b : character)
                hex(uchar(b));
        // A broken sequence was cut to one byte, so the scan resumes at the very next byte and
        // loses none.
        i += character.size();
    }
    return out;
}

// Does not return. _Exit runs no exit handlers or static destructors and need not flush streams,
// hence the explicit flush.
void refuseToStart(const QByteArray& line)
{
    platform::reachStandardError();
    std::fprintf(stderr, "garbivolta: %s\n", line.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void checkStartupSettings()
{
    checkScales();
    platform::checkWindowSystem();
}

} // namespace desktop
