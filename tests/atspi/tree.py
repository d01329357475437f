# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""A screen reader reads the cover and the board from outside the program: the cover's
picture and button, the throw button by its name, the die and the token, and the 32
squares with their descriptions."""

import re

import screenreader as sr


def scenario(game):
    app = sr.application(game)
    cover = sr.window(app, "Què saps d'Orvalleda?")
    button = sr.find(cover, sr.pyatspi.ROLE_PUSH_BUTTON, "D'acord")
    sr.check(button is not None, "the cover's button is named D'acord")
    sr.check(button.description == "Tanca la portada i comença el joc", "the cover's button says what it does")
    picture = sr.find(cover, sr.pyatspi.ROLE_IMAGE, "Fotografia de l'església")
    sr.check(picture is not None and picture.description.startswith("La façana de pedra clara"),
             "the cover's picture is named and described")
    sr.check(sr.find(cover, sr.pyatspi.ROLE_LABEL, "GARBIVOLTA") is not None, "the title is read as a label")

    # Pressed through the accessibility bus, as a screen reader's own command does.
    button.queryAction().doAction(0)
    board = sr.window(app, "GARBIVOLTA: el joc d'Orvalleda")
    throw = sr.find(board, sr.pyatspi.ROLE_PUSH_BUTTON, "Llançar el dau")
    sr.check(throw is not None and sr.showing(throw), "the throw button is found by its name")
    die = [n.name for n in sr.walk(board) if n.name.startswith("Dau") and sr.showing(n)]
    sr.check(die == ["Dau: 1"], "the die on show reads Dau: 1 (%r)" % die)
    sr.check(sr.find(board, sr.pyatspi.ROLE_IMAGE, "Fitxa a la sortida") is not None, "the token stands at the start")

    squares = {}
    for node in sr.walk(board):
        match = re.fullmatch(r"Casella (\d+)", node.name)
        if match and node.getRole() == sr.pyatspi.ROLE_IMAGE:
            squares[int(match.group(1))] = node.description
    sr.check(sorted(squares) == list(range(1, 33)), "the 32 squares are images named Casella 1 to 32")
    sr.check(all(len(d) > 20 for d in squares.values()), "every square has a description")
    crests = sorted(n for n, d in squares.items() if d.startswith("L'escut"))
    sr.check(crests == [6, 12, 17, 26], "the crest is described on the question squares %r" % crests)
    sr.check(squares[14].startswith("Un mapa dibuixat d'un districte de costa"), "square 14 is the drawn map")

    sr.key("alt+F4")
    sr.finish(game)


sr.main(scenario)
