// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Minimises another program's top-level window as Windows' own desktop does, from a process
// of its own: "show" as the taskbar's Show desktop and Win+M do (ShowWindow), "command" as
// a window's menu or a key the shell handles does (WM_SYSCOMMAND SC_MINIMIZE).
//   minimise.exe show|command TITLE
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK visit(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && std::wcscmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    const bool show = argc == 3 && std::wcscmp(argv[1], L"show") == 0;
    if (argc != 3 || (!show && std::wcscmp(argv[1], L"command") != 0)) {
        std::fprintf(stderr, "usage: minimise.exe show|command TITLE\n");
        return 2;
    }
    Search search{argv[2], nullptr};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fprintf(stderr, "minimise: no window named %ls on the screen\n", argv[2]);
        return 1;
    }
    if (show)
        ShowWindowAsync(search.found, SW_MINIMIZE);
    else
        PostMessageW(search.found, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return 0;
}
