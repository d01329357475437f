// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Whole-number arithmetic as the program has it: halves round to even, a remainder takes
// the dividend's sign, and a value outside 16 or 32 bits, a division by zero or an index
// outside a control array is a run-time error, never a wrapped value.
#include "forms/controlarray.h"
#include "forms/integer.h"
#include "support/testing.h"

#include <QObject>

#include <cmath>
#include <cstdint>
#include <functional>

using Action = std::function<void()>;
Q_DECLARE_METATYPE(Action)

class TestInteger : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void roundingTakesHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("2.5000001") << 2.5000001 << 3;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("-2.6") << -2.6 << -3;
        QTest::newRow("32766.5") << 32766.5 << 32766;
        QTest::newRow("890") << 890.0 << 890;
    }
    void roundingTakesHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(forms::roundLong(value), rounded);
    }

    void floorGoesDown()
    {
        QCOMPARE(forms::floorInteger(5.9999999).value(), 5);
        QCOMPARE(forms::floorInteger(-0.25).value(), -1);
        QCOMPARE(forms::roundLong(2147483646.5), 2147483646);
    }

    void checkedArithmeticRaisesTheRightError_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("error");
        QTest::newRow("add past 32767") << Action([] { static_cast<void>(forms::Integer(32767) + 1); }) << 6;
        QTest::newRow("subtract past -32768") << Action([] { static_cast<void>(forms::Integer(-32768) - 1); }) << 6;
        QTest::newRow("floor 32768") << Action([] { static_cast<void>(forms::floorInteger(32768.0)); }) << 6;
        QTest::newRow("round NaN") << Action([] { static_cast<void>(forms::roundLong(std::nan(""))); }) << 6;
        QTest::newRow("round long 2147483647.5") << Action([] { static_cast<void>(forms::roundLong(2147483647.5)); })
                                                  << 6;
        QTest::newRow("Mod by zero") << Action([] { static_cast<void>(forms::Integer(5) % 0); }) << 11;
        QTest::newRow("Mod of zero by zero") << Action([] { static_cast<void>(forms::Integer(0) % 0); }) << 11;
        QTest::newRow("32-bit Mod by zero") << Action([] { static_cast<void>(forms::modLong(123456, 0)); }) << 11;
    }
    void checkedArithmeticRaisesTheRightError()
    {
        QFETCH(Action, action);
        QFETCH(int, error);
        QCOMPARE(testing::runtimeErrorOf(action), error);
    }

    void remaindersTakeTheDividendsSign_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("remainder");
        QTest::newRow("7 Mod 3") << 7 << 3 << 1;
        QTest::newRow("-7 Mod 3") << -7 << 3 << -1;
        QTest::newRow("7 Mod -3") << 7 << -3 << 1;
        QTest::newRow("-2147483648 Mod -1") << INT32_MIN << -1 << 0;
        QTest::newRow("2147483647 Mod 2") << INT32_MAX << 2 << 1;
    }
    void remaindersTakeTheDividendsSign()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, remainder);
        QCOMPARE(forms::modLong(a, b), remainder);
        if (a >= INT16_MIN && a <= INT16_MAX && b >= INT16_MIN && b <= INT16_MAX)
            QCOMPARE((forms::Integer(a) % forms::Integer(b)).value(), remainder);
    }

    void indexOutsideAControlArrayIsARuntimeError()
    {
        forms::ControlArray<QObject> array(1);
        QObject element;
        array.add(&element);
        QCOMPARE(&array(1), &element);
        QCOMPARE(testing::runtimeErrorOf([&] { array(2); }), 9);
        QCOMPARE(testing::runtimeErrorOf([&] { array(0); }), 9);
        // Placing an element is checked like reaching one.
        QCOMPARE(testing::runtimeErrorOf([&] { array.set(2, &element); }), 9);
        QCOMPARE(testing::runtimeErrorOf([&] { array.set(0, &element); }), 9);
        QCOMPARE(&array(1), &element);
    }
};

GARBIVOLTA_TEST_MAIN(TestInteger)
#include "test_integer.moc"
