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
    ca_context* context = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    int pending = 0;
    bool stopping = false;
    std::thread thread;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return pending > 0 || stopping; });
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
        if (thread.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            wake.notify_one();
            thread.join();
        }
        if (context)
            ca_context_destroy(context);
    }
};

EventSound::EventSound() : player_(std::make_unique<Player>())
{
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS)
        return;
    const DesktopSoundSettings desktop = desktopSoundSettings();
    // Only the sound server: the ALSA backend would take the sound card from it, and
    // prints to the terminal when there is none.
    ca_context_set_driver(context, "pulse");
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "GARBIVOLTA", CA_PROP_APPLICATION_ID, applicationId,
                            CA_PROP_APPLICATION_ICON_NAME, applicationId, CA_PROP_CANBERRA_ENABLE,
                            desktop.eventSounds ? "1" : "0", nullptr);
    if (!desktop.theme.isEmpty())
        ca_context_change_props(context, CA_PROP_CANBERRA_XDG_THEME_NAME, desktop.theme.toUtf8().constData(),
                                nullptr);
    const bool open = ca_context_open(context) == CA_SUCCESS;
    const int cached = open ? ca_context_cache(context, CA_PROP_EVENT_ID, eventId, nullptr) : CA_ERROR_STATE;
    if (!open || (cached != CA_SUCCESS && cached != CA_ERROR_DISABLED)) {
        ca_context_destroy(context);
        return;
    }
    player_->context = context;
    player_->thread = std::thread([player = player_.get()] { player->run(); });
}

EventSound::~EventSound() = default;

bool EventSound::isOpen() const
{
    return player_->context != nullptr;
}

void EventSound::play()
{
    if (!player_->context)
        return;
    {
        std::lock_guard lock(player_->mutex);
        ++player_->pending;
    }
    player_->wake.notify_one();
}

} // namespace forms
