// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QWidget>

#include <memory>

namespace desktop::platform {

// What the window systems do differently for top-level windows, behind one face. The rest
// of the run time asks this and never names a window system; which one answers is chosen
// once, by the name of the platform Qt started on.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Whether a window the design gives no buttons draws its own caption bar and border:
    // where the window manager cannot be kept from adding buttons to a frame of its own,
    // the window takes none from it.
    virtual bool drawsOwnFrames() const = 0;
    // The flags of a window the design gives a title and no buttons, given before its
    // native window is created.
    virtual Qt::WindowFlags noButtonsFlags() const = 0;
    // Once the native window exists and before it is mapped: asks for no frame and no
    // buttons where the window draws its own, and names the window it stays above.
    virtual void prepareToMap(QWidget& window, bool ownFrame, QWidget* parent) = 0;

    // Whether a program may say where its windows stand. Where it may not, the compositor
    // places every window and moving one from the program does nothing.
    virtual bool placesWindows() const = 0;

    // Where the window's client area stands on the screen as the window system has it:
    // what Qt knows may lag behind the window manager's moves.
    virtual QPoint placeOf(const QWidget& window) const { return window.geometry().topLeft(); }

    // Whether the window is minimised as the window manager sees it, which may be ahead of
    // what Qt has been told.
    virtual bool isMinimised(const QWidget& window) const;
    // Brings a minimised window back and asks for the keyboard for it.
    virtual void restore(QWidget& window);

    // The desktop's XSETTINGS, as the settings manager publishes them; empty where there are none.
    virtual QByteArray xsettings() const { return {}; }

    // Once the program's last window has gone, with the status it ends with, before Qt is
    // taken down: a window system whose teardown in Qt may hang ends the process here.
    virtual void programEnds(int /*status*/) {}
};

// The window system the application runs on.
WindowSystem& windowSystem();

namespace detail {
// The window system of the Qt platform plugin named, among those the program is built for
// (src/CMakeLists.txt chooses their files); none for any other.
std::unique_ptr<WindowSystem> makeNative(const QString& platformName);
std::unique_ptr<WindowSystem> makeX11();
std::unique_ptr<WindowSystem> makeWayland();
std::unique_ptr<WindowSystem> makeGeneric();
} // namespace detail

} // namespace desktop::platform
