// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace testing {
class Child;
}

namespace bench {

// The X server as the player's eyes see it, from a connection of the benchmark's own:
// which windows a program maps, and when each has been drawn. Every window made on the
// root is followed from its creation, before the program can draw in it, with the
// DAMAGE extension, which reports each rectangle anyone draws into it.
//
// A window counts as drawn once everything in it has been drawn since it was mapped:
// for a Qt window, whose background the server never paints, that is the first whole
// frame the program has handed over, captions, picture and button included; a frame
// half handed over does not count.
class XScreen {
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // Whether the server answered and has the DAMAGE extension.
    bool ok() const { return damageEvent_ != 0; }

    struct Window {
        xcb_window_t id = 0;
        QString title;
        QRect geometry; // on the root, of the program's own window within any frame
        double mappedMs = -1;  // since the child's spawn: viewable on the screen
        double drawnMs = -1;   // ... and wholly drawn since then
        double lastDrawMs = -1;
    };

    // Waits until the child has a viewable window that `wanted` accepts (any, by default)
    // and that was not reported before, and then until it is wholly drawn. Nothing when
    // none came within the bound, in milliseconds from the call.
    std::optional<Window> nextWindow(testing::Child& child, int timeoutMs, const std::function<bool(const Window&)>& wanted = {});
    // Waits for something drawn in the window later than `afterMs` (since the spawn), and
    // then until nothing more has been drawn in it for `quietMs`; false when the bound
    // came first.
    bool waitUntilStill(testing::Child& child, xcb_window_t window, double afterMs, int quietMs, int timeoutMs);
    // Keeps following the screen for a while.
    void follow(testing::Child& child, int ms);
    // Asks the window manager to close the window, as its title bar's button does.
    void closeWindow(xcb_window_t window);
    bool isViewable(xcb_window_t window);

private:
    struct Followed {
        QRegion drawn;
        bool mapped = false;
        bool reported = false;
        Window seen;
    };
    void pump(testing::Child& child, int timeoutMs);
    void handle(testing::Child& child, xcb_generic_event_t* event);
    void checkMapped(testing::Child& child, xcb_window_t id, Followed& window);
    qint64 pidOf(xcb_window_t window);
    xcb_atom_t atom(const char* name);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    std::map<xcb_window_t, Followed> windows_;
};

} // namespace bench
