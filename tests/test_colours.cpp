// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Colours: a design's value reads as blue, green and red bytes, and a control's system
// colour follows the desktop's palette when that changes.
#include "forms/label.h"
#include "forms/units.h"
#include "support/testing.h"
#include "support/windows.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

class TestColours : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void coloursDecodeAndSystemColoursFollowThePalette()
    {
        QCOMPARE(forms::colours::paleYellow.rgb(), QColor(255, 255, 192));
        QCOMPARE(forms::Colour{0x00336699u}.rgb(), QColor(0x99, 0x66, 0x33));

        auto& window = forms::instance<testing::PlainWindow<>>();
        auto* label = new forms::Label(&window, {0, 0, 1500, 255}, QStringLiteral("x"), forms::Alignment::Left);
        label->BackColor(forms::colours::windowBackground);
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        QApplication::setPalette(palette);
        testing::settle();
        const QColor seen = forms::resolve(*label, forms::colours::windowBackground);
        const QColor painted = label->palette().color(label->backgroundRole());
        QApplication::setPalette(QApplication::style()->standardPalette());
        QCOMPARE(seen, QColor(1, 2, 3));
        QCOMPARE(painted, QColor(1, 2, 3));
    }
};

GARBIVOLTA_TEST_MAIN(TestColours)
#include "test_colours.moc"
