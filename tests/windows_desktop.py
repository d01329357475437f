# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The Windows build as a player meets it under Wine, on a private X server with a window
manager (tests/run-under-xvfb.sh): a whole game by real X input (xdotool) to its end and
exit status 0; the cover and the quiz minimised as Windows' desktop does it (another
program's ShowWindow or WM_SYSCOMMAND: MINIMISE.exe) and back with the keyboard, the cover
at once, the quiz when the player takes the board back; and the die's beeps heard. Wine's
MessageBeep rings the X bell of Wine's display connection, so the bells are counted through
XKB on the X server; the program (scripted_game with "report") says which of its windows is
active on its standard output.

    windows_desktop.py SCRIPTED_GAME.exe MINIMISE.exe

Wine's X driver keeps from the program a minimise that the X window manager makes of a
window with no minimise button (xdotool windowminimize): no Windows desktop can do that,
so it is not asked here."""

import ctypes
import os
import queue
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

COVER = "Què saps d'Orvalleda?"
QUIZ = "Preguntes i respostes"
TITLES = {"cover": COVER, "game": "GARBIVOLTA: el joc d'Orvalleda", "quiz": QUIZ,
          "victory": "GARBIVOLTA: El joc d'Orvalleda"}
# Six lands on the question square 6, whose question of slot 1 is answered "1924"; then
# 11, 16, 22 and 28 ask none, and 32 wins.
SCRIPT = ["d6", "q1", "d5", "d5", "d6", "d6", "d4"]
TICKS = 10  # beeps a roll rings
BOUND = 20.0  # seconds any one step may take on two busy cores
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"


class Failed(Exception):
    pass


class XServer:
    """The X server as a listener sees it: the bells rung (XKB bell notify events) and the
    unmapping of the windows it is asked to watch."""

    BELL_NOTIFY, UNMAP_NOTIFY, STRUCTURE_NOTIFY = 8, 18, 1 << 17

    class Event(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("time_or_event", ctypes.c_ulong),
                    ("xkb_type_or_window", ctypes.c_ulong)]

    def __init__(self):
        x = self.x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
        x.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        for name in ("XFlush", "XPending", "XConnectionNumber"):
            getattr(x, name).argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise Failed("no X server on DISPLAY=%s" % os.environ.get("DISPLAY"))
        opcode, self.xkb_event, error = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        if not x.XkbQueryExtension(self.display, ctypes.byref(opcode), ctypes.byref(self.xkb_event),
                                   ctypes.byref(error), ctypes.byref(major), ctypes.byref(minor)):
            raise Failed("the X server has no XKB")
        use_core_keyboard = 0x100
        x.XkbSelectEvents(self.display, use_core_keyboard, 1 << self.BELL_NOTIFY, 1 << self.BELL_NOTIFY)
        x.XFlush(self.display)
        self.fd = x.XConnectionNumber(self.display)
        self.bells = 0
        self.unmapped = set()
        self.buffer = (ctypes.c_char * 192)()

    def watch(self, window):
        self.x.XSelectInput(self.display, window, self.STRUCTURE_NOTIFY)
        self.x.XFlush(self.display)

    def pump(self):
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, self.buffer)
            event = self.Event.from_buffer(self.buffer)
            xkb_type = ctypes.c_int(event.xkb_type_or_window & 0xffffffff).value
            if event.type == self.xkb_event.value and xkb_type == self.BELL_NOTIFY:
                self.bells += 1
            elif event.type == self.UNMAP_NOTIFY:
                self.unmapped.add(event.xkb_type_or_window)


class Game:
    """The Windows program under a Wine of its own, begun afresh and taken down, its
    server included, however the run ends; its state lines as they come."""

    def __init__(self, program, args):
        self.prefix = tempfile.mkdtemp(prefix="garbivolta-wine.")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all")
        # Wine 10 (Debian 13) aborts at its start ("free(): invalid pointer") whenever TMPDIR is
        # set, whatever it names; a program under Wine has its temp folder in the prefix anyway.
        self.env.pop("TMPDIR", None)
        self.env.pop("WINEQT_QPA_PLATFORM", None)  # the Windows platform plugin, on Wine's X driver
        self.process = None
        self.lines = queue.Queue()
        self.output = []
        self.state = ["none", "0", "still", "none", "shown"]
        self.minimised = {}  # form: how many times the program has seen it minimised
        boot = subprocess.run([WINE, "wineboot", "--init"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        if boot.returncode != 0:
            self.close()
            raise Failed("wineboot --init failed")
        self.process = subprocess.Popen([WINE, program, *args], env=self.env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, cwd=os.path.dirname(program))
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put(raw.decode("utf-8", "replace").rstrip("\r\n"))
        self.lines.put(None)

    def take_lines(self, timeout):
        try:
            line = self.lines.get(timeout=timeout)
            while True:
                if line is not None:
                    self.output.append(line)
                    if line.startswith("state "):
                        self.state = line.split()[1:]
                    elif line.startswith("minimised "):
                        form = line.split()[1]
                        self.minimised[form] = self.minimised.get(form, 0) + 1
                        # What was said before no longer holds; the program says it anew.
                        self.state = ["minimising"] + self.state[1:]
                line = self.lines.get_nowait()
        except queue.Empty:
            pass

    def said(self, lines=40):
        return "\n".join(self.output[-lines:])

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
        subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
        if self.process:
            self.process.wait()
        shutil.rmtree(self.prefix, ignore_errors=True)


def tool(*args):
    result = subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=10)
    return result.stdout.strip() if result.returncode == 0 else ""


def main(program, minimiser):
    xserver = XServer()
    game = None
    step = ["the start"]

    def wait_for(what, condition):
        step[0] = what
        deadline = time.monotonic() + BOUND
        while not condition():
            if time.monotonic() > deadline:
                raise Failed("waited %.0f s for %s" % (BOUND, what))
            if game.process.poll() is not None and game.lines.empty():
                raise Failed("the game ended (status %d) while waiting for %s" % (game.process.returncode, what))
            ready, _, _ = select.select([xserver.fd], [], [], 0.02)
            if ready:
                xserver.pump()
            game.take_lines(0.0)
        xserver.pump()

    def active(form):
        # Active for the program, for the window manager and for the X server, which sends the keys there.
        def now():
            if game.state[0] != form:
                return False
            shown = tool("xdotool", "getactivewindow")
            return (tool("xdotool", "getwindowname", shown) == TITLES[form]
                    and tool("xdotool", "getwindowfocus") == shown)
        return now

    def window(title, visible=True):
        found = []
        search = ["xdotool", "search", *(["--onlyvisible"] if visible else []),
                  "--name", "^%s$" % title.replace("?", "\\?")]
        wait_for("a window named %s" % title, lambda: found.append(tool(*search)) or found[-1])
        return int(found[-1].split()[0])

    def viewable(wid):
        return "IsViewable" in tool("xwininfo", "-id", str(wid))

    def key(*keys):
        tool("xdotool", "key", *keys)

    def minimise(title, form, how):
        # From outside the program: the window goes off the screen.
        wid = window(title)
        xserver.watch(wid)
        xserver.unmapped.discard(wid)
        seen = game.minimised.get(form, 0)
        if subprocess.run([WINE, minimiser, how, title], env=game.env).returncode != 0:
            raise Failed("minimise.exe %s could not minimise the %s" % (how, form))
        wait_for("the %s to be minimised (%s)" % (form, how),
                 lambda: wid in xserver.unmapped and game.minimised.get(form, 0) > seen)
        return wid

    def back(wid, form, how, on_x=True):
        wait_for("the %s back on the screen and active (%s)" % (form, how),
                 lambda: game.state[0] == form and game.state[4] == "shown"
                 and (not on_x or viewable(wid) and tool("xdotool", "getactivewindow") == str(wid)))

    def take_from_taskbar(title):
        tool("xdotool", "windowactivate", str(window(title, visible=False)))

    def heard(throws):
        # Every bell of a roll is in by the time the program's next window or roll is
        # drawn; none comes without a roll.
        try:
            wait_for("%d bells after %d throws" % (TICKS * throws, throws), lambda: xserver.bells >= TICKS * throws)
        except Failed as failure:
            raise Failed("%s, %d heard" % (failure, xserver.bells)) from None
        if xserver.bells != TICKS * throws:
            raise Failed("%d bells after %d throws of %d beeps each" % (xserver.bells, throws, TICKS))

    def throw(square, then, by="Return"):
        key(by)
        wait_for("the die to stop on square %d" % square,
                 lambda: game.state[1] == str(square) and game.state[2] == "still" and then())

    try:
        game = Game(program, [*SCRIPT, "beep", "report"])
        wait_for("the cover, active", active("cover"))
        # The cover, which has no minimise button, comes back by itself, as Windows has it.
        # The X server may yet keep it minimised: the window manager may minimise it only
        # after the program has brought it back, and Wine drops a late minimise of a window
        # with no minimise button. There the player takes it from the taskbar.
        for how in ("show", "command"):
            cover = minimise(COVER, "cover", how)
            back(cover, "cover", how, on_x=False)
            if not viewable(cover):
                take_from_taskbar(COVER)
            wait_for("the cover on the X server, active", active("cover"))
        key("alt+a")
        wait_for("the board, active", active("game"))
        key("Tab")
        wait_for("the keyboard at the throw button", lambda: game.state[3].endswith("CommandButton"))
        throw(6, active("quiz"))
        heard(1)
        # The quiz may be minimised; openbox minimises the board it is kept above with it,
        # and the board taken back from the taskbar brings the quiz back, active.
        for how in ("command", "show"):
            quiz = minimise(QUIZ, "quiz", how)
            take_from_taskbar(TITLES["game"])
            back(quiz, "quiz", how)
        key("alt+n")
        wait_for("the keyboard at the answer", lambda: game.state[3].endswith("TextBox"))
        tool("xdotool", "type", "1924")
        key("Return")
        wait_for("the quiz gone and the board active", active("game"))
        throws = 1
        # Space from here: under Wine the release of the Return that answered never reaches
        # Qt (the quiz goes on its press, and Wine drops the release as the keyboard moves),
        # so Qt takes the next Return for that key held, which a button rightly ignores.
        for square in (11, 16, 22, 28):
            heard(throws)
            throw(square, active("game"), by="space")
            throws += 1
        heard(throws)
        throw(32, active("victory"), by="space")
        throws += 1
        heard(throws)
        key("alt+F4")
        step[0] = "the program's end"
        status = game.process.wait(timeout=BOUND)
        game.take_lines(0.5)
        xserver.pump()
        if status != 0:
            raise Failed("the program ended with status %d" % status)
        if xserver.bells != TICKS * throws:
            raise Failed("%d bells in a game of %d throws" % (xserver.bells, throws))
        print("windows_desktop: a whole game of %d throws, %d bells, exit status 0" % (throws, xserver.bells))
        return 0
    except (Failed, subprocess.TimeoutExpired) as failure:
        shot = os.path.join(os.environ.get("GARBIVOLTA_TEST_LOG_DIR", tempfile.gettempdir()), "windows_desktop.png")
        os.makedirs(os.path.dirname(shot), exist_ok=True)
        subprocess.run(["import", "-window", "root", shot], stderr=subprocess.DEVNULL)
        print("windows_desktop: FAILED at %s: %s\nthe screen: %s\nwhat the program said last:\n%s"
              % (step[0], failure, shot, game.said() if game else ""), file=sys.stderr)
        return 1
    finally:
        if game:
            game.close()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
