# SPDX-License-Identifier: GPL-2.0-or-later
"""A whole game by keyboard with a real screen reader listening (tests/run-with-orca.sh):
what Orca says is read from its log, and at each moment of the game the words a blind
player must hear have to be said within two seconds of the key, and said once. The
throws and questions are scripted (scripted_game), so the game is the same every time:
a question square on the first throw, a bounce from the last square, then the win."""

import os
import re
import subprocess
import sys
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
WITHIN = 2.0  # seconds from the key to the words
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
    # The cover is there when the game starts: its reading is the first moment.
    cover_words = [COVER, "Un projecte de l'escola d'Orvalleda", "Fet per l'alumnat de sisè de primària", "D'acord",
                   "Tanca la portada i comença el joc"]
    hear(speech, "cover", lambda: sr.window(app, COVER), cover_words)
    board = None

    def start():
        sr.key("alt+a")

    hear(speech, "the game window", start, [GAME])
    board = sr.window(app, GAME)
    throw = sr.find(board, "push button", "Llançar el dau")
    hear(speech, "the throw button", lambda: sr.key("Tab"), ["Llançar el dau"])

    def throw_by(key):
        def press():
            sr.wait_for("the keyboard on the throw button",
                        lambda: throw.getState().contains(sr.pyatspi.STATE_FOCUSED), timeout=5)
            sr.key(key)
        return press

    hear(speech, "throw to a question square", throw_by("Return"), ["Dau: 6. Fitxa a la casella 6."])

    quiz = sr.window(app, QUIZ)
    question = sr.find(quiz, "text", "Pregunta")
    answer = sr.find(quiz, "text", "Resposta")
    verdict = sr.find(quiz, "text", "Avaluació de la resposta")
    asked = []

    def shown_question():
        text = sr.wait_for("a new question", lambda: sr.showing(question) and sr.text_of(question) not in asked
                           and sr.text_of(question), timeout=WITHIN)
        asked.append(text)
        return [text]

    hear(speech, "first question", lambda: sr.key("alt+n"), shown_question)
    sr.wait_for("the keyboard in the answer box", lambda: answer.getState().contains(sr.pyatspi.STATE_FOCUSED))
    sr.type_text("cap idea")
    sr.wait_for("the wrong answer typed", lambda: sr.text_of(answer) == "cap idea", timeout=5)

    def shown_verdict():
        return [sr.wait_for("the verdict", lambda: sr.showing(verdict) and sr.text_of(verdict).startswith(VERDICT)
                            and sr.text_of(verdict), timeout=WITHIN)]

    wrong = hear(speech, "wrong verdict", lambda: sr.key("Return"), shown_verdict)
    hear(speech, "the same verdict again", lambda: sr.key("Return"), shown_verdict)
    sr.check(any(VERDICT in h for h in wrong), "the verdict was the one on show")
    # Drawn again from the answer box, where the keyboard stays.
    hear(speech, "later question", lambda: sr.key("alt+n"), shown_question)
    sr.check(asked[0] != asked[1], "the later question is another one")
    sr.type_text("dilluns")
    sr.wait_for("the right answer typed", lambda: sr.text_of(answer) == "dilluns", timeout=5)
    hear(speech, "right answer", lambda: sr.key("Return"), ["Molt bé"])
    sr.wait_for("the quiz to close", lambda: sr.active_window_title() == GAME)

    keys = ["space", "Return", "space", "Return"]
    for key, square in zip(keys, [11, 16, 22, 28]):
        hear(speech, "throw to square %d" % square, throw_by(key), ["Dau: ", "Fitxa a la casella %d." % square])
    hear(speech, "bounce", throw_by("space"), ["Dau: 6. Fitxa rebota a la casella 30."])
    hear(speech, "victory", throw_by("Return"), ["Dau: 2. Fitxa a la casella 32.", VICTORY])
    sr.window(app, VICTORY)
    sr.key("alt+F4")
    sr.finish(game)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: %s SCRIPTED_GAME" % sys.argv[0])
    speech = Speech(os.environ["ORCA_LOG"])
    game = subprocess.Popen([sys.argv[1], *SCRIPT], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        scenario(game, speech)
    except sr.Failure as failure:
        print("FAIL:", failure, flush=True)
        sys.exit(1)
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()


main()
