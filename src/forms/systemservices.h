// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/services.h"

#include <cstdint>
#include <memory>
#include <random>

namespace desktop {
class EventSound;
}

namespace forms {

// One 32-bit output of the generator as a draw in [0, 1): its top 24 bits scaled by
// 2^-24, so that every draw is exact in a float and the largest is 1 - 2^-24. Scaling
// all 32 bits in float arithmetic would round the top values up to 1.0.
constexpr float drawFromBits(std::uint32_t bits)
{
    return static_cast<float>(bits >> 8) * 0x1p-24f;
}

// The services of a real run: a seeded Mersenne Twister, the desktop's beep, and an
// end that leaves the process at once.
class SystemServices final : public Services {
public:
    SystemServices();
    ~SystemServices() override;
    SystemServices(SystemServices&&) noexcept;
    SystemServices& operator=(SystemServices&&) noexcept;
    float Rnd() override;
    // Starts the generator from a fixed seed, for runs that must repeat exactly.
    void seed(std::uint32_t value) { generator_.seed(value); }
    void Randomize() override;
    // Starts connecting to the sound server and loading the desktop's event sound, once;
    // until that is done, and whenever the server cannot take a play at once, Beep rings
    // the X bell.
    void openSound();
    // Whether a beep reaches the sound server rather than the X bell; waits a few seconds
    // at most for a connection under way.
    bool soundIsOpen() const;
    void Beep() override;
    [[noreturn]] void end(int status) override;
    [[noreturn]] void fail(int number, const QString& message) override;

private:
    std::mt19937 generator_;
    std::unique_ptr<desktop::EventSound> sound_;
};

// The one set of system services of the process, made on first use.
SystemServices& systemServices();

} // namespace forms
