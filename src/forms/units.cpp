// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/units.h"

#include "forms/scheme.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QWidget>

#include <optional>

namespace forms {

QPalette::ColorRole Colour::systemRole() const
{
    switch (value & 0xFFu) {
    case 5: return QPalette::Base;        // window background (where text is written)
    case 7: return QPalette::WindowText;  // menu text
    case 8: return QPalette::Text;        // window text
    default: return QPalette::Window;
    }
}

QColor Colour::rgb() const
{
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

namespace {

// What the design gave a window or a control for its ground and its text. Its palette is made
// from these and the system colours (forms/scheme.h) each time those change, so that a
// shade that keeps the text readable follows the ground it is read on.
class DesignColours : public QObject {
public:
    static DesignColours& of(QWidget& widget)
    {
        if (QObject* found = widget.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly))
            return *static_cast<DesignColours*>(found);
        return *new DesignColours(widget);
    }
    static const DesignColours* find(const QWidget& widget)
    {
        return static_cast<const DesignColours*>(widget.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    std::optional<Colour> back;
    std::optional<Colour> fore;

    void apply()
    {
        if (applying_)
            return;
        const QScopedValueRollback<bool> applying(applying_, true);
        QWidget& w = widget_;
        // A text box writes on its Base and in its Text whatever its roles say.
        const bool box = qobject_cast<QLineEdit*>(&w) || qobject_cast<QAbstractScrollArea*>(&w);
        const auto groundRole = [&] { return box ? QPalette::Base : w.backgroundRole(); };
        const QPalette::ColorRole inkRole = box ? QPalette::Text : w.foregroundRole();
        // A window lays the system colours over the desktop's; a control has its container's.
        QPalette own = w.isWindow() || !w.parentWidget() ? scheme::systemColours() : QPalette();
        const QPalette& around = w.isWindow() || !w.parentWidget() ? QGuiApplication::palette() : w.parentWidget()->palette();
        const auto role = [&](QPalette::ColorRole r) {
            return own.isBrushSet(QPalette::Active, r) ? own.color(r) : around.color(r);
        };
        const auto colourOf = [&](Colour c) { return c.isSystem() ? role(c.systemRole()) : c.rgb(); };
        if (back) {
            w.setAutoFillBackground(true);
            if (back->isSystem() && !box)
                w.setBackgroundRole(back->systemRole());
            else
                own.setColor(groundRole(), colourOf(*back));
        }
        // The ground is read as the control will draw it, once its palette is resolved: a
        // theme may give a class its own (Qt 6.8's GTK theme: a QLineEdit's Base is darker
        // than the desktop's), which a control takes only then, not at its construction nor
        // before it handles the theme's change.
        w.setPalette(own);
        if (fore) {
            const QColor ground = w.palette().color(groundRole());
            const bool designs = back && !back->isSystem() && !fore->isSystem();
            own.setColor(inkRole, designs ? fore->rgb() : scheme::readable(colourOf(*fore), ground, scheme::bars().text));
            w.setPalette(own);
        }
    }

private:
    static QString name() { return QStringLiteral("designColours"); }

    explicit DesignColours(QWidget& widget) : QObject(&widget), widget_(widget)
    {
        setObjectName(name());
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
            apply();
        return false;
    }

    QWidget& widget_;
    bool applying_ = false;
};

} // namespace

QColor resolve(const QWidget& widget, Colour colour)
{
    return colour.isSystem() ? widget.palette().color(colour.systemRole()) : colour.rgb();
}

QColor shownFill(const QWidget& container, Colour fill)
{
    const QColor ground = container.palette().color(container.backgroundRole());
    const DesignColours* design = DesignColours::find(container);
    const bool designs = design && design->back && !design->back->isSystem() && !fill.isSystem();
    return designs ? fill.rgb() : scheme::readable(resolve(container, fill), ground, scheme::bars().figure);
}

void setBackColor(QWidget& widget, Colour colour)
{
    DesignColours& design = DesignColours::of(widget);
    design.back = colour;
    design.apply();
}

void setForeColor(QWidget& widget, Colour colour)
{
    DesignColours& design = DesignColours::of(widget);
    design.fore = colour;
    design.apply();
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
