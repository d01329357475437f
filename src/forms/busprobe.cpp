// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/busprobe.h"

#include "forms/childprocess.h"
#include "forms/sharedlibrary.h"
#include "forms/startupchecks.h"

#include <QFileInfo>
#include <QList>
#include <QtGlobal>

#include <cstdio>

#include <dbus/dbus.h>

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

// The functions of libdbus the child calls. libdbus is Qt's (its bus module links it), so
// it is in the process before main; it is looked up rather than linked, so that what the
// program links stays what it links without the probe.
struct DBusLibrary {
    decltype(&dbus_error_init) error_init;
    decltype(&dbus_error_free) error_free;
    decltype(&dbus_connection_open_private) connection_open_private;
    decltype(&dbus_bus_register) bus_register;
    decltype(&dbus_message_new_method_call) message_new_method_call;
    decltype(&dbus_message_set_auto_start) message_set_auto_start;
    decltype(&dbus_connection_send_with_reply_and_block) connection_send_with_reply_and_block;
    decltype(&dbus_message_get_args) message_get_args;
    decltype(&dbus_message_unref) message_unref;
};

// Connects as a client of a message bus; says which bus it tries, then that it answered.
// Null when the bus refused, which Qt copes with by itself. libdbus waits as long as the
// bus takes: the child may, the program does not wait for it beyond the bound.
DBusConnection* reach(const DBusLibrary& dbus, int out, const char* which, const QByteArray& address)
{
    say(out, QByteArray(which) + ' ' + address);
    DBusError error;
    dbus.error_init(&error);
    DBusConnection* connection = dbus.connection_open_private(address.constData(), &error);
    if (connection && !dbus.bus_register(connection, &error))
        connection = nullptr; // the child ends soon: nothing to close
    dbus.error_free(&error);
    if (connection)
        say(out, "answered");
    return connection;
}

// Where the accessibility bus is, as the session bus says; empty when nothing runs it.
// Asking must not start it.
QByteArray accessibilityBusAddress(const DBusLibrary& dbus, DBusConnection* session)
{
    DBusMessage* question =
        dbus.message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    if (!question)
        return {};
    dbus.message_set_auto_start(question, false);
    DBusError error;
    dbus.error_init(&error);
    DBusMessage* reply = dbus.connection_send_with_reply_and_block(session, question, DBUS_TIMEOUT_INFINITE, &error);
    dbus.message_unref(question);
    const char* address = nullptr;
    QByteArray found;
    if (reply && dbus.message_get_args(reply, &error, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID))
        found = address;
    if (reply)
        dbus.message_unref(reply);
    dbus.error_free(&error);
    return found;
}

// In the child: the buses Qt's bridge would meet, in its order, asked with the libdbus
// already in the process: the child loads nothing, and does little but wait for the buses'
// answers. It runs beside the program's start, often on the same processor, so what it
// costs the first frame waits for. The child is forked before the application object is
// made, while the program has no thread but its main one (none of the libraries it links
// starts one as it loads, the sanitizers' included), so that the loader's and the
// allocator's locks are free in it, and before anything has used libdbus.
// Without libdbus the child says nothing, which is the answer "cannot tell": Qt meets the
// buses itself, as it would have without the probe.
void probe(int out)
{
    DBusLibrary dbus;
    if (!loadLibrary("libdbus-1.so.3",
                     {librarySymbol("dbus_error_init", dbus.error_init),
                      librarySymbol("dbus_error_free", dbus.error_free),
                      librarySymbol("dbus_connection_open_private", dbus.connection_open_private),
                      librarySymbol("dbus_bus_register", dbus.bus_register),
                      librarySymbol("dbus_message_new_method_call", dbus.message_new_method_call),
                      librarySymbol("dbus_message_set_auto_start", dbus.message_set_auto_start),
                      librarySymbol("dbus_connection_send_with_reply_and_block", dbus.connection_send_with_reply_and_block),
                      librarySymbol("dbus_message_get_args", dbus.message_get_args),
                      librarySymbol("dbus_message_unref", dbus.message_unref)}))
        return;
    DBusConnection* session = nullptr;
    if (const QByteArray address = sessionBusAddress(); !address.isEmpty())
        session = reach(dbus, out, "session", address);
    QByteArray accessibility = qgetenv("AT_SPI_BUS_ADDRESS");
    if (accessibility.isEmpty() && session) {
        say(out, "session " + sessionBusAddress());
        accessibility = accessibilityBusAddress(dbus, session);
        say(out, "answered");
    }
    if (!accessibility.isEmpty())
        reach(dbus, out, "accessibility", accessibility);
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
    // The desktop portal is on the session bus just turned off: Qt 6.8's services would
    // still ask it for its version, and leave that call's objects behind at exit.
    qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
}

} // namespace forms
