// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/firstframe.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace desktop {

namespace {

// A moment of the run that work waits for; once it has come, work runs at once.
class Moment {
public:
    bool come() const { return come_; }
    // Runs the work now if the moment has come or there is no application to watch; else
    // keeps it, and says whether it is the first kept, so that the caller starts watching.
    bool waitFor(std::function<void()> work)
    {
        if (come_ || !qApp) {
            work();
            return false;
        }
        waiting_.push_back(std::move(work));
        return waiting_.size() == 1;
    }
    void arrive()
    {
        come_ = true;
        // Work may add work: take the list first.
        for (auto& work : std::exchange(waiting_, {}))
            work();
    }

private:
    bool come_ = false;
    std::vector<std::function<void()>> waiting_;
};

Moment& firstFrame()
{
    static Moment moment;
    return moment;
}

Moment& firstClose()
{
    static Moment moment;
    return moment;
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
                firstFrame().arrive();
                deleteLater();
            });
        }
        return false;
    }
};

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
            firstClose().arrive();
            deleteLater();
        });
    }

    QPointer<QWidget> first_;
    bool fired_ = false;
};

} // namespace

void afterFirstWindowClosed(std::function<void()> work)
{
    if (firstClose().waitFor(std::move(work)))
        qApp->installEventFilter(new FirstWindowClosed(qApp));
}

bool firstWindowClosed()
{
    return firstClose().come();
}

void afterFirstFrame(std::function<void()> work)
{
    if (firstFrame().waitFor(std::move(work)))
        qApp->installEventFilter(new FirstPaint(qApp));
}

bool firstFrameShown()
{
    return firstFrame().come();
}

} // namespace desktop
