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
inline constexpr int pictureCount = 32;

// Square n, for n in 1..32; any other number is a run-time error.
const Square& square(forms::Integer n);

// The embedded file that board picture n (1..32) shows.
QString pictureFile(int picture);

// What board picture n (1..32) shows, in Catalan, for a screen reader.
QString pictureSubject(int picture);

} // namespace game
