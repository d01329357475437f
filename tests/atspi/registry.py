# SPDX-FileCopyrightText: 2027 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Waits for the accessibility bus's registry to say that it is ready, as every version
of it says so: on the bus, not in anyone's log.
  registry.py SECONDS                       the registry answers
  registry.py SECONDS PID EVENT...          process PID listens to each event named, and
                                            its connection takes them off the bus
An event is named as a screen reader registers it (window:activate,
object:state-changed:focused); the registry lists it in its own spelling
(Window:Activate:, Object:StateChanged:Focused), which is read back to that form.
Exits 0 once it holds, 1 with what is missing when the seconds are over or the
process has ended."""

import re
import sys
import time

from gi.repository import Gio, GLib


def call(bus, name, path, interface, method, args=None):
    return bus.call_sync(name, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 2000, None).unpack()


def accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


def event_name(registered):
    """Window:Activate: -> window:activate; Object:StateChanged:Focused -> object:state-changed:focused."""
    words = [re.sub(r"(?<=[a-z])(?=[A-Z])", "-", part).lower() for part in registered.split(":")]
    while words and not words[-1]:
        words.pop()
    return ":".join(words)


def listening(bus, pid):
    """The process's connections the registry sends events to, each with those events."""
    connections = {}
    owners = {}
    for connection, registered in call(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                       "org.a11y.atspi.Registry", "GetRegisteredEvents")[0]:
        if connection not in owners:
            try:
                owners[connection] = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                          GLib.Variant("(s)", (connection,)))[0]
            except GLib.Error:  # gone since the registry answered
                owners[connection] = None
        if owners[connection] == pid:
            connections.setdefault(connection, set()).add(event_name(registered))
    return connections


def answers(bus, connection):
    """Whether the connection takes messages off the bus: a listener answers a ping only
    from its event loop, so one that has registered but is not yet running stays silent."""
    try:
        bus.call_sync(connection, "/", "org.freedesktop.DBus.Peer", "Ping", None, None,
                      Gio.DBusCallFlags.NONE, 500, None)
        return True
    except GLib.Error:
        return False


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def main():
    if len(sys.argv) < 2 or len(sys.argv) == 3:
        sys.exit("usage: registry.py SECONDS [PID EVENT...]")
    deadline = time.monotonic() + float(sys.argv[1])
    pid = int(sys.argv[2]) if len(sys.argv) > 2 else None
    wanted = set(sys.argv[3:])
    missing = "an answer"
    bus = None
    while time.monotonic() < deadline:
        if pid is not None and not alive(pid):
            sys.stderr.write("registry.py: process %d ended before it listened\n" % pid)
            return 1
        try:
            bus = bus or accessibility_bus()
            connections = listening(bus, pid)
            if pid is None:
                return 0
            events = set().union(*connections.values())
            missing = "process %d to listen to %s" % (pid, ", ".join(sorted(wanted - events)))
            for connection, its in connections.items():
                if wanted <= its:
                    if answers(bus, connection):
                        return 0
                    missing = "process %d to take the events from the bus (%s)" % (pid, connection)
        except GLib.Error as error:  # the bus or the registry not up yet
            missing = "an answer (%s)" % error.message
            bus = None if bus is not None and bus.is_closed() else bus
        time.sleep(0.05)
    sys.stderr.write("registry.py: still waiting for %s\n" % missing)
    return 1


sys.exit(main())
