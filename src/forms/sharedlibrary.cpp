// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/sharedlibrary.h"

#include <dlfcn.h>

#include <vector>

namespace forms {

bool loadLibrary(const char* soname, std::initializer_list<LibrarySymbol> symbols)
{
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    std::vector<void*> found;
    found.reserve(symbols.size());
    for (const auto& [name, slot] : symbols) {
        void* function = ::dlsym(library, name);
        if (!function) {
            ::dlclose(library);
            return false;
        }
        found.push_back(function);
    }
    auto next = found.begin();
    for (const auto& symbol : symbols)
        *symbol.second = *next++;
    return true;
}

} // namespace forms
