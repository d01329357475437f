// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "forms/integer.h"

#include <QString>

namespace game {

enum class SquareKind { Ordinary, Question, Final };

// One square of the walk: where the token's top left corner goes when it stands
// there (twips, in the game window), what landing there does, and the number of the
// board picture lying under it.
struct Square {
    forms::Integer left;
    forms::Integer top;
    SquareKind kind;
    int picture;
};

inline constexpr int squareCount = 32;
inline constexpr int lastSquare = squareCount; // the final square, reached only by the exact count
inline constexpr int pictureCount = 32;
inline constexpr int faceCount = 6; // die faces, by face index 0..5

// Where a throw from square `from` (0..31) ends when the die shows face index `face`
// (face + 1 pips): that many squares on, bouncing back from the last square by as
// many as the throw overshoots it.
forms::Integer landingSquare(forms::Integer from, forms::Integer face);

// Square n, for n in 1..32; any other number is a run-time error.
const Square& square(forms::Integer n);

// The embedded file that board picture n (1..32) shows.
QString pictureFile(int picture);

// What board picture n (1..32) shows, in Catalan, for a screen reader.
QString pictureSubject(int picture);

} // namespace game
