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
    else if (n == squareCount)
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
    "manor-house",            // 1
    "coast-road-map",         // 2
    "plane-tree-avenue",      // 3
    "lace-makers",            // 4
    "market-street",          // 5
    "crest",                  // 6
    "battlemented-pond-house",// 7
    "arcaded-white-building", // 8
    "red-hall",               // 9
    "town-in-valley",         // 10
    "coastal-district-map",   // 11
    "tower-house",            // 12
    "crest",                  // 13
    "stone-farmhouse",        // 14
    "chapel-gable",           // 15
    "country-house-tower",    // 16
    "crest",                  // 17
    "tall-white-house",       // 18
    "whitewashed-farmhouse",  // 19
    "tower-house",            // 20
    "open-air-chapel",        // 21
    "chapel-interior",        // 22
    "battlemented-mansion",   // 23
    "church-dancers",         // 24
    "lace-pillow",            // 25
    "crest",                  // 26
    "town-over-valley",       // 27
    "festival-giant",         // 28
    "church-behind-trees",    // 29
    "town-street-plan",       // 30
    "stone-house-front",      // 31
    "church-garden-frame",    // 32
};

} // namespace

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
