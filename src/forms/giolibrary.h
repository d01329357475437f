// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// GIO names a member `signals`, which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

namespace forms {

// The functions of GIO that the program calls. GIO and the six
// libraries it brings (GObject, libffi, libmount...) are not linked: they would be loaded
// and relocated before main for every start, and only GNOME's sound settings use them, read
// in a child process: one forked at the start loads GIO itself (askGSettingsAhead), one
// forked later needs it loaded before the fork. GLib beneath it is Qt's, and linked.
struct GioLibrary {
    decltype(&g_settings_schema_source_get_default) settings_schema_source_get_default;
    decltype(&g_settings_schema_source_lookup) settings_schema_source_lookup;
    decltype(&g_settings_schema_has_key) settings_schema_has_key;
    decltype(&g_settings_schema_get_key) settings_schema_get_key;
    decltype(&g_settings_schema_key_get_value_type) settings_schema_key_get_value_type;
    decltype(&g_settings_schema_key_unref) settings_schema_key_unref;
    decltype(&g_settings_new_full) settings_new_full;
    decltype(&g_settings_get_string) settings_get_string;
    decltype(&g_settings_get_boolean) settings_get_boolean;
};

// GIO, loaded on the first call (libgio-2.0.so.0); null when it is not installed, and the
// answers it would have given are then those of a desktop without them. Call it in the
// process that uses it before it starts threads, or before the fork of a child that uses it.
const GioLibrary* gioLibrary();

} // namespace forms
