// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/accessible.h"

#include "forms/announcer.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/picturebox.h"
#include "forms/shape.h"

#include <QAccessibleWidget>
#include <QApplication>

namespace forms {

namespace {

// The child controls that a screen reader meets as objects: everything but shapes.
QList<QWidget*> accessibleChildren(const QWidget* widget)
{
    QList<QWidget*> children;
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !dynamic_cast<Shape*>(child))
            children.append(child);
    }
    return children;
}

class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QAccessible::Role role() const override
    {
        // Decided when asked: the box may get its controls after the interface exists.
        return accessibleChildren(widget()).isEmpty() ? QAccessible::Graphic : QAccessible::Pane;
    }

    int childCount() const override { return static_cast<int>(accessibleChildren(widget()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = accessibleChildren(widget());
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(accessibleChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
    }
};

constexpr char dialogProperty[] = "forms_readAsDialog";

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    // Decided when asked: the window may be marked after its interface exists.
    QAccessible::Role role() const override
    {
        return widget()->property(dialogProperty).toBool() ? QAccessible::Dialog : QAccessible::Window;
    }
};

QAccessibleInterface* factory(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Qt takes a plain top-level widget for a client area; the desktop wants a window,
    // whose title a screen reader says when it comes to the front.
    if (dynamic_cast<Form*>(object))
        return new WindowAccessible(widget);
    if (dynamic_cast<PictureBox*>(object) || dynamic_cast<Image*>(object))
        return new PictureAccessible(widget);
    return nullptr;
}

} // namespace

void readAsDialog(QWidget& window)
{
    window.setProperty(dialogProperty, true);
}

void installAccessibility()
{
    // A factory installed before the application object exists never takes effect.
    if (!qApp)
        return;
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        installAnnouncements();
        return true;
    }();
    (void)installed;
}

} // namespace forms
