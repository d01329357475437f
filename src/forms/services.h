// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <random>

namespace forms {

// The side effects of the run time that tests must be able to script or observe:
// the random generator, the beep, the clock that drives timers, and the two ways the
// program can end. The program reaches them only through the free functions below.
class Services {
public:
    virtual ~Services() = default;

    // One uniform draw in [0, 1), never 1.0.
    virtual float Rnd() = 0;
    // Starts the generator anew from the clock.
    virtual void Randomize() = 0;
    virtual void Beep() = 0;
    // Whether timers tick by the real clock; when false, ticks are delivered by hand.
    virtual bool realTimers() const { return true; }
    // Ends the program with the status; must not return.
    [[noreturn]] virtual void end(int status) = 0;
    // Reports a run-time error and ends the program; must not return.
    [[noreturn]] virtual void fail(int number, const QString& message) = 0;
};

class EventSound;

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
    std::unique_ptr<EventSound> sound_;
};

// Installs the run time for the life of the application object: services (the real ones
// open the event sound once the first window has painted its first frame), fonts, Qt's own texts in Catalan, what
// assistive technology is told about the controls, and the rule that the program ends
// when its last window is unloaded.
class Runtime {
public:
    explicit Runtime(Services* services = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Services& services();

private:
    Services* previous_;
};

float Rnd();
void Randomize();
void Beep();
// Ends the program at once: every window goes, and no further handler runs.
[[noreturn]] void End();

} // namespace forms
