// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The board path: where the token stands on every square, which squares ask a
// question or end the game, and which picture lies under each.
#include "game/board.h"
#include "support/testing.h"

#include <QSet>

using game::SquareKind;

class TestBoard : public QObject {
    Q_OBJECT
    testing::ScriptedServices services;
    forms::Runtime runtime{&services};

private slots:
    void positions_data()
    {
        QTest::addColumn<int>("square");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("picture");
        QTest::newRow("1, bottom left") << 1 << 1440 << 5520 << 1;
        QTest::newRow("6") << 6 << 7440 << 5520 << 6;
        QTest::newRow("8, bottom right") << 8 << 9840 << 5520 << 8;
        QTest::newRow("9, above square 1") << 9 << 1440 << 3720 << 16;
        QTest::newRow("12") << 12 << 5040 << 3720 << 13;
        QTest::newRow("13") << 13 << 6240 << 3720 << 12;
        QTest::newRow("16") << 16 << 9840 << 3720 << 9;
        QTest::newRow("17") << 17 << 1440 << 1920 << 17;
        QTest::newRow("24") << 24 << 9840 << 1920 << 24;
        QTest::newRow("25") << 25 << 1440 << 120 << 25;
        QTest::newRow("26") << 26 << 2640 << 120 << 26;
        QTest::newRow("32, top right") << 32 << 9840 << 120 << 32;
    }
    void positions()
    {
        QFETCH(int, square);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, picture);
        const game::Square& s = game::square(square);
        QCOMPARE(s.left.value(), left);
        QCOMPARE(s.top.value(), top);
        QCOMPARE(s.picture, picture);
    }

    void everyRowWalksLeftToRightAndNeighboursAreEvenlySpaced()
    {
        for (int n = 1; n < game::squareCount; ++n) {
            const game::Square& here = game::square(n);
            const game::Square& next = game::square(n + 1);
            if (n % 8 == 0) {
                QCOMPARE(next.left.value(), 1440); // back to the left end, a row up
                QCOMPARE(next.top.value(), here.top.value() - 1800);
            } else {
                QCOMPARE(next.left.value(), here.left.value() + 1200);
                QCOMPARE(next.top, here.top);
            }
        }
    }

    void onlyTheQuestionSquaresCarryTheCrestAndOnly32IsFinal()
    {
        QSet<int> questions;
        QSet<int> finals;
        const QString crest = game::pictureFile(6);
        for (int n = 1; n <= game::squareCount; ++n) {
            const game::Square& s = game::square(n);
            if (s.kind == SquareKind::Question)
                questions.insert(n);
            if (s.kind == SquareKind::Final)
                finals.insert(n);
            QCOMPARE(game::pictureFile(s.picture) == crest, s.kind == SquareKind::Question);
        }
        QCOMPARE(questions, (QSet<int>{6, 12, 17, 26}));
        QCOMPARE(finals, QSet<int>{32});
    }

    void everyPictureLiesUnderExactlyOneSquare()
    {
        QSet<int> pictures;
        for (int n = 1; n <= game::squareCount; ++n)
            pictures.insert(game::square(n).picture);
        QCOMPARE(pictures.size(), game::pictureCount);
    }

    void squares13And20ShareTheirPhotographAndOthersAreUnique()
    {
        QCOMPARE(game::pictureFile(game::square(13).picture), game::pictureFile(game::square(20).picture));
        QSet<QString> files;
        for (int picture = 1; picture <= game::pictureCount; ++picture)
            files.insert(game::pictureFile(picture));
        QCOMPARE(files.size(), 32 - 3 - 1); // the crest stands four times, the tower house twice
    }

    void squaresOffTheBoardAreRuntimeErrors_data()
    {
        QTest::addColumn<int>("square");
        QTest::newRow("0, the start") << 0;
        QTest::newRow("33") << 33;
        QTest::newRow("-1") << -1;
    }
    void squaresOffTheBoardAreRuntimeErrors()
    {
        QFETCH(int, square);
        QCOMPARE(testing::runtimeErrorOf([&] { game::square(square); }), 9);
    }

    // Every throw from every square the token can stand on, against the walk counted
    // out square by square: forward, and back from the last square once it is reached.
    void aThrowLandsWhereCountingItOutEnds()
    {
        for (int from = 0; from < game::lastSquare; ++from) {
            for (int face = 0; face < game::faceCount; ++face) {
                int square = from;
                int direction = 1;
                for (int pip = 0; pip <= face; ++pip) {
                    if (square == game::lastSquare)
                        direction = -1;
                    square += direction;
                }
                QVERIFY2(game::landingSquare(from, face).value() == square,
                         qPrintable(QStringLiteral("from %1 with %2 pips: %3, not %4")
                                        .arg(from)
                                        .arg(face + 1)
                                        .arg(game::landingSquare(from, face).value())
                                        .arg(square)));
            }
        }
    }
};

GARBIVOLTA_TEST_MAIN(TestBoard)
#include "test_board.moc"
