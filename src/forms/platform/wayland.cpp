// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/platform/windowsystem.h"

#include <QWindow>

namespace forms::platform {

namespace {

// A Wayland client draws every frame it has (Qt's own decoration would bring minimise,
// maximise and close buttons), cannot say where a window stands, and cannot bring a
// minimised window back: the compositor places windows and keeps them.
class Wayland : public WindowSystem {
public:
    bool drawsOwnFrames() const override { return true; }
    Qt::WindowFlags noButtonsFlags() const override { return Qt::Window | Qt::FramelessWindowHint; }
    void prepareToMap(QWidget& window, bool, QWidget* parent) override
    {
        // The xdg-shell parent: the compositor keeps the window above it and gives it
        // back the keyboard when the parent is clicked.
        if (QWindow* handle = window.windowHandle())
            handle->setTransientParent(parent ? parent->windowHandle() : nullptr);
    }
    bool placesWindows() const override { return false; }
};

} // namespace

namespace detail {
std::unique_ptr<WindowSystem> makeWayland()
{
    return std::make_unique<Wayland>();
}
} // namespace detail

} // namespace forms::platform
