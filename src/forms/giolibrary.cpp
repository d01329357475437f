// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/giolibrary.h"

#include "forms/sharedlibrary.h"

namespace forms {

const GioLibrary* gioLibrary()
{
    static const GioLibrary* const loaded = []() -> const GioLibrary* {
        static GioLibrary gio;
        const bool found = loadLibrary(
            "libgio-2.0.so.0",
            {librarySymbol("g_settings_schema_source_get_default", gio.settings_schema_source_get_default),
             librarySymbol("g_settings_schema_source_lookup", gio.settings_schema_source_lookup),
             librarySymbol("g_settings_schema_has_key", gio.settings_schema_has_key),
             librarySymbol("g_settings_schema_get_key", gio.settings_schema_get_key),
             librarySymbol("g_settings_schema_key_get_value_type", gio.settings_schema_key_get_value_type),
             librarySymbol("g_settings_schema_key_unref", gio.settings_schema_key_unref),
             librarySymbol("g_settings_new_full", gio.settings_new_full),
             librarySymbol("g_settings_get_string", gio.settings_get_string),
             librarySymbol("g_settings_get_boolean", gio.settings_get_boolean)});
        return found ? &gio : nullptr;
    }();
    return loaded;
}

} // namespace forms
