// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/eventsound.h"

#include "forms/desktopsettings.h"

#include <canberra.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace forms {

namespace {

constexpr const char* eventId = "bell-window-system";
constexpr const char* applicationId = "cat.orvalleda.garbivolta";

} // namespace

struct EventSound::Player {
    enum class State { Opening, Open, Unavailable };

    DesktopSoundSettings desktop;
    ca_context* context = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Opening;
    int pending = 0;
    bool stopping = false;
    std::thread thread;

    // Connecting and loading the sound take the server some 10 ms: done here, so that the
    // program's first window does not wait for them.
    bool open()
    {
        if (ca_context_create(&context) != CA_SUCCESS)
            return false;
        // Only the sound server: the ALSA backend would take the sound card from it, and
        // prints to the terminal when there is none.
        ca_context_set_driver(context, "pulse");
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "GARBIVOLTA", CA_PROP_APPLICATION_ID,
                                applicationId, CA_PROP_APPLICATION_ICON_NAME, applicationId, CA_PROP_CANBERRA_ENABLE,
                                desktop.eventSounds ? "1" : "0", nullptr);
        if (!desktop.theme.isEmpty())
            ca_context_change_props(context, CA_PROP_CANBERRA_XDG_THEME_NAME, desktop.theme.toUtf8().constData(),
                                    nullptr);
        if (ca_context_open(context) != CA_SUCCESS)
            return false;
        // Switched off on the desktop is still the sound server's answer: beeps stay silent.
        const int cached = ca_context_cache(context, CA_PROP_EVENT_ID, eventId, nullptr);
        return cached == CA_SUCCESS || cached == CA_ERROR_DISABLED;
    }

    void run()
    {
        const bool opened = open();
        std::unique_lock lock(mutex);
        state = opened ? State::Open : State::Unavailable;
        changed.notify_all();
        if (!opened)
            return;
        for (;;) {
            changed.wait(lock, [this] { return pending > 0 || stopping; });
            if (stopping)
                return;
            --pending;
            lock.unlock();
            ca_context_play(context, 0, CA_PROP_EVENT_ID, eventId, nullptr);
            lock.lock();
        }
    }

    ~Player()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
        if (context)
            ca_context_destroy(context);
    }
};

EventSound::EventSound() : player_(std::make_unique<Player>())
{
    // Read here: the desktop's settings come over the application's own X connection.
    player_->desktop = desktopSoundSettings();
    player_->thread = std::thread([player = player_.get()] { player->run(); });
}

EventSound::~EventSound() = default;

bool EventSound::isOpen() const
{
    std::unique_lock lock(player_->mutex);
    player_->changed.wait(lock, [this] { return player_->state != Player::State::Opening; });
    return player_->state == Player::State::Open;
}

bool EventSound::play()
{
    {
        std::lock_guard lock(player_->mutex);
        if (player_->state != Player::State::Open)
            return false;
        ++player_->pending;
    }
    player_->changed.notify_all();
    return true;
}

} // namespace forms
