// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/desktop.h"

#include "forms/busprobe.h"

namespace forms {

namespace detail {

AskedBuses::AskedBuses() : probe_(std::make_unique<BusProbe>()) {}

AskedBuses::~AskedBuses() = default;

void AskedBuses::settle()
{
    probe_->settle();
}

} // namespace detail

// The messages are held while the base class connects, which comes first.
Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    release();
    settle();
}

} // namespace forms
