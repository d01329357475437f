// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Random draws: every raw value of the generator maps exactly into [0, 1) at single
// precision, the real services draw through that mapping, and reseeding starts anew.
#include "forms/systemservices.h"
#include "support/testing.h"

#include <QObject>
#include <QString>

#include <random>

class TestDraws : public QObject {
    Q_OBJECT

private slots:
    // The top raw values are where a draw could round up to 1.0; sampling never meets them.
    void rawDrawsMapExactlyOntoZeroToOne_data()
    {
        QTest::addColumn<quint32>("bits");
        QTest::addColumn<float>("draw");
        QTest::newRow("0") << quint32{0} << 0.0f;
        QTest::newRow("0xFF: below the lowest step") << quint32{0xFF} << 0.0f;
        QTest::newRow("0x100: the lowest step") << quint32{0x100} << 0x1p-24f;
        QTest::newRow("0x80000000: one half") << quint32{0x80000000} << 0.5f;
        QTest::newRow("0xFFFFFEFF") << quint32{0xFFFFFEFF} << 1.0f - 0x1p-23f;
        QTest::newRow("0xFFFFFF00") << quint32{0xFFFFFF00} << 1.0f - 0x1p-24f;
        QTest::newRow("0xFFFFFF80") << quint32{0xFFFFFF80} << 1.0f - 0x1p-24f;
        QTest::newRow("0xFFFFFFFE") << quint32{0xFFFFFFFE} << 1.0f - 0x1p-24f;
        QTest::newRow("0xFFFFFFFF: the largest") << quint32{0xFFFFFFFF} << 1.0f - 0x1p-24f;
    }
    void rawDrawsMapExactlyOntoZeroToOne()
    {
        QFETCH(quint32, bits);
        QFETCH(float, draw);
        const float got = forms::drawFromBits(bits);
        // Exactly, which QCOMPARE of floats is not.
        QVERIFY2(got == draw, qPrintable(QString::number(double(got), 'g', 10)));
    }

    void realDrawsComeFromTheGeneratorThroughThatMapping()
    {
        forms::SystemServices real;
        real.seed(20261218);
        std::mt19937 same(20261218);
        for (int i = 0; i < 16; ++i)
            QVERIFY(real.Rnd() == forms::drawFromBits(same()));
    }

    void reseedingGivesANewSequence()
    {
        forms::SystemServices a;
        forms::SystemServices b;
        QTest::qSleep(2);
        b.Randomize();
        bool differs = false;
        for (int i = 0; i < 8; ++i)
            differs = differs || a.Rnd() != b.Rnd();
        QVERIFY(differs);
    }
};

GARBIVOLTA_TEST_MAIN(TestDraws)
#include "test_draws.moc"
