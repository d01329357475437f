// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

namespace forms {

// The desktop's own event sound for a beep: "bell-window-system" from the user's
// freedesktop sound theme, played through the sound server (PulseAudio, or PipeWire in
// its place) by libcanberra, so that it follows the theme and the desktop's switch for
// event sounds. A thread of its own connects to the server, loads the sound into the
// server's cache once, and then makes the plays: each waits for the server's answer,
// which takes milliseconds, so a beep costs the caller next to nothing.
class EventSound {
public:
    EventSound();
    ~EventSound();
    EventSound(const EventSound&) = delete;
    EventSound& operator=(const EventSound&) = delete;

    // Whether beeps go to the sound server: it took the connection and has the sound
    // (or the desktop switched event sounds off, and beeps are rightly silent). Waits
    // for the connection to be made or refused.
    bool isOpen() const;
    // Asks for one play and returns at once; false, and nothing played, while the
    // connection is still being made or was refused.
    bool play();

private:
    struct Player;
    std::unique_ptr<Player> player_;
};

} // namespace forms
