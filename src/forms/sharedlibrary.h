// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <initializer_list>
#include <utility>

namespace forms {

// Where one function found in a library is to be kept: its name, and the pointer to fill.
using LibrarySymbol = std::pair<const char*, void**>;

// Loads a library the program does not link, for what only some of its work needs (the
// sound, the desktop's settings), so that its start does not pay for it: by its versioned
// name alone, which the loader looks for where LD_LIBRARY_PATH says and in the system's
// directories, never in the directory the program was started from. Fills every pointer
// given and returns true; false, with the pointers untouched, when the library or any of
// the functions is missing. What was loaded stays loaded for the rest of the run.
//
// The loader takes locks that another thread may hold at a fork: in a child process of a
// program that has started threads, only what was loaded before the fork is safe to use.
bool loadLibrary(const char* soname, std::initializer_list<LibrarySymbol> symbols);

// One entry for loadLibrary: the function called `name` into `slot`, a pointer typed after
// the library's own declaration (decltype(&function)), so that calls through it are checked.
template <typename Function>
LibrarySymbol librarySymbol(const char* name, Function*& slot)
{
    return {name, reinterpret_cast<void**>(&slot)};
}

} // namespace forms
