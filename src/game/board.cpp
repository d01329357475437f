// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/board.h"

#include <array>

namespace game {

namespace {

// Squares walk every row from left to right, the bottom row first.
constexpr Square generate(int n)
{
    const int row = (n - 1) / 8;
    const int column = (n - 1) % 8;
    // The second row's pictures are numbered against the walk, right to left.
    const int picture = row == 1 ? 25 - n : n;
    SquareKind kind = SquareKind::Ordinary;
    if (n == 6 || n == 12 || n == 17 || n == 26)
        kind = SquareKind::Question;
    else if (n == lastSquare)
        kind = SquareKind::Final;
    return {forms::Integer(1440 + 1200 * column), forms::Integer(5520 - 1800 * row), kind, picture};
}

constexpr std::array<Square, squareCount> table = [] {
    std::array<Square, squareCount> squares{};
    for (int n = 1; n <= squareCount; ++n)
        squares[static_cast<std::size_t>(n - 1)] = generate(n);
    return squares;
}();

static_assert(table[0].left == 1440 && table[0].top == 5520);
static_assert(table[8].left == 1440 && table[8].top == 3720 && table[8].picture == 16);
static_assert(table[31].left == 9840 && table[31].top == 120 && table[31].kind == SquareKind::Final);

// Files by picture number: the crest is one file under four squares, the tower
// house one file under two.
constexpr std::array<const char*, pictureCount + 1> files = {
    nullptr,
    "manor-house",
    "coast-road-map",
    "plane-tree-avenue",
    "lace-makers",
    "market-street",
    "crest",
    "battlemented-pond-house",
    "arcaded-white-building",
    "red-hall",
    "town-in-valley",
    "coastal-district-map",
    "tower-house",
    "crest",
    "stone-farmhouse",
    "chapel-gable",
    "country-house-tower",
    "crest",
    "tall-white-house",
    "whitewashed-farmhouse",
    "tower-house",
    "open-air-chapel",
    "chapel-interior",
    "battlemented-mansion",
    "church-dancers",
    "lace-pillow",
    "crest",
    "town-over-valley",
    "festival-giant",
    "church-behind-trees",
    "town-street-plan",
    "stone-house-front",
    "church-garden-frame",
};

} // namespace

forms::Integer landingSquare(forms::Integer from, forms::Integer face)
{
    const forms::Integer sum = from + face + 1;
    return sum > lastSquare ? 2 * lastSquare - sum : sum;
}

const Square& square(forms::Integer n)
{
    if (n.value() < 1 || n.value() > squareCount)
        forms::runtimeError(forms::ErrorNumber::SubscriptOutOfRange);
    return table[static_cast<std::size_t>(n.value() - 1)];
}

QString pictureFile(int picture)
{
    if (picture < 1 || picture > pictureCount)
        forms::runtimeError(forms::ErrorNumber::SubscriptOutOfRange);
    return QStringLiteral(":/pictures/%1.jpg").arg(QLatin1String(files[static_cast<std::size_t>(picture)]));
}

} // namespace game
