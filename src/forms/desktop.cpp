// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/desktop.h"

#include "forms/busprobe.h"
#include "forms/desktopsettings.h"

namespace forms {

namespace detail {

// The buses are settled before the application object is made: Qt 6.8's X11 start opens
// the session bus inside QApplication's constructor (QGenericUnixServices), with no bound.
AskedFirst::AskedFirst() : probe_(std::make_unique<BusProbe>())
{
    askGSettingsAhead();
    probe_->settle();
}

AskedFirst::~AskedFirst() = default;

} // namespace detail

// The messages are held while the base class connects, which comes first.
Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    release();
}

} // namespace forms
