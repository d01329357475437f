// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/firstframe.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace forms {

namespace {

bool shown = false;

std::vector<std::function<void()>>& pending()
{
    static std::vector<std::function<void()>> work;
    return work;
}

void runPending()
{
    shown = true;
    // Work may add work: take the list first.
    for (auto& work : std::exchange(pending(), {}))
        work();
}

// Watches the application for the first paint of a window.
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            // The window's controls are painted and the frame reaches the screen in the
            // same pass: the posted call runs after all of it.
            QTimer::singleShot(0, qApp, [this] {
                runPending();
                deleteLater();
            });
        }
        return false;
    }
};

bool closed = false;

std::vector<std::function<void()>>& pendingAfterClose()
{
    static std::vector<std::function<void()>> work;
    return work;
}

void runPendingAfterClose()
{
    closed = true;
    for (auto& work : std::exchange(pendingAfterClose(), {}))
        work();
}

// Watches the application for the first window shown, then for that window to go.
class FirstWindowClosed : public QObject {
public:
    explicit FirstWindowClosed(QObject* parent) : QObject(parent)
    {
        // Asked for late, with a window already up: that one (the modal one, if several are).
        QWidget* up = QApplication::activeModalWidget();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!up && window->isVisible())
                up = window;
        if (up)
            watch(up);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!first_ && event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            watch(static_cast<QWidget*>(watched));
        } else if (first_ && watched == first_ && event->type() == QEvent::Hide) {
            done();
        }
        return false;
    }

private:
    void watch(QWidget* window)
    {
        first_ = window;
        connect(window, &QObject::destroyed, this, &FirstWindowClosed::done);
    }
    void done()
    {
        if (std::exchange(fired_, true))
            return;
        qApp->removeEventFilter(this);
        // The window's own handler may still be running (it unloaded itself): after it.
        QTimer::singleShot(0, qApp, [this] {
            runPendingAfterClose();
            deleteLater();
        });
    }

    QPointer<QWidget> first_;
    bool fired_ = false;
};

} // namespace

void afterFirstWindowClosed(std::function<void()> work)
{
    if (closed || !qApp) {
        work();
        return;
    }
    pendingAfterClose().push_back(std::move(work));
    if (pendingAfterClose().size() == 1)
        qApp->installEventFilter(new FirstWindowClosed(qApp));
}

bool firstWindowClosed()
{
    return closed;
}

void afterFirstFrame(std::function<void()> work)
{
    if (shown || !qApp) {
        work();
        return;
    }
    pending().push_back(std::move(work));
    if (pending().size() == 1)
        qApp->installEventFilter(new FirstPaint(qApp));
}

bool firstFrameShown()
{
    return shown;
}

} // namespace forms
