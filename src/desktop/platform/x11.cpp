// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace desktop::platform {

namespace {

template <class T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name, bool onlyIfExists = false)
{
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, onlyIfExists, static_cast<std::uint16_t>(name.size()),
                                              name.data()),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t rootOf(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return xcb_setup_roots_iterator(setup).data->root;
}

// A window another program destroys (xdotool windowclose, a broken window manager)
// is one the desktop has closed: the window gets the close a desktop would send, once
// the event has been handled, so it ends as its design says a close does.
class WindowSystemWatch : public QAbstractNativeEventFilter {
public:
    explicit WindowSystemWatch(WindowSystem& system) : system_(system) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS)
            reached(static_cast<const xcb_button_press_event_t*>(message)->event);
        if ((event->response_type & 0x7f) == XCB_FOCUS_IN)
            reached(static_cast<const xcb_focus_in_event_t*>(message)->event);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        const auto id = static_cast<WId>(destroyed->window);
        QWidget* widget = QWidget::find(id);
        // Only the windows the window manager frames are the desktop's to close; Qt
        // replaces the native windows of its pop-ups and tool tips as it pleases.
        if (!widget || !widget->isWindow() || widget->windowType() != Qt::Window)
            return false;
        // A window Qt has recreated has its new number by the time this runs.
        QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget), id] {
            if (window && window->internalWinId() == id)
                window->close();
        });
        return false;
    }

private:
    // Qt drops a press on a window that a modal one blocks, and the keyboard the window
    // manager gives it on a click, so it never learns that the player wants the modal one
    // back; where that one is minimised, the press or the focus brings it.
    void reached(xcb_window_t id)
    {
        QWidget* widget = QWidget::find(static_cast<WId>(id));
        QWidget* modal = QApplication::activeModalWidget();
        if (!widget || !modal || widget->window() == modal || !system_.isMinimised(*modal))
            return;
        QTimer::singleShot(0, modal, [this, modal = QPointer<QWidget>(modal)] {
            if (modal)
                system_.restore(*modal);
        });
    }

    WindowSystem& system_;
};

class X11 : public WindowSystem {
public:
    X11() { QCoreApplication::instance()->installNativeEventFilter(&watch_); }
    ~X11() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(&watch_);
    }

    // Window managers on X honour the hints for a title with no buttons unevenly: openbox,
    // for one, keeps close and minimise for every normal window whatever it is told. Asked
    // for no decorations at all, every one of them leaves a normal window unframed, still
    // lists it in the taskbar and gives it the keyboard; the window draws the rest. The
    // window type stays normal: a splash window is left out of the taskbar and Alt+Tab,
    // and some window managers never activate one.
    bool drawsOwnFrames() const override { return true; }

    // Not Qt::FramelessWindowHint: with it Qt also gives the window kwin's own type
    // _KDE_NET_WM_WINDOW_TYPE_OVERRIDE, which asks kwin for more than no frame.
    Qt::WindowFlags noButtonsFlags() const override
    {
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    }

    void prepareToMap(QWidget& window, bool ownFrame, QWidget* parent) override
    {
        xcb_connection_t* const x = connection();
        if (!x)
            return;
        const auto id = static_cast<xcb_window_t>(window.winId());
        if (QWindow* handle = window.windowHandle())
            handle->setTransientParent(parent ? parent->windowHandle() : nullptr);
        // Qt writes WM_TRANSIENT_FOR only for dialog, tool and splash windows, and takes it
        // away from any other as it maps it; these are normal windows, which keep the
        // design's frame and buttons. So it is written once Qt's show is over, and the
        // window manager, which follows the property, puts the window above its parent.
        if (parent) {
            QTimer::singleShot(0, &window, [window = QPointer<QWidget>(&window), parent = QPointer<QWidget>(parent)] {
                xcb_connection_t* const x = connection();
                if (!x || !window || !parent || !window->internalWinId() || !parent->internalWinId())
                    return;
                const auto parentId = static_cast<xcb_window_t>(parent->internalWinId());
                xcb_change_property(x, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->internalWinId()),
                                    XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parentId);
                xcb_flush(x);
            });
        }
        if (ownFrame)
            askForNoDecorations(x, id);
        xcb_flush(x);
    }

    bool placesWindows() const override { return true; }

    QPoint placeOf(const QWidget& window) const override
    {
        xcb_connection_t* const x = connection();
        if (!x || !window.internalWinId())
            return WindowSystem::placeOf(window);
        XcbReply<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(
                x, xcb_translate_coordinates(x, static_cast<xcb_window_t>(window.internalWinId()), rootOf(x), 0, 0),
                nullptr),
            &std::free);
        return at ? QPoint(at->dst_x, at->dst_y) : WindowSystem::placeOf(window);
    }

    bool isMinimised(const QWidget& window) const override
    {
        xcb_connection_t* const x = connection();
        if (!x || !window.internalWinId())
            return WindowSystem::isMinimised(window);
        const xcb_atom_t state = internAtom(x, "WM_STATE", true);
        if (state == XCB_ATOM_NONE)
            return WindowSystem::isMinimised(window);
        XcbReply<xcb_get_property_reply_t> value(
            xcb_get_property_reply(
                x, xcb_get_property(x, 0, static_cast<xcb_window_t>(window.internalWinId()), state, state, 0, 2),
                nullptr),
            &std::free);
        enum : std::uint32_t { iconicState = 3 };
        if (!value || value->format != 32 || xcb_get_property_value_length(value.get()) < 4)
            return WindowSystem::isMinimised(window);
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(value.get())) == iconicState;
    }

    // Mapping an iconic window asks the window manager to show it again (ICCCM 4.1.4),
    // and the activation message says it comes from a pager, whose requests window
    // managers follow: the program's own (Qt's activateWindow) metacity may refuse.
    void restore(QWidget& window) override
    {
        xcb_connection_t* const x = connection();
        if (!x || !window.internalWinId())
            return WindowSystem::restore(window);
        const auto id = static_cast<xcb_window_t>(window.internalWinId());
        xcb_map_window(x, id);
        if (const xcb_atom_t active = internAtom(x, "_NET_ACTIVE_WINDOW")) {
            enum : std::uint32_t { fromPager = 2 };
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = id;
            message.type = active;
            message.data.data32[0] = fromPager;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(x, 0, rootOf(x),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
        }
        xcb_flush(x);
    }

    QByteArray xsettings() const override
    {
        xcb_connection_t* const x = connection();
        if (!x)
            return {};
        const xcb_atom_t selection = internAtom(x, "_XSETTINGS_S0", true);
        const xcb_atom_t property = internAtom(x, "_XSETTINGS_SETTINGS", true);
        if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
            return {};
        XcbReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, selection), nullptr), &std::free);
        if (!owner || owner->owner == XCB_WINDOW_NONE)
            return {};
        XcbReply<xcb_get_property_reply_t> value(
            xcb_get_property_reply(x, xcb_get_property(x, 0, owner->owner, property, property, 0, 1 << 20), nullptr),
            &std::free);
        if (!value || value->format != 8)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(value.get())),
                          xcb_get_property_value_length(value.get()));
    }

private:
    // The standard Motif hints: no decorations, and of the window manager's functions
    // only moving (so no close, minimise or maximise in its menus and keys where it
    // follows them). Qt cannot say this short of Qt::FramelessWindowHint.
    static void askForNoDecorations(xcb_connection_t* x, xcb_window_t id)
    {
        const xcb_atom_t motif = internAtom(x, "_MOTIF_WM_HINTS");
        if (motif == XCB_ATOM_NONE)
            return;
        enum : std::uint32_t { hintFunctions = 1, hintDecorations = 2 };
        enum : std::uint32_t { functionMove = 4 };
        // flags, functions, decorations, input mode, status
        const std::array<std::uint32_t, 5> hints{hintFunctions | hintDecorations, functionMove, 0, 0, 0};
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, hints.size(), hints.data());
    }

    WindowSystemWatch watch_{*this};
};

} // namespace

namespace detail {
std::unique_ptr<WindowSystem> makeX11()
{
    return std::make_unique<X11>();
}
} // namespace detail

} // namespace desktop::platform

// Qt (6.4 to 6.8) writes every place a window is given into WM_NORMAL_HINTS as the user's
// (USPosition), which window managers follow to the pixel whatever monitor it is on; the
// places this program gives are its own (PPosition), for the window manager to weigh as
// it weighs any program's. Qt's X plugin sets the place through this function of
// libxcb-icccm, and meets this definition first: the program exports it (src/CMakeLists.txt).
extern "C" void xcb_icccm_size_hints_set_position(xcb_size_hints_t* hints, int, int32_t x, int32_t y)
{
    hints->flags &= ~std::uint32_t{XCB_ICCCM_SIZE_HINT_US_POSITION};
    hints->flags |= XCB_ICCCM_SIZE_HINT_P_POSITION;
    hints->x = x;
    hints->y = y;
}
