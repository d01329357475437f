// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/firstframe.h"

#include <QCoreApplication>
#include <QEvent>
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

} // namespace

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
