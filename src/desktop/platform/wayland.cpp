// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/windowsystem.h"

#include <QPointer>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

namespace desktop::platform {

namespace {

// The frame Qt draws for a Wayland window has minimise, maximise and close buttons
// whatever the window's flags say, and a minimised window is the compositor's to bring
// back: nothing in the program can, and the compositor may offer no way at all. A modal
// window lost so would leave the game waiting on nothing. What the program can do is
// map the window afresh, which makes it a new window on the screen, not minimised; its
// frame's minimise button is the one way the program hears of a minimise, as the frame
// asks for it through the window's own state.
class BackFromMinimise : public QObject {
public:
    BackFromMinimise(QWidget& window, QWindow& handle) : QObject(&window), window_(&window)
    {
        setObjectName(QStringLiteral("backFromMinimise"));
        connect(&handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMinimized)
                QMetaObject::invokeMethod(this, &BackFromMinimise::remap, Qt::QueuedConnection);
        });
    }

private:
    void remap()
    {
        if (!window_ || !window_->isVisible() || window_->windowModality() == Qt::NonModal)
            return;
        window_->hide();
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        window_->show();
        window_->activateWindow();
    }

    QPointer<QWidget> window_;
};

// A Wayland client draws every frame it has (Qt's own decoration would bring minimise,
// maximise and close buttons), cannot say where a window stands, and cannot bring a
// minimised window back: the compositor places windows and keeps them.
class Wayland : public WindowSystem {
public:
    bool drawsOwnFrames() const override { return true; }
    Qt::WindowFlags noButtonsFlags() const override { return Qt::Window | Qt::FramelessWindowHint; }
    void prepareToMap(QWidget& window, bool, QWidget* parent) override
    {
        QWindow* handle = window.windowHandle();
        if (!handle)
            return;
        // The xdg-shell parent: the compositor keeps the window above it and gives it
        // back the keyboard when the parent is clicked.
        handle->setTransientParent(parent ? parent->windowHandle() : nullptr);
        if (window.windowModality() != Qt::NonModal &&
            !window.findChild<QObject*>(QStringLiteral("backFromMinimise"), Qt::FindDirectChildrenOnly))
            new BackFromMinimise(window, *handle);
    }
    bool placesWindows() const override { return false; }
    // Qt's Wayland client (seen with 6.4) may hang for good as it takes its connection down
    // at the end: QWaylandDisplay's destructor waits for its event thread, which waits in
    // wl_display_read_events for a read another reader prepared and never made (3 program
    // ends in 20 on two busy cores). Nothing the game keeps needs Qt's teardown, and the
    // compositor takes the connection down with the process: it ends here, its output written.
    void programEnds(int status) override
    {
        std::fflush(nullptr);
        _exit(status);
    }
};

} // namespace

namespace detail {
std::unique_ptr<WindowSystem> makeWayland()
{
    return std::make_unique<Wayland>();
}
} // namespace detail

} // namespace desktop::platform
