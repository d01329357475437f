# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A whole game by keyboard with a real screen reader listening (tests/run-with-orca.sh):
what Orca says is read from its log, and at each moment of the game the words a blind
player must hear have to be said, soon after the key, and said once. The
throws and questions are scripted (scripted_game), so the game is the same every time:
a question square on the first throw, a bounce from the last square, then the win."""

import os
import re
import time

import screenreader as sr

COVER = "Què saps d'Orvalleda?"
GAME = "GARBIVOLTA: el joc d'Orvalleda"
QUIZ = "Preguntes i respostes"
VICTORY = "GARBIVOLTA: El joc d'Orvalleda"
VERDICT = "La resposta correcta és: "
# Six to the question square 6; there the questions of slots 1 and 9; then on to 30,
# where six more bounce back from 32 to 30, and two to win.
SCRIPT = ["d6", "q1", "q9", "d5", "d5", "d6", "d6", "d6", "d2"]
# Seconds from the key to the words. Heard within a second on a quiet machine (each
# moment prints how long it took), but two busy cores can take Orca past two: the bound
# tells a silence from a delay, and the speed is the log's to show.
WITHIN = 5.0
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{.*\})?$")


class Speech:
    """Orca's log from where it stood when the reader was made, one utterance a line."""

    def __init__(self, path):
        self.log = open(path, encoding="utf-8", errors="replace")
        self.log.seek(0, os.SEEK_END)
        self.partial = ""

    def new(self):
        said = []
        chunk = self.log.read()
        if not chunk:
            return said
        lines = (self.partial + chunk).split("\n")
        self.partial = lines.pop()
        for line in lines:
            match = SPOKEN.search(line)
            if match:
                said.append(match.group(1))
        return said


def hear(speech, moment, action, words):
    """Does the action and listens: every one of the words (a callable, if they can only
    be known after the action) must be said within WITHIN seconds, and none twice."""
    speech.new()  # what was said before the key belongs to an earlier moment
    action()
    pressed = time.monotonic()
    heard = []
    expected = None
    while time.monotonic() - pressed < WITHIN:
        heard += speech.new()
        if expected is None:
            expected = words() if callable(words) else words
        if all(any(w in h for h in heard) for w in expected):
            break
        time.sleep(0.02)
    took = time.monotonic() - pressed
    in_time = list(heard)
    # A moment more, so that a second saying of the same words is caught too.
    time.sleep(0.6)
    heard += speech.new()
    print("%s (%.2f s): heard %r" % (moment, took, heard), flush=True)
    for w in expected:
        sr.check(any(w in h for h in in_time), "%s: %r is heard within %.0f s" % (moment, w, WITHIN))
        times = sum(h.count(w) for h in heard)
        sr.check(times == 1, "%s: %r is said once (%d)" % (moment, w, times))
    return heard


def scenario(game, speech):
    app = sr.application(game)
    found = {}  # the windows and controls met on the way

    def key(name, wait_for=None):
        def press():
            if wait_for:
                control = found[wait_for]
                sr.wait_for("the keyboard at %s" % wait_for,
                            lambda: control.getState().contains(sr.pyatspi.STATE_FOCUSED), timeout=5)
            sr.key(name)
        return press

    def typed(text):
        def type_then_enter():
            sr.type_text(text)
            sr.wait_for("%r typed" % text, lambda: sr.text_of(found["answer"]) == text, timeout=5)
            sr.key("Return")
        return type_then_enter

    def new_question():
        box = found["question"]
        text = sr.wait_for("a new question", lambda: sr.showing(box) and sr.text_of(box) not in found["asked"]
                           and sr.text_of(box), timeout=WITHIN)
        found["asked"].append(text)
        return [text]

    def verdict():
        box = found["verdict"]
        return [sr.wait_for("the verdict", lambda: sr.showing(box) and sr.text_of(box).startswith(VERDICT)
                            and sr.text_of(box), timeout=WITHIN)]

    def roll(pips, square, bounce=False):
        return ["Dau: %d. Fitxa %sa la casella %d." % (pips, "rebota " if bounce else "", square)]

    throw = "the throw button"
    # The moments of the game: what the player does, and the words that must be heard.
    moments = [  # (moment, action, words: a list, or a callable asked after the action)
        ("cover", lambda: sr.window(app, COVER),
         [COVER, "Un projecte de l'escola d'Orvalleda", "Fet per l'alumnat de sisè de primària", "D'acord",
          "Tanca la portada i comença el joc"]),
        ("the game window", key("alt+a"), [GAME]),
        # Heard as a push button, in the words this desktop has for one.
        ("Tab to the throw button", key("Tab"),
         lambda: ["Llançar el dau " + found[throw].getRoleName()]),
        ("throw to a question square", key("Return", throw), roll(6, 6)),
        ("first question", key("alt+n"), new_question),
        ("wrong verdict", typed("cap idea"), verdict),
        ("the same verdict again", key("Return"), verdict),
        # Drawn from the answer box, where the keyboard stays.
        ("later question", key("alt+n"), new_question),
        ("right answer", typed("dilluns"), ["Molt bé"]),
        ("throw", key("space", throw), roll(5, 11)),
        ("throw", key("Return", throw), roll(5, 16)),
        ("throw", key("space", throw), roll(6, 22)),
        ("throw", key("Return", throw), roll(6, 28)),
        ("bounce", key("space", throw), roll(6, 30, bounce=True)),
        ("victory", key("Return", throw), roll(2, 32) + [VICTORY]),
    ]
    for moment, action, words in moments:
        hear(speech, moment, action, words)
        # What the next moments press and read is there once this one has been heard.
        if moment == "the game window":
            found[throw] = sr.find(sr.window(app, GAME), sr.pyatspi.ROLE_PUSH_BUTTON, "Llançar el dau")
        elif moment == "throw to a question square":
            quiz = sr.window(app, QUIZ)
            text = sr.pyatspi.ROLE_TEXT
            found.update(question=sr.find(quiz, text, "Pregunta"), answer=sr.find(quiz, text, "Resposta"),
                         verdict=sr.find(quiz, text, "Avaluació de la resposta"), asked=[])
        elif moment == "right answer":
            sr.wait_for("the quiz to close", lambda: sr.active_window_title() == GAME)
    sr.check(len(set(found["asked"])) == 2, "the later question is another one")
    sr.window(app, VICTORY)
    sr.key("alt+F4")
    sr.finish(game)
    sr.check_quiet(game)


# Orca's log from here on: the cover is read as soon as the game is up.
speech = Speech(os.environ["ORCA_LOG"])
sr.main(lambda game: scenario(game, speech), SCRIPT)
