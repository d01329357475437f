// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/busprobe.h"
#include "forms/messages.h"

#include <QApplication>

namespace forms {

// The program's application object. When no desktop can be opened, Qt would print its
// list of platform plugins with advice to reinstall and then abort; this one says in
// one line which display it could not open and leaves with status 1. The buses are asked
// while Qt connects, and settled before anything of the program's own reaches them.
class Application : private detail::HeldMessages, private BusProbe, public QApplication {
public:
    Application(int& argc, char** argv);
};

} // namespace forms
