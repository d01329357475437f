// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/desktop.h"

#include "forms/busprobe.h"
#include "forms/desktopsettings.h"

namespace forms {

namespace detail {

AskedFirst::AskedFirst() : probe_(std::make_unique<BusProbe>())
{
    askGSettingsAhead();
}

AskedFirst::~AskedFirst() = default;

void AskedFirst::settle()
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
