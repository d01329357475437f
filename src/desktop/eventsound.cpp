// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/eventsound.h"

#include "desktop/desktopsettings.h"

#include <canberra.h>
#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace desktop {

namespace {

constexpr const char* eventId = "bell-window-system";
constexpr const char* applicationId = "cat.orvalleda.garbivolta";

using Clock = std::chrono::steady_clock;

// How long the end of the program waits for the thread to leave the sound library.
constexpr auto stopWait = std::chrono::milliseconds(200);
// How long isOpen waits for a connection that is being made.
constexpr auto openWait = std::chrono::seconds(5);

} // namespace

struct EventSound::Player {
    enum class State { Opening, Open, Unavailable };
    enum class Job { None, Connect, Play };

    DesktopSoundSettings desktop;
    // Only the thread touches the context.
    ca_context* context = nullptr;

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Opening;
    Job job = Job::Connect;
    bool busy = true; // a job handed over and not yet done
    Clock::time_point lastAttempt = Clock::now();
    Clock::time_point handedAt = Clock::now(); // when the job under way was handed over
    bool stopping = false;
    bool finished = false;

    ~Player()
    {
        if (context)
            ca_context_destroy(context);
    }

    // Connecting and loading the sound take the server some 10 ms, and a server that has
    // stopped can keep them waiting much longer: done here, away from the windows.
    bool connect()
    {
        if (context)
            ca_context_destroy(std::exchange(context, nullptr));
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
        // The one time the sound file is read and decoded. Switched off on the desktop is
        // still the sound server's answer: beeps stay silent.
        const int cached = ca_context_cache(context, CA_PROP_EVENT_ID, eventId, nullptr);
        return cached == CA_SUCCESS || cached == CA_ERROR_DISABLED;
    }

    bool playOnce()
    {
        // From the server's cache: without the cache control libcanberra reads and
        // decodes the file again for every play.
        const int played = ca_context_play(context, 0, CA_PROP_EVENT_ID, eventId,
                                                    CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
        return played == CA_SUCCESS || played == CA_ERROR_DISABLED;
    }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return job != Job::None || stopping; });
            if (stopping)
                break;
            const Job now = std::exchange(job, Job::None);
            lock.unlock();
            const bool done = now == Job::Connect ? connect() : playOnce();
            lock.lock();
            busy = false;
            if (now == Job::Connect || !done) {
                // A play that fails has lost the server; the next beep after the interval
                // tries again.
                state = done ? State::Open : State::Unavailable;
                if (!done)
                    lastAttempt = Clock::now();
            }
            changed.notify_all();
        }
        finished = true;
        changed.notify_all();
    }
};

EventSound::EventSound() : player_(std::make_shared<Player>())
{
    // Read here: the desktop's settings come over the application's own X connection.
    player_->desktop = desktopSoundSettings();
    thread_ = std::thread([player = player_] { player->run(); });
    pthread_setname_np(thread_.native_handle(), "eventsound");
}

EventSound::~EventSound()
{
    std::unique_lock lock(player_->mutex);
    player_->stopping = true;
    player_->changed.notify_all();
    const bool finished = player_->changed.wait_for(lock, stopWait, [this] { return player_->finished; });
    lock.unlock();
    // The thread holds the player too: one held up in the sound library (a server that has
    // stopped answering) finishes with it whenever that returns, or goes with the process.
    if (finished)
        thread_.join();
    else
        thread_.detach();
}

bool EventSound::isOpen() const
{
    std::unique_lock lock(player_->mutex);
    player_->changed.wait_for(lock, openWait, [this] { return player_->state != Player::State::Opening; });
    return player_->state == Player::State::Open;
}

bool EventSound::play()
{
    Player& p = *player_;
    {
        std::lock_guard lock(p.mutex);
        if (p.busy)
            return p.state == Player::State::Open && Clock::now() - p.handedAt < stallAfter;
        if (p.state == Player::State::Unavailable) {
            if (Clock::now() - p.lastAttempt < reconnectInterval)
                return false;
            p.state = Player::State::Opening;
            p.lastAttempt = Clock::now();
            p.job = Player::Job::Connect;
            p.busy = true;
            p.handedAt = Clock::now();
            p.changed.notify_all();
            return false; // this beep is the bell's; the next ones, once connected, the server's
        }
        p.job = Player::Job::Play;
        p.busy = true;
        p.handedAt = Clock::now();
    }
    p.changed.notify_all();
    return true;
}

} // namespace desktop
