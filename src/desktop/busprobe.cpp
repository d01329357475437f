// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/busprobe.h"

#include "desktop/startupchecks.h"

#include <QFileInfo>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include <dbus/dbus.h>

namespace desktop {

namespace {

// Long enough for a bus on a loaded machine (it answers in milliseconds), short enough
// that the first window still comes within a couple of seconds.
constexpr std::chrono::milliseconds bound{1500};
// What the buses are set to when they did not answer: an address libdbus refuses at once.
constexpr const char* noBus = "disabled:";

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

// How far the asking has come: the bus it is waiting on, and whether it is done.
struct Progress {
    std::mutex mutex;
    std::condition_variable changed;
    const char* bus = nullptr;
    QByteArray address;
    bool done = false;
};

// Sends the call and waits for whatever comes back: a reply, an error, or the connection's
// end. A bus that never answers keeps it waiting for ever, handshake and all (libdbus
// times out neither).
DBusMessage* call(DBusConnection* connection, DBusMessage* question)
{
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, question, DBUS_TIMEOUT_INFINITE, &error);
    dbus_message_unref(question);
    dbus_error_free(&error);
    return reply;
}

void unref(DBusMessage* message)
{
    if (message)
        dbus_message_unref(message);
}

// A private connection to the bus that has said hello (or refused); null when the bus did
// not take the connection, which costs nothing: Qt meets the same refusal at once.
DBusConnection* reach(const QByteArray& address)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address.constData(), &error);
    dbus_error_free(&error);
    if (connection)
        unref(call(connection,
                   dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello")));
    return connection;
}

void close(DBusConnection* connection)
{
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

// Where the accessibility bus is, as the session bus says; empty when nothing runs it.
// Asking must not start it.
QByteArray accessibilityBusAddress(DBusConnection* session)
{
    DBusMessage* question = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    dbus_message_set_auto_start(question, false);
    DBusMessage* reply = call(session, question);
    const char* address = nullptr;
    QByteArray found;
    if (reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID))
        found = address;
    unref(reply);
    return found;
}

// The buses Qt's bridge would meet, in its order, each named in `progress` before it is asked.
void ask(Progress& progress, const QByteArray& session, QByteArray accessibility)
{
    const auto asking = [&progress](const char* bus, const QByteArray& address) {
        std::lock_guard lock(progress.mutex);
        progress.bus = bus;
        progress.address = address;
    };
    if (!session.isEmpty()) {
        asking("session", session);
        if (DBusConnection* connection = reach(session)) {
            if (accessibility.isEmpty())
                accessibility = accessibilityBusAddress(connection);
            close(connection);
        }
    }
    if (!accessibility.isEmpty()) {
        asking("accessibility", accessibility);
        if (DBusConnection* connection = reach(accessibility))
            close(connection);
    }
    std::lock_guard lock(progress.mutex);
    progress.done = true;
    progress.changed.notify_all();
}

} // namespace

void settleBuses()
{
    auto progress = std::make_shared<Progress>();
    std::thread asker([progress, session = sessionBusAddress(), accessibility = qgetenv("AT_SPI_BUS_ADDRESS")] {
        ask(*progress, session, accessibility);
    });
    std::unique_lock lock(progress->mutex);
    if (progress->changed.wait_for(lock, bound, [&progress] { return progress->done; })) {
        lock.unlock();
        asker.join();
        return;
    }
    const char* const bus = progress->bus;
    const QByteArray address = progress->address;
    lock.unlock();
    // Held by a bus that never answers, on a connection of its own: it goes with the process.
    asker.detach();

    std::fprintf(stderr,
                 "garbivolta: the %s bus does not answer (%s): the game goes on without it, and no screen reader "
                 "can follow it\n",
                 bus, printable(address).constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", noBus);
    qunsetenv("AT_SPI_BUS_ADDRESS");
    // The desktop portal is on the session bus just turned off: Qt 6.8's services would
    // still ask it for its version, and leave that call's objects behind at exit.
    qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
}

} // namespace desktop
