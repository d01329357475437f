// SPDX-FileCopyrightText: 2027 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/scheme.h"

#include "desktop/desktopsettings.h"
#include "forms/units.h"

#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace forms::scheme {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor mix(const QColor& from, const QColor& to, double t)
{
    const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

// The light scheme the design was drawn in: black on white.
QPalette lightScheme()
{
    QPalette light;
    for (QPalette::ColorRole ground : {QPalette::Base, QPalette::AlternateBase})
        light.setColor(ground, Qt::white);
    for (QPalette::ColorRole ink : {QPalette::Text, QPalette::WindowText, QPalette::PlaceholderText})
        light.setColor(ink, Qt::black);
    return light;
}

// Qt (6.4) hands a high-contrast GTK theme on as its plain light palette: the windows draw
// the theme's own black and white, and frames in its ink, on the ground the desktop has.
QPalette highContrastScheme(const QPalette& desktop)
{
    const bool dark = luminance(desktop.color(QPalette::Base)) < 0.5;
    const QColor ground = dark ? Qt::black : Qt::white;
    const QColor ink = dark ? Qt::white : Qt::black;
    QPalette high;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                                     QPalette::Light, QPalette::Midlight, QPalette::ToolTipBase,
                                     QPalette::HighlightedText})
        high.setColor(role, ground);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark,
                                     QPalette::Mid, QPalette::Shadow, QPalette::ToolTipText,
                                     QPalette::PlaceholderText, QPalette::Highlight})
        high.setColor(role, ink);
    return high;
}

} // namespace

double contrast(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

Bars barsFor(bool highContrast)
{
    return {highContrast ? 7.0 : 4.5, 3.0};
}

// The design mixes the desktop's system colours with fixed ones, and was drawn in a light
// scheme: its fixed text and figures are dark (the verdict, the question, the pips, the
// token: black and red on the window background), its fixed grounds light (the cover's grey,
// the board's pale yellow: the window text on them). A theme changes the system side of those
// pairs alone, and a dark one turns each of them unreadable (black on dark grey, light grey
// on the cover's grey). So:
// - a high-contrast theme is what the player needs, and is always followed;
// - any other theme's window colours are taken where every such pair, and the window text on
//   the window background, still reads at the figures' bar, so that a shade of the
//   foreground (readable) can carry it to the full bar; else the light scheme's are;
// - a pair the design fixes on both sides (the cover's yellow title on its grey) is the
//   design's in every theme, and what is not a system colour (buttons, frames, selections)
//   is the desktop's as a whole, so its pairs are its own.
QPalette systemColoursFor(const QPalette& desktop, bool highContrast)
{
    if (highContrast)
        return highContrastScheme(desktop);
    const QColor ground = desktop.color(QPalette::Base);
    const QColor ink = desktop.color(QPalette::Text);
    const std::pair<QColor, QColor> pairs[] = {
        {colours::black.rgb(), ground}, {colours::red.rgb(), ground},     {ink, ground},
        {ink, colours::lightGrey.rgb()}, {ink, colours::paleYellow.rgb()},
    };
    const double bar = barsFor(false).figure;
    if (std::all_of(std::begin(pairs), std::end(pairs),
                    [bar](const auto& pair) { return contrast(pair.first, pair.second) >= bar; }))
        return QPalette(); // the desktop's own, every role
    return lightScheme();
}

QColor readable(const QColor& foreground, const QColor& ground, double wanted)
{
    if (contrast(foreground, ground) >= wanted)
        return foreground;
    // A shade is aimed a little past the bar: a glyph's inkiest pixels come out of Qt's
    // blending a step nearer the ground than the colour asked for.
    const double bar = wanted + 0.1;
    const QColor toward = contrast(Qt::black, ground) >= contrast(Qt::white, ground) ? QColor(Qt::black) : QColor(Qt::white);
    // The shade's luminance moves one way from the foreground's to the extreme's, and its
    // contrast with the ground only grows once it is past the ground's.
    double under = 0.0;
    double enough = 1.0;
    for (int step = 0; step < 16; ++step) {
        const double t = (under + enough) / 2;
        const QColor shade = mix(foreground, toward, t);
        const bool past = (luminance(shade) > luminance(ground)) == (toward == QColor(Qt::white));
        (past && contrast(shade, ground) >= bar ? enough : under) = t;
    }
    return mix(foreground, toward, enough);
}

bool desktopAsksForHighContrast()
{
    QString theme = desktop::desktopThemeName();
    if (theme.isEmpty())
        theme = qEnvironmentVariable("GTK_THEME");
    if (theme.isEmpty()) {
        const QString kde = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
        if (!kde.isEmpty())
            theme = QSettings(kde, QSettings::IniFormat).value(QStringLiteral("General/ColorScheme")).toString();
    }
    return theme.contains(QLatin1String("HighContrast"), Qt::CaseInsensitive);
}

namespace {

struct Chosen {
    qint64 desktopKey = -1;
    bool highContrast = false;
    QPalette colours;
};

Chosen& chosen()
{
    static Chosen once;
    const QPalette desktop = QGuiApplication::palette();
    if (once.desktopKey != desktop.cacheKey()) {
        once.desktopKey = desktop.cacheKey();
        once.highContrast = desktopAsksForHighContrast();
        once.colours = systemColoursFor(desktop, once.highContrast);
    }
    return once;
}

} // namespace

const QPalette& systemColours()
{
    return chosen().colours;
}

Bars bars()
{
    return barsFor(chosen().highContrast);
}

} // namespace forms::scheme
