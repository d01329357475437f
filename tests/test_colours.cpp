// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Colours: a design's value reads as blue, green and red bytes; the system colours follow the
// desktop's palette as it changes, where every pair they make with the design's fixed colours
// reads, and are the light scheme's where a theme would leave one unreadable; a high-contrast
// theme is followed; a pair fixed on both sides stays the design's.
#include "forms/label.h"
#include "forms/picturebox.h"
#include "forms/scheme.h"
#include "forms/shape.h"
#include "forms/textbox.h"
#include "forms/units.h"
#include "support/testing.h"
#include "support/windows.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>

namespace {

// The pairs of the design that a theme reaches, as the windows have them: the cover's credit
// line (window text on fixed grey), the question and the verdict (red and black on a text
// box's default ground), the answer label (window text on window background), a die's face
// (black pips on window background); and the title, fixed on both sides.
class Probe : public forms::Form {
public:
    Probe() : forms::Form(testing::plainDesign)
    {
        using namespace forms::colours;
        credit = new forms::Label(this, {0, 0, 3000, 255}, QStringLiteral("credit"), forms::Alignment::Left);
        credit->BackColor(lightGrey);
        credit->ForeColor(windowText);
        title = new forms::Label(this, {0, 300, 3000, 255}, QStringLiteral("title"), forms::Alignment::Left);
        title->BackColor(lightGrey);
        title->ForeColor(yellow);
        question = new forms::TextBox(this, {0, 600, 3000, 285});
        question->ForeColor(red);
        verdict = new forms::MultiLineTextBox(this, {0, 900, 3000, 495});
        verdict->ForeColor(black);
        answer = new forms::Label(this, {0, 1500, 3000, 255}, QStringLiteral("answer"), forms::Alignment::Left);
        answer->BackColor(windowBackground);
        answer->ForeColor(windowText);
        face = new forms::PictureBox(this, {0, 1800, 855, 855});
        face->BackColor(windowBackground);
        new forms::Shape(face, {0, 0, 855, 855}, forms::ShapeKind::Circle, black);
    }

    forms::Label* credit;
    forms::Label* title;
    forms::TextBox* question;
    forms::MultiLineTextBox* verdict;
    forms::Label* answer;
    forms::PictureBox* face;
};

// A text box of a class the theme gives a palette of its own, as Qt 6.8's GTK theme does
// QLineEdit, and a window holding one that writes in the question's red.
class ThemedBox : public forms::TextBox {
    Q_OBJECT
public:
    using forms::TextBox::TextBox;
};

class BoxWindow : public forms::Form {
public:
    BoxWindow() : forms::Form(testing::plainDesign)
    {
        box = new ThemedBox(this, {0, 0, 3000, 285});
        box->ForeColor(forms::colours::red);
    }

    ThemedBox* box;
};

QColor ground(const QWidget& w)
{
    return w.palette().color(qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QTextEdit*>(&w)
                                 ? QPalette::Base
                                 : w.backgroundRole());
}

QColor ink(const QWidget& w)
{
    return w.palette().color(qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QTextEdit*>(&w)
                                 ? QPalette::Text
                                 : w.foregroundRole());
}

} // namespace

class TestColours : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void cleanup()
    {
        qunsetenv("GTK_THEME");
        QApplication::setPalette(QApplication::style()->standardPalette());
        testing::settle();
    }

    void coloursDecodeAndContrastIsWcags()
    {
        QCOMPARE(forms::colours::paleYellow.rgb(), QColor(255, 255, 192));
        QCOMPARE(forms::Colour{0x00336699u}.rgb(), QColor(0x99, 0x66, 0x33));
        QCOMPARE(forms::scheme::contrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(forms::scheme::contrast(Qt::white, Qt::white), 1.0);
        // #767676 is the lightest grey that reads as text on white; #777777 is not.
        QVERIFY(forms::scheme::contrast(QColor(0x76, 0x76, 0x76), Qt::white) >= 4.5);
        QVERIFY(forms::scheme::contrast(QColor(0x77, 0x77, 0x77), Qt::white) < 4.5);
    }

    void everyPairTheDesktopReachesReads_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QByteArray>("gtkTheme");
        QTest::addColumn<QColor>("windowBackground"); // as the windows take it
        QTest::addColumn<double>("textBar");
        const QColor white(Qt::white);
        QTest::newRow("a light theme, followed") << QColor(250, 246, 236) << QColor(35, 38, 41) << QByteArray()
                                                 << QColor(250, 246, 236) << 4.5;
        QTest::newRow("Adwaita-dark") << QColor(0x24, 0x24, 0x24) << QColor(0xf0, 0xf0, 0xf0) << QByteArray("Adwaita-dark")
                                      << white << 4.5;
        QTest::newRow("Breeze Dark") << QColor(27, 30, 32) << QColor(252, 252, 252) << QByteArray() << white << 4.5;
        QTest::newRow("a theme that splits the pair") << white << QColor(200, 200, 200) << QByteArray() << white << 4.5;
        QTest::newRow("GNOME's HighContrast") << QColor(Qt::white) << QColor(Qt::black) << QByteArray("HighContrast")
                                              << white << 7.0;
        QTest::newRow("a dark high-contrast theme") << QColor(Qt::black) << QColor(Qt::white)
                                                    << QByteArray("HighContrastInverse") << QColor(Qt::black) << 7.0;
    }
    void everyPairTheDesktopReachesReads()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QFETCH(QByteArray, gtkTheme);
        QFETCH(QColor, windowBackground);
        QFETCH(double, textBar);
        auto& probe = forms::instance<Probe>();
        // The desktop's palette changes with the window already made, as a theme switch does.
        if (!gtkTheme.isEmpty())
            qputenv("GTK_THEME", gtkTheme);
        QPalette desktop = QApplication::style()->standardPalette();
        desktop.setColor(QPalette::Base, base);
        desktop.setColor(QPalette::Text, text);
        desktop.setColor(QPalette::WindowText, text);
        QApplication::setPalette(desktop);
        probe.Show();
        testing::settle();

        QCOMPARE(forms::resolve(*probe.answer, forms::colours::windowBackground), windowBackground);
        QCOMPARE(ground(*probe.answer), windowBackground);
        for (QWidget* w : std::initializer_list<QWidget*>{probe.credit, probe.question, probe.verdict, probe.answer})
            QVERIFY2(forms::scheme::contrast(ink(*w), ground(*w)) >= textBar,
                     qPrintable(QStringLiteral("%1 on %2 in %3").arg(ink(*w).name(), ground(*w).name(),
                                                                      QLatin1String(w->metaObject()->className()))));
        // The question stays red (of red's hue), shaded no further than it must be, or little.
        const QColor question = ink(*probe.question);
        QVERIFY2(question.hue() == 0 && question.saturation() > 0, qPrintable(question.name()));
        const double questionRatio = forms::scheme::contrast(question, ground(*probe.question));
        QVERIFY2(question == QColor(Qt::red) || questionRatio < textBar + 0.25,
                 qPrintable(question.name() + QStringLiteral(" %1:1").arg(questionRatio)));
        // The pip as it is painted, at its centre, on the face's ground as painted at its corner.
        const QImage face = probe.face->grab().toImage();
        const QColor pip = face.pixelColor(face.rect().center());
        const QColor faceGround = face.pixelColor(2, 2);
        QCOMPARE(faceGround, windowBackground);
        QVERIFY2(forms::scheme::contrast(pip, faceGround) >= 3.0, qPrintable(pip.name() + faceGround.name()));
        // Fixed on both sides: the design's, however it reads.
        QCOMPARE(ink(*probe.title), forms::colours::yellow.rgb());
        QCOMPARE(ground(*probe.title), forms::colours::lightGrey.rgb());
        QCOMPARE(ground(*probe.credit), forms::colours::lightGrey.rgb());
    }

    // The shade is taken on the ground the box draws, which is its class's where the theme
    // has one (GNOME's Adwaita under Qt 6.8: #f6f5f4 for a QLineEdit on #faf9f8), both when the
    // window is made in that theme and when the theme changes under it.
    void aTextBoxReadsOnItsClasssGround_data()
    {
        QTest::addColumn<bool>("changesUnderIt");
        QTest::newRow("made in the theme") << false;
        QTest::newRow("the theme changes under it") << true;
    }
    void aTextBoxReadsOnItsClasssGround()
    {
        QFETCH(bool, changesUnderIt);
        forms::unloadAllWindows();
        QPalette desktop = QApplication::style()->standardPalette();
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            desktop.setColor(role, QColor(0xfa, 0xf9, 0xf8));
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
            desktop.setColor(role, Qt::black);
        QPalette entry = desktop;
        entry.setColor(QPalette::Base, QColor(0xf6, 0xf5, 0xf4));
        QApplication::setPalette(desktop);
        QApplication::setPalette(changesUnderIt ? desktop : entry, ThemedBox::staticMetaObject.className());
        auto& window = forms::instance<BoxWindow>();
        window.Show();
        testing::settle();
        if (changesUnderIt) {
            QApplication::setPalette(entry, ThemedBox::staticMetaObject.className());
            testing::settle();
        }
        QCOMPARE(ground(*window.box), entry.color(QPalette::Base));
        QVERIFY2(forms::scheme::contrast(ink(*window.box), ground(*window.box)) >= 4.5,
                 qPrintable(ink(*window.box).name() + QStringLiteral(" on ") + ground(*window.box).name()));
        forms::unloadAllWindows();
    }

    // A high-contrast theme, which Qt hands on as its plain light palette, is not drawn as
    // the plain light theme is: the windows' own grounds and buttons take its pure colours.
    void aHighContrastThemeIsNotThePlainOne()
    {
        auto& probe = forms::instance<Probe>();
        probe.Show();
        testing::settle();
        const QColor plainButton = probe.palette().color(QPalette::Button);
        QCOMPARE(plainButton, QApplication::style()->standardPalette().color(QPalette::Button));
        qputenv("GTK_THEME", "HighContrast");
        QApplication::setPalette(QApplication::style()->standardPalette());
        // (the same palette set again is no change to Qt: one of another key is)
        QPalette again = QApplication::style()->standardPalette();
        again.setColor(QPalette::ToolTipBase, QColor(255, 255, 221));
        QApplication::setPalette(again);
        testing::settle();
        QCOMPARE(probe.palette().color(QPalette::Button), QColor(Qt::white));
        QCOMPARE(probe.palette().color(QPalette::ButtonText), QColor(Qt::black));
    }
};

GARBIVOLTA_TEST_MAIN(TestColours)
#include "test_colours.moc"
