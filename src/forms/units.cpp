// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/units.h"

#include <QHash>
#include <QWidget>

namespace forms {

QPalette::ColorRole Colour::systemRole() const
{
    switch (value & 0xFFu) {
    case 5: return QPalette::Base;        // window background (where text is written)
    case 8: return QPalette::Text;        // window text
    default: return QPalette::Window;
    }
}

QColor Colour::rgb() const
{
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

QColor resolve(const QWidget& widget, Colour colour)
{
    return colour.isSystem() ? widget.palette().color(colour.systemRole()) : colour.rgb();
}

void setBackColor(QWidget& widget, Colour colour)
{
    widget.setAutoFillBackground(true);
    if (colour.isSystem()) {
        widget.setBackgroundRole(colour.systemRole());
        return;
    }
    QPalette palette = widget.palette();
    palette.setColor(widget.backgroundRole(), colour.rgb());
    widget.setPalette(palette);
}

void setForeColor(QWidget& widget, Colour colour)
{
    if (colour.isSystem()) {
        widget.setForegroundRole(colour.systemRole());
        return;
    }
    QPalette palette = widget.palette();
    palette.setColor(widget.foregroundRole(), colour.rgb());
    widget.setPalette(palette);
}

Qt::Alignment horizontal(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

QFont designFont(const QString& family, double points, bool bold)
{
    // The design's faces are Windows faces; these are installed, metric-compatible stand-ins.
    // Asked for by their own names: a face that is not installed sends Qt through
    // fontconfig's whole list of fallbacks, twice, before it takes a substitute.
    static const QHash<QString, QString> standIns{
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
    };
    QFont font(standIns.value(family, family));
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    font.setStyleHint(family.contains(QLatin1String("Times")) ? QFont::Serif : QFont::SansSerif);
    return font;
}

} // namespace forms
