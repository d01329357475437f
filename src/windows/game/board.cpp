// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/board.h"

#include <array>

namespace game {

namespace {

// Squares walk every row from left to right, the bottom row first.
constexpr Square generate(int n)
{
    // Row and column both count from 0 at the bottom left. Without the - 1, square 16 would open
    // row 2 instead of closing row 1.
    const int row = (n - 1) / 8;
    const int column = (n - 1) % 8;
    // The second row's pictures are numbered against the walk, right to left.
    const int picture = row == 1 ? 25 - n : n;
    // The question squares are the ones lying on the crest: squares 6, 17 and 26 have pictures of
    // their own number, while square 12, in the reversed second row, lies on picture 25 - 12 = 13.
    // Kinds go by square and files by picture, so moving a crest means changing both.
    SquareKind kind = SquareKind::Ordinary;
    if (n == 6 || n == 12 || n == 17 || n == 26)
        kind = SquareKind::Question;
    else if (n == lastSquare)
        kind = SquareKind::Final;
    return {forms::Integer(1440 + 1200 * column), forms::Integer(5520 - 1800 * row), kind, picture};
}

// Built at compile time, so it is ready before any run-time initialisation; generate must stay
// constexpr for that. Square n is in slot n - 1.
constexpr std::array<Square, squareCount> table = [] {
    std::array<Square, squareCount> squares{};
    for (int n = 1; n <= squareCount; ++n)
        squares[static_cast<std::size_t>(n - 1)] = generate(n);
    return squares;
}();

// These pin both ends of the walk and the start of the second row, where square 9 lies on picture
// 25 - 9 = 16; a change that moves one of them stops the build.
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

// Shared by the entries for pictures 6, 13, 17 and 26, so that the four crest squares are
// described in the same words.
constexpr const char16_t* crest = u"L'escut: un dibuix vermell sobre blanc d'un genet a cavall amb una figura "
                                  u"agenollada al costat, sota una corona, dins d'un anell amb lletres";

// What each picture shows, by picture number, in words a screen reader can say. The
// pictures under squares 13 and 20 are one photograph, and the words say so.
constexpr std::array<const char16_t*, pictureCount + 1> subjects = {
    nullptr,
    u"Una antiga casa senyorial de pedra amb una finestra geminada d'arc apuntat i un portal en arc", // 1
    u"Un tros d'un mapa de carreteres de la costa al voltant d'una gran ciutat", // 2
    u"Una avinguda sota uns plàtans alts", // 3
    u"Dues dones grans assegudes sota un arbre fent puntes de coixí", // 4
    u"Una gentada a les parades d'un carrer amb arbres, amb mercaderies vermelles i taronja al davant", // 5
    crest, // 6
    u"Un edifici emmerletat, com un castell, damunt d'un estany", // 7
    u"Un edifici blanc i llarg amb una filera d'arcs darrere d'un pati tancat, amb turons al fons", // 8
    u"Un edifici llarg amb les parets vermelles, pilars blancs i un rètol al llarg de la façana", // 9
    u"El poble a la seva vall, entre turons coberts de bosc", // 10
    // 11
    u"Un mapa dibuixat d'un districte de costa, una franja verda al llarg d'un mar blau, amb un títol i una llegenda",
    // 12
    u"Una casa de pedra en forma de torre quadrada, amb plantes enfiladisses (la mateixa fotografia que la casella 20)",
    crest, // 13
    u"Una masia antiga de pedra amb finestres petites i un portal en arc", // 14
    u"El capcer emblanquinat d'una capella petita amb un portal de pedra en arc", // 15
    u"Una gran casa de camp amb una torre, vista darrere de l'herba alta", // 16
    crest, // 17
    u"Una casa alta i blanca amb un portal de pedra en arc", // 18
    u"Una masia emblanquinada amb un portal en arc, en un carreró empedrat", // 19
    u"La casa de pedra en forma de torre quadrada (la mateixa fotografia que la casella 13)", // 20
    u"Una capella a l'aire lliure: fileres de bancs davant d'una gruta entre arbres", // 21
    u"L'interior d'una capella petita: l'altar, un quadre i un canelobre penjat", // 22
    u"Una gran mansió emmerletada entre arbres", // 23
    u"Una església amb el campanar i, al davant, una gentada que balla en rotllanes", // 24
    u"Un primer pla de puntes blanques sobre un coixí de fer puntes", // 25
    crest, // 26
    u"El poble estès per una vall entre turons", // 27
    u"Un gegant de festa en un carrer, entre la gent que mira", // 28
    u"L'església i el campanar darrere dels arbres, vistos des del carrer", // 29
    u"Un plànol de colors dels carrers del poble amb una rosa dels vents", // 30
    u"La façana d'una gran casa de pedra amb un portal en arc, sota el cel blau", // 31
    u"L'església i el campanar a l'altra banda d'un jardí, amb el cel blau, dins d'un marc groc", // 32
};

} // namespace

forms::Integer landingSquare(forms::Integer from, forms::Integer face)
{
    // An exact throw reaches 32 and stays; from 31 with face 5 the sum is 37, five too many, and
    // 64 - 37 gives 27. With from in 0..31 and face in 0..5 the result stays within 1..32, which
    // square accepts.
    const forms::Integer sum = from + face + 1;
    return sum > lastSquare ? 2 * lastSquare - sum : sum;
}

const Square& square(forms::Integer n)
{
    // Square 0, a valid start for landingSquare, has no entry and is refused here. The reference
    // returned is into the static table, so callers may keep it.
    if (n.value() < 1 || n.value() > squareCount)
        forms::runtimeError(forms::ErrorNumber::SubscriptOutOfRange);
    return table[static_cast<std::size_t>(n.value() - 1)];
}

QString pictureFile(int picture)
{
    if (picture < 1 || picture > pictureCount)
        forms::runtimeError(forms::ErrorNumber::SubscriptOutOfRange);
    // The number is a picture's, not a square's, and the two differ throughout the second row.
    // Pictures 12 and 20 both give :/pictures/tower-house.jpg.
    return QStringLiteral(":/pictures/%1.jpg").arg(QLatin1String(files[static_cast<std::size_t>(picture)]));
}

QString pictureSubject(int picture)
{
    if (picture < 1 || picture > pictureCount)
        forms::runtimeError(forms::ErrorNumber::SubscriptOutOfRange);
    // With no length given, fromUtf16 reads up to the literal's closing zero. Some subjects name
    // squares, not pictures: picture 12 lies under square 13 and its words point to square 20, so
    // renumbering the board means rewriting them.
    return QString::fromUtf16(subjects[static_cast<std::size_t>(picture)]);
}

} // namespace game
