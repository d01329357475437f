// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/busprobe.h"

#include "forms/startupchecks.h"

#include <QFileInfo>
#include <QList>
#include <QtGlobal>

// GIO names a member `signals`, which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace forms {

namespace {

// Long enough for a bus on a loaded machine (it answers in milliseconds), short enough
// that the first window still comes within a couple of seconds.
constexpr long long boundMs = 1500;
// What the buses are set to when they did not answer: an address libdbus refuses at once.
constexpr const char* noBus = "disabled:";

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void say(int out, const QByteArray& line)
{
    const QByteArray text = line + '\n';
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(out, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

// The session bus as libdbus finds it, short of starting one of its own.
QByteArray sessionBusAddress()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime + "/bus")))
        return "unix:path=" + runtime + "/bus";
    return {};
}

// Connects as a client of a message bus; says which bus it tries, then that it answered.
// Null when the bus refused, which Qt copes with by itself.
GDBusConnection* reach(int out, const char* which, const QByteArray& address)
{
    say(out, QByteArray(which) + ' ' + address);
    GError* error = nullptr;
    const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* connection =
        g_dbus_connection_new_for_address_sync(address.constData(), flags, nullptr, nullptr, &error);
    g_clear_error(&error);
    if (connection)
        say(out, "answered");
    return connection;
}

// In the child: the buses Qt's bridge would meet, in its order.
void probe(int out)
{
    GDBusConnection* session = nullptr;
    if (const QByteArray address = sessionBusAddress(); !address.isEmpty())
        session = reach(out, "session", address);
    QByteArray accessibility = qgetenv("AT_SPI_BUS_ADDRESS");
    if (accessibility.isEmpty() && session) {
        // Where the accessibility bus is, if it runs; asking must not start it.
        say(out, "session " + sessionBusAddress());
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                      "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                                      G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, &error);
        g_clear_error(&error);
        say(out, "answered");
        if (reply) {
            const gchar* address = nullptr;
            g_variant_get(reply, "(&s)", &address);
            accessibility = address;
            g_variant_unref(reply);
        }
    }
    if (!accessibility.isEmpty())
        reach(out, "accessibility", accessibility);
}

} // namespace

BusProbe::BusProbe() : started_(nowMs())
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ends[0]);
        probe(ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    if (child_ < 0)
        ::close(ends[0]);
    else
        answers_ = ends[0];
}

BusProbe::~BusProbe()
{
    settle();
}

void BusProbe::settle()
{
    if (answers_ < 0)
        return;
    QByteArray said;
    bool ended = false;
    while (!ended) {
        const long long left = started_ + boundMs - nowMs();
        if (left <= 0)
            break;
        pollfd readable{answers_, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[512];
        const ssize_t n = ::read(answers_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0)
            said.append(buffer, n);
        else
            ended = true;
    }
    ::close(answers_);
    answers_ = -1;
    if (!ended)
        ::kill(child_, SIGKILL);
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (ended)
        return;

    // The last bus named without an answer after it is the one that did not answer.
    QList<QByteArray> lines = said.split('\n');
    lines.removeAll(QByteArray());
    if (lines.isEmpty() || lines.last() == "answered")
        return; // still starting: nothing reached a bus yet
    const QByteArray& last = lines.last();
    const qsizetype space = last.indexOf(' ');
    const QByteArray which = last.left(space);
    const QByteArray address = last.mid(space + 1);
    std::fprintf(stderr,
                 "garbivolta: the %s bus does not answer (%s): the game goes on without it, and no screen reader "
                 "can follow it\n",
                 which == "session" ? "session" : "accessibility", printable(address).constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", noBus);
    qunsetenv("AT_SPI_BUS_ADDRESS");
}

} // namespace forms
