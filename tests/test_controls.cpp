// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The controls as a player's keys and pointer meet them: which keys press a button, what
// a click and a double-click do to a button and to a picture box, a multi-line box that
// never shows a scroll bar, and the key codes a text box hands its handlers.
#include "forms/commandbutton.h"
#include "forms/form.h"
#include "forms/picturebox.h"
#include "forms/textbox.h"
#include "support/testing.h"
#include "support/windows.h"

#include <QKeyEvent>
#include <QList>
#include <QPoint>
#include <QScrollBar>
#include <QWindow>

#include <functional>

namespace {

// A window with one control of each kind that has a Click, counting what each receives.
class Panel : public forms::Form {
public:
    Panel() : forms::Form(testing::plainDesign)
    {
        cmdPrem = new forms::CommandButton(this, {120, 120, 1500, 375}, QStringLiteral("&Prem"));
        cmdPrem->TabIndex(0);
        txtNota = new forms::TextBox(this, {120, 600, 1500, 285});
        txtNota->TabIndex(1);
        picQuadre = new forms::PictureBox(this, {2000, 120, 1500, 1500});
        picQuadre->TabIndex(2);
        connect(cmdPrem, &forms::CommandButton::Click, this, [this] { ++buttonClicks; });
        connect(picQuadre, &forms::PictureBox::Click, this, [this] { ++boxClicks; });
        connect(picQuadre, &forms::PictureBox::DblClick, this, [this] { ++boxDoubleClicks; });
    }
    forms::CommandButton* cmdPrem;
    forms::TextBox* txtNota;
    forms::PictureBox* picQuadre;
    int buttonClicks = 0;
    int boxClicks = 0;
    int boxDoubleClicks = 0;
};

// The control of the panel that a row's keys or pointer go to, made ready for them.
using ControlOf = std::function<QWidget*(Panel&)>;
QWidget* button(Panel& panel)
{
    return panel.cmdPrem;
}
QWidget* textBox(Panel& panel)
{
    return panel.txtNota;
}
QWidget* pictureBox(Panel& panel)
{
    return panel.picQuadre;
}
QWidget* draggedPictureBox(Panel& panel)
{
    panel.picQuadre->Drag(forms::DragMode::Automatic);
    return panel.picQuadre;
}

// Which of the panel's counts a row's clicks are told by.
using Count = int Panel::*;

} // namespace

Q_DECLARE_METATYPE(ControlOf)
Q_DECLARE_METATYPE(Count)

class TestControls : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void keysOnAButton_data()
    {
        QTest::addColumn<ControlOf>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space on the button") << ControlOf(button) << int(Qt::Key_Space) << 0 << 1;
        QTest::newRow("Enter on the button") << ControlOf(button) << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("keypad Enter on the button")
            << ControlOf(button) << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Ctrl+Enter on the button")
            << ControlOf(button) << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Esc on the button") << ControlOf(button) << int(Qt::Key_Escape) << 0 << 0;
        QTest::newRow("Enter in a text box: no default button") << ControlOf(textBox) << int(Qt::Key_Return) << 0 << 0;
        QTest::newRow("Esc in a text box: no cancel button") << ControlOf(textBox) << int(Qt::Key_Escape) << 0 << 0;
        QTest::newRow("access key from a text box")
            << ControlOf(textBox) << int(Qt::Key_P) << int(Qt::AltModifier) << 1;
        QTest::newRow("access key on the button") << ControlOf(button) << int(Qt::Key_P) << int(Qt::AltModifier) << 1;
    }
    void keysOnAButton()
    {
        QFETCH(ControlOf, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        Panel& panel = forms::instance<Panel>();
        panel.Show();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QWidget* target = focus(panel);
        target->setFocus();
        QTest::keyPress(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Everything but Space presses as the key goes down.
        if (key != Qt::Key_Space)
            QCOMPARE(panel.buttonClicks, clicks);
        QTest::keyRelease(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        testing::settle(150); // long enough for an animated click to have come
        QCOMPARE(panel.buttonClicks, clicks);
        QVERIFY(panel.isVisible());
    }

    void aHeldEnterPressesOnce()
    {
        Panel& panel = forms::instance<Panel>();
        panel.Show();
        panel.cmdPrem->setFocus();
        QTest::keyPress(panel.cmdPrem, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(panel.cmdPrem, &repeat);
        }
        QTest::keyRelease(panel.cmdPrem, Qt::Key_Return);
        QCOMPARE(panel.buttonClicks, 1);
    }

    void clicksAndDoubleClicks_data()
    {
        QTest::addColumn<ControlOf>("control");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<Count>("counted");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("doubleClicks");
        QTest::newRow("picture box, a click") << ControlOf(pictureBox) << false << &Panel::boxClicks << 1 << 0;
        QTest::newRow("picture box, a double-click") << ControlOf(pictureBox) << true << &Panel::boxClicks << 1 << 1;
        QTest::newRow("dragged picture box, a double-click")
            << ControlOf(draggedPictureBox) << true << &Panel::boxClicks << 0 << 0;
        QTest::newRow("button, a click") << ControlOf(button) << false << &Panel::buttonClicks << 1 << 0;
        QTest::newRow("button, a double-click: two presses")
            << ControlOf(button) << true << &Panel::buttonClicks << 2 << 0;
    }
    void clicksAndDoubleClicks()
    {
        QFETCH(ControlOf, control);
        QFETCH(bool, twice);
        QFETCH(Count, counted);
        QFETCH(int, clicks);
        QFETCH(int, doubleClicks);
        Panel& panel = forms::instance<Panel>();
        panel.Show();
        QWidget* target = control(panel);
        // Through the window, as the desktop delivers them, so that Qt itself turns the
        // second quick press into a double-click.
        const QPoint at = target->mapTo(&panel, target->rect().center());
        if (twice)
            QTest::mouseDClick(panel.windowHandle(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, at);
        testing::settle();
        QCOMPARE(panel.*counted, clicks);
        QCOMPARE(panel.boxDoubleClicks, doubleClicks);
    }

    // A press on a picture box clicks only if it is released over the box, as on the
    // classic desktop: where the pointer went in between does not matter.
    void aPictureBoxClicksOnlyWhenReleasedOverIt_data()
    {
        QTest::addColumn<QList<QPoint>>("path"); // where the pointer goes after the press, from the box's top left
        QTest::addColumn<int>("clicks");
        const QPoint left(-20, 50);
        const QPoint below(50, 140);
        const QPoint inside(60, 40);
        QTest::newRow("released outside") << QList<QPoint>{left} << 0;
        QTest::newRow("out, in and out again before the release") << QList<QPoint>{left, inside, below} << 0;
        QTest::newRow("out and back before the release") << QList<QPoint>{left, below, inside} << 1;
    }
    void aPictureBoxClicksOnlyWhenReleasedOverIt()
    {
        QFETCH(QList<QPoint>, path);
        QFETCH(int, clicks);
        Panel& panel = forms::instance<Panel>();
        panel.Show();
        QWidget* box = panel.picQuadre;
        QWindow* window = panel.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, box->mapTo(&panel, QPoint(50, 50)));
        for (const QPoint& at : path)
            QTest::mouseMove(window, box->mapTo(&panel, at));
        QTest::mouseRelease(window, Qt::LeftButton, {}, box->mapTo(&panel, path.back()));
        testing::settle();
        QCOMPARE(panel.boxClicks, clicks);
        QCOMPARE(panel.boxDoubleClicks, 0);
    }

    void theMultiLineBoxNeverShowsAScrollBar()
    {
        Panel& panel = forms::instance<Panel>();
        auto* box = new forms::MultiLineTextBox(&panel, {120, 1200, 1500, 495});
        panel.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        box->setFocus();
        int typed = 0;
        for (int line = 1; line <= 6; ++line) {
            const QString words = QStringLiteral("línia %1 amb prou paraules per no cabre-hi").arg(line);
            testing::typeText(box, words);
            QTest::keyClick(box, Qt::Key_Return);
            typed += static_cast<int>(words.size()) + 1;
        }
        testing::settle();
        QVERIFY(!box->verticalScrollBar()->isVisible());
        QVERIFY(!box->horizontalScrollBar()->isVisible());
        QCOMPARE(box->viewport()->geometry(), box->contentsRect());
        // The caret still goes through the lines, shown or not.
        QCOMPARE(box->textCursor().position(), typed);
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(box->textCursor().position(), 0);
        QVERIFY(box->cursorRect().top() >= 0);
    }

    void keyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << 13 << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 13 << 0;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 13 << 1;
        QTest::newRow("Ctrl+Alt+a") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier) << 65 << 6;
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << 55 << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 27 << 0;
        QTest::newRow("accented letter") << int(Qt::Key_Agrave) << 0 << 0 << 0;
    }
    void keyCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(int, shift);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(forms::keyCodeOf(event), code);
        QCOMPARE(forms::shiftMaskOf(event), shift);
    }
};

GARBIVOLTA_TEST_MAIN(TestControls)
#include "test_controls.moc"
