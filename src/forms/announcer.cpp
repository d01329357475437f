// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/announcer.h"

#include "forms/form.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>

namespace forms {

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4 has no announcement of its own. An object of no size that only a screen reader
// meets: showing it is what makes a screen reader speak it, at once and whatever has the focus.
class Announcement : public QWidget {
public:
    explicit Announcement(QWidget* window) : QWidget(window)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        hide();
    }

    QString text;
};

class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Announcement*>(widget())->text;
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString& /*className*/, QObject* object)
{
    if (auto* announcement = dynamic_cast<Announcement*>(object))
        return new AnnouncementAccessible(announcement);
    return nullptr;
}
#endif

// The window a screen reader is in: the modal one, else the active one, else any on screen.
Form* windowInFront()
{
    if (auto* modal = dynamic_cast<Form*>(QApplication::activeModalWidget()); modal && modal->isVisible())
        return modal;
    if (auto* active = dynamic_cast<Form*>(QApplication::activeWindow()); active && active->isVisible())
        return active;
    Form* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<Form*>(widget); form && form->isVisible() && !form->isUnloaded())
            shown = form;
    return shown;
}

void tell(const QString& text)
{
    Form* window = windowInFront();
    if (!window)
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8: the words travel with the event, so a screen reader says what it is given,
    // the same words again too, and not a name it read of an object earlier.
    QAccessibleAnnouncementEvent event(window, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    Announcement* announcement = nullptr;
    for (QObject* child : window->children())
        if (auto* found = dynamic_cast<Announcement*>(child))
            announcement = found;
    if (!announcement)
        announcement = new Announcement(window);
    announcement->hide();
    announcement->text = text;
    announcement->show();
#endif
}

QPointer<QWidget> lastSeenFocus;

} // namespace

void installAnnouncements()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installFactory(factory);
#endif
    lastSeenFocus = QApplication::focusWidget();
    // Told once the handlers have returned: focus that leaves and comes back within them
    // is never seen to move.
    static bool pending = false;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [] {
        if (pending)
            return;
        pending = true;
        QMetaObject::invokeMethod(
            qApp,
            [] {
                pending = false;
                lastSeenFocus = QApplication::focusWidget();
            },
            Qt::QueuedConnection);
    });
}

void Announce(const QString& text)
{
    QMetaObject::invokeMethod(qApp, [text] { tell(text); }, Qt::QueuedConnection);
}

QWidget* focusAsLastSeen()
{
    return lastSeenFocus;
}

} // namespace forms
