# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The game as a screen reader meets it: started in its own process, read over AT-SPI
from outside, and driven with real key presses through the X server (xdotool)."""

import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what, flush=True)


def start_game(binary, args=()):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # What the game writes on its terminal is kept, for terminal() and for the test's log.
    output = tempfile.TemporaryFile(mode="w+", encoding="utf-8", errors="replace")
    game = subprocess.Popen([binary, *args], env=env, stderr=output)
    game.output = output
    return game


def terminal(game):
    """The lines the game has written on its terminal so far."""
    game.output.seek(0)
    return game.output.read().splitlines()


def check_quiet(game):
    """A screen reader that follows the game leaves nothing on its terminal: no object
    asked after that the game has destroyed, no warning of Qt's bridge."""
    lines = terminal(game)
    kinds = sorted(set(re.sub(r'"[^"]*"', '"..."', line) for line in lines))
    check(not lines, "the game wrote nothing on its terminal (%d lines: %r)" % (len(lines), kinds[:5]))


def wait_for(what, probe, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # an object that went away while it was being read
            found = None
        if found:
            return found
        time.sleep(0.05)
    raise Failure("timed out waiting for " + what)


def application(game):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == game.pid:
                return app
        return None
    return wait_for("the game on the accessibility bus", probe)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role, name):
    """The object of the role (pyatspi.ROLE_PUSH_BUTTON, ...) and name: the role as the
    bus gives it, whatever this release of the desktop calls it in words."""
    for node in walk(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def window(app, title, timeout=20.0):
    def probe():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == title and showing(w):
                return w
        return None
    return wait_for("the window " + repr(title), probe, timeout)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


class Heard:
    """What the screen reader is told: the names of the objects whose name changed,
    in order. Events wait on the bus until pump() lets them in."""

    def __init__(self):
        self.names = []
        pyatspi.Registry.registerEventListener(self._hear, "object:property-change:accessible-name")

    def _hear(self, event):
        self.names.append(event.source.name if event.source is not None else None)

    def pump(self, seconds):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.01)

    def take(self):
        names, self.names = self.names, []
        return names


def active_window_title():
    result = subprocess.run(["xdotool", "getactivewindow", "getwindowname"],
                            capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else ""


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def finish(game, timeout=20.0):
    try:
        status = game.wait(timeout)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
        raise Failure("the game did not end")
    check(status == 0, "the game ended with status %d" % status)


def screenshot():
    """What the X server shows, saved beside the test log; the line that says where."""
    directory = os.environ.get("GARBIVOLTA_TEST_LOG_DIR", os.getcwd())
    name = "%s-%d.png" % (os.path.splitext(os.path.basename(sys.argv[0]))[0], os.getpid())
    path = os.path.join(directory, name)
    try:
        os.makedirs(directory, exist_ok=True)
        subprocess.run(["import", "-window", "root", path], check=True, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except (OSError, subprocess.SubprocessError) as error:
        return "no screenshot: %s" % error
    return "screenshot: " + path


def main(run, args=()):
    """Runs a scenario on a fresh game, the binary named on the command line started
    with the arguments, and gives back what the scenario gives; a failure ends the
    test, with a screenshot taken while the game is still on the screen."""
    if len(sys.argv) != 2:
        sys.exit("usage: %s GAME" % sys.argv[0])
    game = start_game(sys.argv[1], args)
    try:
        return run(game)
    except Failure as failure:
        print("FAIL:", failure, flush=True)
        print(screenshot(), flush=True)
        sys.exit(1)
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        lines = terminal(game)
        for line in lines[:20]:
            print(line, flush=True)
        if len(lines) > 20:
            print("... and %d lines more" % (len(lines) - 20), flush=True)
