// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "xscreen.h"

#include "support/child.h"

#include <xcb/damage.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace bench {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

XScreen::XScreen()
{
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present)
        return;
    Reply<xcb_damage_query_version_reply_t> version(
        xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    if (!version)
        return;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
}

XScreen::~XScreen()
{
    xcb_disconnect(connection_);
}

xcb_atom_t XScreen::atom(const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

qint64 XScreen::pidOf(xcb_window_t window)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

bool XScreen::isViewable(xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void XScreen::checkMapped(testing::Child& child, xcb_window_t id, Followed& window)
{
    if (!window.mapped || window.seen.mappedMs >= 0 || pidOf(id) != child.pid())
        return;
    if (!isViewable(id))
        return; // its frame is not on the screen yet
    window.seen.mappedMs = child.msSinceSpawn();
    window.seen.id = id;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr));
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, id, root_, 0, 0), nullptr));
    if (geometry && origin)
        window.seen.geometry = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    Reply<xcb_get_property_reply_t> title(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, id, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256), nullptr));
    if (title)
        window.seen.title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(title.get())),
                                              xcb_get_property_value_length(title.get()));
}

void XScreen::handle(testing::Child& child, xcb_generic_event_t* event)
{
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (created->parent != root_)
            return;
        // Followed before the program can map it, so that no drawing in it is missed.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, created->window, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // A window shown as soon as it is made may have been mapped before that reached the server.
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, created->window), nullptr));
        Followed& window = windows_[created->window];
        window.mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        checkMapped(child, created->window, window);
    } else if (type == XCB_MAP_NOTIFY) {
        // The program's window, or the frame the window manager put it in.
        if (auto found = windows_.find(reinterpret_cast<xcb_map_notify_event_t*>(event)->window); found != windows_.end())
            found->second.mapped = true;
        for (auto& [id, window] : windows_)
            checkMapped(child, id, window);
    } else if (type == XCB_UNMAP_NOTIFY) {
        // A window shown again (a dialog kept for its next opening) is a new showing.
        const auto* unmapped = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
        if (auto found = windows_.find(unmapped->window); found != windows_.end() && unmapped->event == unmapped->window)
            found->second = {};
    } else if (type == XCB_DESTROY_NOTIFY) {
        windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
    } else if (type == damageEvent_) {
        const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        auto found = windows_.find(damage->drawable);
        if (found == windows_.end())
            return;
        Followed& window = found->second;
        window.drawn += QRect(damage->area.x, damage->area.y, damage->area.width, damage->area.height);
        window.seen.lastDrawMs = child.msSinceSpawn();
        const QRect whole(0, 0, damage->geometry.width, damage->geometry.height);
        if (window.seen.mappedMs >= 0 && window.seen.drawnMs < 0 && QRegion(whole).subtracted(window.drawn).isEmpty())
            window.seen.drawnMs = window.seen.lastDrawMs;
    }
}

void XScreen::pump(testing::Child& child, int timeoutMs)
{
    pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
    xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_);
    if (!event && ::poll(&readable, 1, timeoutMs) > 0)
        event = xcb_poll_for_event(connection_);
    while (event) {
        handle(child, event);
        std::free(event);
        event = xcb_poll_for_event(connection_);
    }
}

std::optional<XScreen::Window> XScreen::nextWindow(testing::Child& child, int timeoutMs,
                                                   const std::function<bool(const Window&)>& wanted)
{
    const double until = child.msSinceSpawn() + timeoutMs;
    while (child.msSinceSpawn() < until && child.running()) {
        for (auto& [id, window] : windows_)
            if (!window.reported && window.seen.drawnMs >= 0 && (!wanted || wanted(window.seen))) {
                window.reported = true;
                return window.seen;
            }
        pump(child, 10);
    }
    return std::nullopt;
}

bool XScreen::waitUntilStill(testing::Child& child, xcb_window_t window, double afterMs, int quietMs, int timeoutMs)
{
    const double until = child.msSinceSpawn() + timeoutMs;
    while (child.msSinceSpawn() < until && child.running()) {
        auto found = windows_.find(window);
        if (found == windows_.end())
            return false;
        const double last = found->second.seen.lastDrawMs;
        if (last > afterMs && child.msSinceSpawn() - last >= quietMs)
            return true;
        pump(child, quietMs);
    }
    return false;
}

void XScreen::follow(testing::Child& child, int ms)
{
    const double until = child.msSinceSpawn() + ms;
    for (double now = child.msSinceSpawn(); now < until; now = child.msSinceSpawn())
        pump(child, static_cast<int>(until - now) + 1);
}

void XScreen::closeWindow(xcb_window_t window)
{
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = window;
    close.type = atom("_NET_CLOSE_WINDOW");
    close.data.data32[0] = XCB_CURRENT_TIME;
    close.data.data32[1] = 2; // from a pager or taskbar, which the window manager obeys as a user's request
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&close));
    xcb_flush(connection_);
}

} // namespace bench
