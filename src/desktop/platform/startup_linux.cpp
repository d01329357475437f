// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/platform/startup.h"

#include "desktop/startupchecks.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <glib.h>
#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace desktop::platform {

namespace {

// Qt's window-system plugins on Linux, by the names QT_QPA_PLATFORM takes.
constexpr const char* knownPlatforms[] = {
    "xcb", "wayland", "wayland-egl", "wayland-brcm", "wayland-xcomposite-egl", "wayland-xcomposite-glx",
    "offscreen", "minimal", "minimalegl", "eglfs", "linuxfb", "vnc", "vkkhrdisplay", "directfb", "bsdfb",
};

// Where Qt looks for window-system plugins: the directory named by the environment, the
// plugin path's, the installation's and the program's own.
QStringList platformPluginDirectories()
{
    QStringList directories;
    if (const QString direct = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !direct.isEmpty())
        directories << direct;
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        directories << path + QStringLiteral("/platforms");
    directories << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    directories << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/platforms");
    return directories;
}

bool hasPluginFile(const QString& pattern)
{
    for (const QString& directory : platformPluginDirectories())
        if (!QDir(directory).entryList({pattern}, QDir::Files).isEmpty())
            return true;
    return false;
}

// Debian's qt6-wayland brings libqwayland-generic.so ("wayland") and libqwayland-egl.so.
bool hasWaylandPlugin()
{
    return hasPluginFile(QStringLiteral("libqwayland-*.so"));
}

bool isKnownPlatform(const QByteArray& name)
{
    for (const char* known : knownPlatforms)
        if (name == known)
            return true;
    return hasPluginFile(QStringLiteral("libq%1.so").arg(QString::fromLocal8Bit(name)));
}

// Empty when a compositor takes the connection; otherwise where it was looked for and why
// it is not there.
QByteArray waylandSocketProblem(const QByteArray& name)
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return {}; // a connection handed over by whoever started us
    QByteArray path = name;
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return "XDG_RUNTIME_DIR is not set";
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return printable(path) + ": the path is too long";
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    ::close(fd);
    if (answered)
        return {};
    return printable(path) + ": " + std::strerror(error);
}

// The plugin's name in one entry of QT_QPA_PLATFORM's `;`-separated list: NAME or NAME:OPTIONS.
QByteArray pluginName(const QByteArray& entry)
{
    return entry.split(':').first().trimmed();
}

// Where Qt would start on Wayland, makes sure it can, or moves it to X, or stops. Whether
// Qt then starts on X.
bool checkWayland()
{
    QList<QByteArray> platforms = qgetenv("QT_QPA_PLATFORM").split(';');
    platforms.removeIf([](const QByteArray& entry) { return entry.trimmed().isEmpty(); });
    for (const QByteArray& entry : platforms)
        if (!isKnownPlatform(pluginName(entry)))
            refuseToStart("QT_QPA_PLATFORM=" + quoted(qgetenv("QT_QPA_PLATFORM")) +
                          " names no window system Qt knows (xcb for X, wayland for Wayland)");

    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray waylandDisplay =
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("wayland-0") : qgetenv("WAYLAND_DISPLAY");
    const bool chosen = !platforms.isEmpty();
    if (chosen && !pluginName(platforms.first()).startsWith("wayland"))
        return pluginName(platforms.first()) == "xcb";
    if (!chosen && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qgetenv("XDG_SESSION_TYPE") != "wayland")
        return true; // not a Wayland session: Qt goes to X
    // What is left to run on when Wayland cannot be: the next plugins asked for, else X.
    QByteArray instead;
    if (chosen)
        instead = platforms.mid(1).join(';');
    else if (!display.isEmpty())
        instead = "xcb";

    if (!hasWaylandPlugin()) {
        if (!instead.isEmpty()) {
            qputenv("QT_QPA_PLATFORM", instead); // XWayland, as the desktop intends for programs without Wayland
            return pluginName(instead.split(';').first()) == "xcb";
        }
        if (chosen)
            refuseToStart("QT_QPA_PLATFORM asks for Wayland, but Qt's Wayland plugin is not installed "
                          "(the Debian package qt6-wayland)");
        refuseToStart("this is a Wayland session, but Qt's Wayland plugin is not installed (the Debian package "
                      "qt6-wayland) and there is no X display to run on instead (DISPLAY is not set)");
    }
    const QByteArray problem = waylandSocketProblem(waylandDisplay);
    if (problem.isEmpty())
        return false;
    if (instead.isEmpty())
        refuseToStart("cannot open the Wayland display " + quoted(waylandDisplay) + " (" + problem +
                      "): the game needs a graphical desktop");
    std::fprintf(stderr, "garbivolta: the Wayland display %s does not answer (%s): the game runs on %s instead\n",
                 quoted(waylandDisplay).constData(), problem.constData(),
                 instead == "xcb" ? ("the X display " + quoted(display)).constData() : quoted(instead).constData());
    qputenv("QT_QPA_PLATFORM", instead);
    return pluginName(instead.split(';').first()) == "xcb";
}

// Asked of the X server before Qt: without a display Qt would print its list of platform
// plugins, with advice to reinstall, and abort.
void checkXDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        refuseToStart("no display to open (DISPLAY is not set): the game needs a graphical desktop");
    xcb_connection_t* x = xcb_connect(display.constData(), nullptr);
    const bool opened = xcb_connection_has_error(x) == 0;
    xcb_disconnect(x);
    if (!opened)
        refuseToStart("cannot open the display " + quoted(display) + ": the game needs a graphical desktop");
}

// GLib's and GIO's messages (the desktop settings) as the program's own lines; their
// debugging chatter is not the player's.
GLogWriterOutput writeGLibMessage(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    if (level & (G_LOG_LEVEL_DEBUG | G_LOG_LEVEL_INFO))
        return G_LOG_WRITER_HANDLED;
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "MESSAGE") != 0)
            continue;
        const QByteArray text = fields[i].length < 0
                                    ? QByteArray(static_cast<const char*>(fields[i].value))
                                    : QByteArray(static_cast<const char*>(fields[i].value), fields[i].length);
        std::fprintf(stderr, "garbivolta: %s\n", printable(text.simplified()).constData());
    }
    return G_LOG_WRITER_HANDLED;
}

} // namespace

void checkWindowSystem()
{
    if (checkWayland())
        checkXDisplay();
    // The sound server's client library prints its warnings (a read-only home without a
    // cookie, say) to the terminal as they are; the system log keeps them instead.
    if (!qEnvironmentVariableIsSet("PULSE_LOG_SYSLOG") && !qEnvironmentVariableIsSet("PULSE_LOG_JOURNAL"))
        qputenv("PULSE_LOG_SYSLOG", "1");
    g_log_set_writer_func(writeGLibMessage, nullptr, nullptr);
}

// A program started from a terminal has it as its standard error already.
void reachStandardError() {}

} // namespace desktop::platform
