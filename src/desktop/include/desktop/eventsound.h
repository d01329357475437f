// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <thread>

namespace desktop {

// The desktop's own event sound for a beep: "bell-window-system" from the user's
// freedesktop sound theme, played through the sound server (PulseAudio, or PipeWire in
// its place) by libcanberra, so that it follows the theme and the desktop's switch for
// event sounds. A thread of its own connects to the server, loads the sound into the
// server's cache once, and then makes the plays from that cache: each waits for the
// server's answer, so the caller only hands it over.
//
// Nothing waits on the sound server: a play is taken only when the thread is free for it
// at once, and otherwise refused, never kept for later (a server that stalls would
// otherwise play a burst of stale beeps when it wakes). A server that goes away is
// reconnected on a later beep, at most once every reconnectInterval.
//
// On Windows (eventsound_windows.cpp) the beep is the system's default sound, from the
// user's sound scheme, which Windows plays without keeping the caller: no thread, and
// always open.
class EventSound {
public:
    static constexpr std::chrono::seconds reconnectInterval{3};
    // A play takes the server well under a millisecond. One still under way after this
    // long has met a server that stopped answering: the beeps after it are the X bell's.
    static constexpr std::chrono::milliseconds stallAfter{30};

    // Starts the thread, which connects at once.
    EventSound();
    // Takes a moment at most: a thread held up inside the sound library is left to
    // finish on its own, or to go with the process.
    ~EventSound();
    EventSound(const EventSound&) = delete;
    EventSound& operator=(const EventSound&) = delete;

    // Whether beeps go to the sound server: it took the connection and has the sound
    // (or the desktop switched event sounds off, and beeps are rightly silent). Waits,
    // a few seconds at most, for a connection under way to be made or refused.
    bool isOpen() const;
    // Hands one play to the thread and returns at once. True when the beep is the
    // server's: played, or dropped while the previous play is still under way (its sound
    // goes on; a bell on top of it would be two sounds). False, and nothing played, when
    // the caller is to ring the X bell: no server, one being reached, or one that has
    // stopped answering (a play under way for longer than stallAfter).
    bool play();

private:
    struct Player;
    std::shared_ptr<Player> player_; // shared with the thread, which may outlive this object
    std::thread thread_;
};

} // namespace desktop
