// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/messages.h"

#include <QApplication>

#include <memory>

namespace forms {

class BusProbe;

namespace detail {
// Asks the desktop, on construction, what is best asked while the program has no thread
// but its main one: the session and accessibility buses, whose answer it waits for, and
// GNOME's sound settings, taken when the sound is first opened.
class AskedFirst {
protected:
    AskedFirst();
    ~AskedFirst();

private:
    std::unique_ptr<BusProbe> probe_;
};
} // namespace detail

// The program's application object. When no desktop can be opened, Qt would print its
// list of platform plugins with advice to reinstall and then abort; this one says in
// one line which display it could not open and leaves with status 1. The buses are asked,
// and settled, before Qt reaches them.
class Application : private detail::HeldMessages, private detail::AskedFirst, public QApplication {
public:
    Application(int& argc, char** argv);
};

} // namespace forms
