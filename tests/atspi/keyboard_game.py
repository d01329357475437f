# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A whole game with the keyboard alone, as a player who cannot use a mouse plays it:
real key presses through the X server, the screen read over AT-SPI, from the cover to
the program's end with status 0. Each throw is heard once: one change of the die's
face, and one of the token's square when it moved."""

import time

import pyatspi

import screenreader as sr

COVER = "Què saps d'Orvalleda?"
GAME = "GARBIVOLTA: el joc d'Orvalleda"
QUIZ = "Preguntes i respostes"
VICTORY = "GARBIVOLTA: El joc d'Orvalleda"
VERDICT = "La resposta correcta és: "


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def wait_active(title):
    sr.wait_for("the window %r to take the keyboard" % title, lambda: sr.active_window_title() == title)


def type_into(box, text):
    # xdotool types a letter missing from the keyboard map (the í of "Martí") by
    # remapping a key for a moment, and the program may read that key after the map is
    # restored; so the box is read back before Enter, and typed again if a letter fell.
    for attempt in range(3):
        sr.key("ctrl+a", "BackSpace")
        sr.type_text(text)
        try:
            sr.wait_for("the answer typed", lambda: sr.text_of(box) == text, timeout=2)
            return
        except sr.Failure:
            print("retyping: the box read %r" % sr.text_of(box), flush=True)
    raise sr.Failure("could not type %r" % text)


def answer(app):
    quiz = sr.window(app, QUIZ)
    wait_active(QUIZ)
    sr.key("alt+n")
    question = sr.wait_for("a question", lambda: (lambda n: n if n and sr.showing(n) and sr.text_of(n) else None)(
        sr.find(quiz, sr.pyatspi.ROLE_TEXT, "Pregunta")))
    box = sr.find(quiz, sr.pyatspi.ROLE_TEXT, "Resposta")
    sr.wait_for("the keyboard in the answer box", lambda: focused(box))
    print("question:", sr.text_of(question), flush=True)
    sr.wait_for("the answer box to tell the question", lambda: box.description == sr.text_of(question), timeout=5)
    sr.type_text("cap idea")
    sr.key("Return")
    verdict_box = sr.find(quiz, sr.pyatspi.ROLE_TEXT, "Avaluació de la resposta")
    verdict = sr.wait_for("the verdict", lambda: sr.showing(verdict_box) and sr.text_of(verdict_box).startswith(VERDICT)
                          and sr.text_of(verdict_box))
    expected = verdict[len(VERDICT):]
    told = sr.text_of(question) + " " + verdict
    sr.wait_for("the answer box to tell the verdict", lambda: box.description == told, timeout=5)
    sr.check(sr.text_of(box) == "cap idea", "the wrong answer stays in the answer box")
    type_into(box, expected)
    sr.key("Return")
    sr.wait_for("the quiz to close on the right answer", lambda: sr.active_window_title() != QUIZ)
    sr.check(True, "answered %r" % expected)


def scenario(game):
    app = sr.application(game)
    sr.window(app, COVER)
    wait_active(COVER)
    sr.key("alt+a")
    board = sr.window(app, GAME)
    wait_active(GAME)
    throw = sr.find(board, sr.pyatspi.ROLE_PUSH_BUTTON, "Llançar el dau")
    token = sr.find(board, sr.pyatspi.ROLE_IMAGE, "Fitxa a la sortida")
    sr.check(throw is not None and token is not None, "the board is read")
    sr.key("Tab")
    sr.wait_for("one Tab to bring the keyboard to the throw button", lambda: focused(throw))
    sr.check(True, "one Tab from the first focus reaches the throw button")

    heard = sr.Heard()
    throws = quizzes = 0
    while True:
        title = sr.active_window_title()
        if title == GAME:
            sr.wait_for("the keyboard back on the throw button", lambda: focused(throw), timeout=5)
            heard.pump(0.05)
            heard.take()
            before = token.name
            # Enter and Space both press the focused button; the game takes turns.
            sr.key("Return" if throws % 2 == 0 else "space")
            throws += 1
            # The roll takes ten 10 ms ticks; then the token moves or a window opens.
            heard.pump(0.3)
            told = heard.take()
            print("throw %d: %s, then heard %r" % (throws, before, told), flush=True)
            faces = [n for n in told if n and n.startswith("Dau: ")]
            moves = [n for n in told if n and n.startswith("Fitxa")]
            sr.check(len(faces) == 1, "the die's face was told once")
            sr.check(moves == ([token.name] if token.name != before else []),
                     "the token's square was told once if it moved")
        elif title == QUIZ:
            quizzes += 1
            answer(app)
        elif title == VICTORY:
            sr.check(token.name == "Fitxa a la casella 32", "the token reached the last square")
            victory = sr.window(app, VICTORY)
            sr.check(sr.find(victory, sr.pyatspi.ROLE_PANEL, "Pancarta") is not None, "the banner is read")
            sr.key("alt+F4")
            break
        else:
            time.sleep(0.05)
        if throws > 300:
            raise sr.Failure("300 throws and no victory")
    print("throws: %d, quizzes: %d" % (throws, quizzes), flush=True)
    sr.finish(game)
    return quizzes


# A game may miss every question square; play on until the quiz has been met.
quizzes = 0
for _ in range(8):
    quizzes += sr.main(scenario)
    if quizzes:
        break
sr.check(quizzes > 0, "the quiz was met and answered")
