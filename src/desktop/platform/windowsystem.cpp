// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/windowsystem.h"

#include <QGuiApplication>
#include <QWindow>

namespace desktop::platform {

namespace {

// Anything else Qt may run on (offscreen, a frame buffer, VNC): the window system's own
// frame, with Qt's flags for a title bar that has no buttons, and windows where the
// program puts them.
class Generic : public WindowSystem {
public:
    bool drawsOwnFrames() const override { return false; }
    Qt::WindowFlags noButtonsFlags() const override
    {
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    }
    void prepareToMap(QWidget& window, bool, QWidget* parent) override
    {
        if (QWindow* handle = window.windowHandle())
            handle->setTransientParent(parent ? parent->windowHandle() : nullptr);
    }
    bool placesWindows() const override { return true; }
};

} // namespace

bool WindowSystem::isMinimised(const QWidget& window) const
{
    return window.windowState() & Qt::WindowMinimized;
}

void WindowSystem::restore(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.activateWindow();
}

WindowSystem& windowSystem()
{
    static const std::unique_ptr<WindowSystem> system = [] {
        std::unique_ptr<WindowSystem> native = detail::makeNative(QGuiApplication::platformName());
        return native ? std::move(native) : detail::makeGeneric();
    }();
    return *system;
}

namespace detail {
std::unique_ptr<WindowSystem> makeGeneric()
{
    return std::make_unique<Generic>();
}
} // namespace detail

} // namespace desktop::platform
