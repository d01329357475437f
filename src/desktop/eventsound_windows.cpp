// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/eventsound.h"

#include <windows.h>

namespace desktop {

// Windows' own default beep, from the user's sound scheme (and silent where the scheme
// gives it no sound). MessageBeep hands the sound to the system and returns at once, so
// there is no server to reach and no thread of the program's own.
struct EventSound::Player {};

EventSound::EventSound() = default;

EventSound::~EventSound() = default;

bool EventSound::isOpen() const
{
    return true;
}

bool EventSound::play()
{
    return MessageBeep(MB_OK) != 0;
}

} // namespace desktop
