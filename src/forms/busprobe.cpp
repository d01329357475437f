// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/busprobe.h"

#include "forms/childprocess.h"
#include "forms/giolibrary.h"
#include "forms/startupchecks.h"

#include <QFileInfo>
#include <QList>
#include <QtGlobal>

#include <cstdio>

namespace forms {

namespace {

// Long enough for a bus on a loaded machine (it answers in milliseconds), short enough
// that the first window still comes within a couple of seconds.
constexpr long long boundMs = 1500;
// What the buses are set to when they did not answer: an address libdbus refuses at once.
constexpr const char* noBus = "disabled:";

void say(int out, const QByteArray& line)
{
    writeAll(out, line + '\n');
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
GDBusConnection* reach(const GioLibrary& gio, int out, const char* which, const QByteArray& address)
{
    say(out, QByteArray(which) + ' ' + address);
    GError* error = nullptr;
    const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* connection =
        gio.dbus_connection_new_for_address_sync(address.constData(), flags, nullptr, nullptr, &error);
    g_clear_error(&error);
    if (connection)
        say(out, "answered");
    return connection;
}

// In the child: the buses Qt's bridge would meet, in its order. GIO is loaded here, in the
// child, so that the program's own start never pays for it. That is safe only because the
// child is forked before the application object is made, while the program has no thread
// but its main one (none of the libraries it links starts one as it loads, the sanitizers'
// included): no other thread can hold the loader's or the allocator's locks at the fork.
// Without GIO the child says nothing, which is the answer "cannot tell": Qt meets the
// buses itself, as it would have without the probe.
void probe(int out)
{
    const GioLibrary* gio = gioLibrary();
    if (!gio)
        return;
    GDBusConnection* session = nullptr;
    if (const QByteArray address = sessionBusAddress(); !address.isEmpty())
        session = reach(*gio, out, "session", address);
    QByteArray accessibility = qgetenv("AT_SPI_BUS_ADDRESS");
    if (accessibility.isEmpty() && session) {
        // Where the accessibility bus is, if it runs; asking must not start it.
        say(out, "session " + sessionBusAddress());
        GError* error = nullptr;
        GVariant* reply = gio->dbus_connection_call_sync(
            session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
            G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, &error);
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
        reach(*gio, out, "accessibility", accessibility);
}

} // namespace

BusProbe::BusProbe() : question_(std::make_unique<ChildQuestion>(probe)) {}

BusProbe::~BusProbe() = default;

void BusProbe::settle()
{
    if (!question_ || question_->finish(boundMs))
        return;
    const QByteArray said = question_->answer();
    question_.reset();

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
