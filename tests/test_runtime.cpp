// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The run time layer: modal shows wait for unload, windows
// come back fresh, End stops everything, and whole-number arithmetic never wraps.
#include "forms/commandbutton.h"
#include "forms/controlarray.h"
#include "forms/form.h"
#include "forms/integer.h"
#include "forms/label.h"
#include "forms/picturebox.h"
#include "forms/services.h"
#include "forms/startup.h"
#include "forms/systemservices.h"
#include "forms/textbox.h"
#include "forms/timer.h"
#include "support/testing.h"

#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QProcess>
#include <QResource>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

using Action = std::function<void()>;
Q_DECLARE_METATYPE(Action)

namespace {

const forms::FormDesign probeDesign{QStringLiteral("Probe"), 4500, 3000, forms::colours::paleYellow,
                                     forms::colours::windowText};

int probeLoads = 0;

// A window with a hidden first control, so focus must skip it.
class Probe : public forms::Form {
public:
    Probe() : forms::Form(probeDesign)
    {
        txtHidden = new forms::TextBox(this, {120, 120, 1500, 285});
        txtHidden->TabIndex(0);
        cmdClose = new forms::CommandButton(this, {120, 600, 1500, 375}, QStringLiteral("&Tanca"));
        cmdClose->TabIndex(2);
        txtNote = new forms::TextBox(this, {120, 1200, 1500, 285});
        txtNote->TabIndex(1);
        txtNote->Text(QStringLiteral("design"));
        connect(cmdClose, &forms::CommandButton::Click, this, [this] { Unload(); });
    }
    void Form_Load() override
    {
        ++probeLoads;
        txtHidden->Visible(false);
    }
    forms::TextBox* txtHidden;
    forms::CommandButton* cmdClose;
    forms::TextBox* txtNote;
};

class Outer : public forms::Form {
public:
    Outer() : forms::Form(probeDesign) {}
};

// Child: End called two modal shows deep leaves at once; no code after either show runs.
int endFromNestedShows()
{
    forms::Runtime runtime; // the real services: End leaves the process
    QTimer::singleShot(0, [] {
        QTimer::singleShot(0, [] {
            std::printf("inner open\n");
            std::fflush(stdout);
            forms::End();
        });
        forms::instance<Probe>().Show(forms::vbModal);
        std::printf("after inner show\n");
    });
    forms::instance<Outer>().Show(forms::vbModal);
    std::printf("after outer show\n");
    return 3;
}

// Child: an overflow in a handler is reported in one line and ends the program.
int overflowInHandler()
{
    forms::Runtime runtime;
    QTimer::singleShot(0, [] {
        forms::Integer big = 32767;
        big = big + 1;
        std::printf("overflow ignored %d\n", big.value());
    });
    forms::instance<Outer>().Show(forms::vbModal);
    return 3;
}

const testing::RegisterScenario endFromNestedShowsScenario("end-from-nested-shows", endFromNestedShows);
const testing::RegisterScenario overflowInHandlerScenario("overflow-in-handler", overflowInHandler);

// Child: a Mod by zero in a handler is reported as the division it is.
int modByZeroInHandler()
{
    forms::Runtime runtime;
    QTimer::singleShot(0, [] {
        const forms::Integer none = 0;
        const forms::Integer remainder = forms::Integer(7) % none;
        std::printf("division ignored %d\n", remainder.value());
    });
    forms::instance<Outer>().Show(forms::vbModal);
    return 3;
}
const testing::RegisterScenario modByZeroInHandlerScenario("mod-by-zero-in-handler", modByZeroInHandler);

// A window with one control of each kind that has a Click, counting what each receives.
class Panel : public forms::Form {
public:
    Panel() : forms::Form(probeDesign)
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

} // namespace

class TestRuntime : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    // Whatever the locale, the texts Qt itself shows a player are Catalan like the game's.
    void qtsOwnTextsAreCatalan()
    {
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList items;
        for (QAction* action : menu->actions())
            items << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        for (const char* expected : {"Desfés", "Refés", "Retalla", "Copia", "Enganxa", "Selecciona-ho tot"})
            QVERIFY2(items.contains(QString::fromUtf8(expected)), qPrintable(items.join(QLatin1String(", "))));

        QMessageBox box(QMessageBox::Critical, QStringLiteral("GARBIVOLTA"), QString(), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("D'acord"));

        // Stored as it is, Qt reads the translation where the program holds it; compressed,
        // it would unpack a copy on the heap.
        const QResource translation(QStringLiteral(":/translations/qtbase_ca.qm"));
        QVERIFY(translation.isValid());
        QCOMPARE(translation.compressionAlgorithm(), QResource::NoCompression);
    }

    void modalShowReturnsOnlyAfterUnload()
    {
        services.useRealTimers = true;
        bool openWhileWaiting = false;
        bool blocksOthers = false;
        Outer& behind = forms::instance<Outer>();
        behind.Show();
        QTimer::singleShot(0, [&] {
            Probe& probe = forms::instance<Probe>();
            openWhileWaiting = probe.isVisible();
            blocksOthers = QApplication::activeModalWidget() == &probe;
            QTest::mouseClick(probe.cmdClose, Qt::LeftButton);
        });
        QPointer<Probe> shown(&forms::instance<Probe>());
        shown->Show(forms::vbModal);
        services.useRealTimers = false;
        QVERIFY(openWhileWaiting);
        QVERIFY(blocksOthers);
        QVERIFY(!shown || shown->isUnloaded());
        QVERIFY(!shown || !shown->isVisible());
        QVERIFY(behind.isVisible()); // only the modal window went
    }

    void aWindowClosedWhileBeingShownDoesNotHangItsModalShow()
    {
        struct CloseOnShow : QObject {
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Show)
                    static_cast<QWidget*>(watched)->close();
                return false;
            }
        } closer;
        Probe& probe = forms::instance<Probe>();
        probe.installEventFilter(&closer);
        QPointer<Probe> shown(&probe);
        QTimer watchdog; // were Show to wait, this would end the wait and the test would fail
        bool watchdogFired = false;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [&] {
            watchdogFired = true;
            forms::unloadAllWindows();
        });
        services.useRealTimers = true;
        watchdog.start(3000);
        probe.Show(forms::vbModal);
        services.useRealTimers = false;
        QVERIFY(!watchdogFired);
        QVERIFY(!shown || shown->isUnloaded());
    }

    void closingAModalWindowGivesTheKeyboardBackToTheWindowBehind()
    {
        Outer& behind = forms::instance<Outer>();
        behind.Show();
        QVERIFY(QTest::qWaitForWindowActive(&behind));
        QTimer::singleShot(0, [] { forms::instance<Probe>().close(); });
        forms::instance<Probe>().Show(forms::vbModal);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&behind));
    }

    void focusGoesToLowestVisibleTabIndex()
    {
        Probe& probe = forms::instance<Probe>();
        probe.Show();
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget() : probe.focusWidget(),
                 static_cast<QWidget*>(probe.txtNote));
    }

    void windowIsFreshAfterUnloadAndReload()
    {
        const int loadsBefore = probeLoads;
        Probe* first = &forms::instance<Probe>();
        first->Show();
        first->txtNote->Text(QStringLiteral("typed"));
        QPointer<Probe> old(first);
        first->Unload();
        testing::settle();
        QVERIFY(old.isNull()); // destroyed with its controls

        Probe& second = forms::instance<Probe>();
        QCOMPARE(second.txtNote->Text(), QStringLiteral("design"));
        second.Show();
        QCOMPARE(probeLoads, loadsBefore + 2); // the load handler runs on every load
        QVERIFY(!second.txtHidden->Visible());
    }

    void closeBoxUnloadsButNotBehindAModalWindow()
    {
        services.useRealTimers = true;
        Outer& behind = forms::instance<Outer>();
        behind.Show();
        bool behindSurvived = false;
        QTimer::singleShot(0, [&] {
            behind.close(); // refused: the modal window takes all input
            behindSurvived = !behind.isUnloaded();
            forms::instance<Probe>().close();
        });
        forms::instance<Probe>().Show(forms::vbModal);
        services.useRealTimers = false;
        QVERIFY(behindSurvived);
        behind.close();
        QVERIFY(behind.isUnloaded());
    }

    void endFromTwoModalShowsDeepEndsTheProgram()
    {
        const testing::ChildResult child = testing::runChild("end-from-nested-shows");
        QVERIFY2(!child.crashed, child.output.constData());
        QCOMPARE(child.exitCode, 0);
        QVERIFY(child.output.contains("inner open"));
        QVERIFY2(!child.output.contains("after"), child.output.constData());
    }

    void aRuntimeErrorIsReportedAndEndsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<QByteArray>("report");
        QTest::newRow("overflow") << QByteArray("overflow-in-handler") << QByteArray("Run-time error '6': Overflow");
        QTest::newRow("Mod by zero") << QByteArray("mod-by-zero-in-handler")
                                     << QByteArray("Run-time error '11': Division by zero");
    }
    void aRuntimeErrorIsReportedAndEndsTheProgram()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(QByteArray, report);
        const testing::ChildResult child = testing::runChild(scenario.constData());
        QVERIFY2(!child.crashed, child.output.constData());
        QCOMPARE(child.exitCode, 1);
        QVERIFY2(child.output.contains(report), child.output.constData());
        QVERIFY(!child.output.contains("ignored"));
    }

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

    void reEnablingARunningTimerDoesNotRestartIt()
    {
        // Were enabling a restart, re-enabling every few milliseconds would starve it.
        services.useRealTimers = true;
        Outer& owner = forms::instance<Outer>();
        forms::Timer timer(&owner, 10, false);
        int ticks = 0;
        connect(&timer, &forms::Timer::Elapsed, [&] { ++ticks; });
        timer.Enabled(true);
        QElapsedTimer clock;
        clock.start();
        while (ticks == 0 && clock.elapsed() < 2000) {
            timer.Enabled(true);
            QTest::qWait(3);
        }
        services.useRealTimers = false;
        QVERIFY(ticks > 0);
        timer.Enabled(false);
        const int stopped = ticks;
        QTest::qWait(40);
        QCOMPARE(ticks, stopped);
    }

    void keysOnAButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space on the button") << "button" << int(Qt::Key_Space) << 0 << 1;
        QTest::newRow("Enter on the button") << "button" << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("keypad Enter on the button") << "button" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Ctrl+Enter on the button") << "button" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Esc on the button") << "button" << int(Qt::Key_Escape) << 0 << 0;
        QTest::newRow("Enter in a text box: no default button") << "text" << int(Qt::Key_Return) << 0 << 0;
        QTest::newRow("Esc in a text box: no cancel button") << "text" << int(Qt::Key_Escape) << 0 << 0;
        QTest::newRow("access key from a text box") << "text" << int(Qt::Key_P) << int(Qt::AltModifier) << 1;
        QTest::newRow("access key on the button") << "button" << int(Qt::Key_P) << int(Qt::AltModifier) << 1;
    }
    void keysOnAButton()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        Panel& panel = forms::instance<Panel>();
        panel.Show();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QWidget* target = focus == QLatin1String("button") ? static_cast<QWidget*>(panel.cmdPrem) : panel.txtNota;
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
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("doubleClicks");
        QTest::newRow("picture box, a click") << "box" << false << 1 << 0;
        QTest::newRow("picture box, a double-click") << "box" << true << 1 << 1;
        QTest::newRow("dragged picture box, a double-click") << "dragged box" << true << 0 << 0;
        QTest::newRow("button, a click") << "button" << false << 1 << 0;
        QTest::newRow("button, a double-click: two presses") << "button" << true << 2 << 0;
    }
    void clicksAndDoubleClicks()
    {
        QFETCH(QString, control);
        QFETCH(bool, twice);
        QFETCH(int, clicks);
        QFETCH(int, doubleClicks);
        Panel& panel = forms::instance<Panel>();
        panel.Show();
        if (control == QLatin1String("dragged box"))
            panel.picQuadre->Drag(forms::DragMode::Automatic);
        QWidget* target = control == QLatin1String("button") ? static_cast<QWidget*>(panel.cmdPrem) : panel.picQuadre;
        // Through the window, as the desktop delivers them, so that Qt itself turns the
        // second quick press into a double-click.
        const QPoint at = target->mapTo(&panel, target->rect().center());
        if (twice)
            QTest::mouseDClick(panel.windowHandle(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, at);
        testing::settle();
        QCOMPARE(control == QLatin1String("button") ? panel.buttonClicks : panel.boxClicks, clicks);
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

    void coloursDecodeAndSystemColoursFollowThePalette()
    {
        QCOMPARE(forms::colours::paleYellow.rgb(), QColor(255, 255, 192));
        QCOMPARE(forms::Colour{0x00336699u}.rgb(), QColor(0x99, 0x66, 0x33));

        Probe& probe = forms::instance<Probe>();
        auto* label = new forms::Label(&probe, {0, 0, 1500, 255}, QStringLiteral("x"), forms::Alignment::Left);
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

    // Started where no desktop can be opened, the program says which display in one
    // line and leaves with status 1: no plugin list, no advice to reinstall, no core.
    void withoutADesktopTheProgramSaysSoInOneLine_data()
    {
        QTest::addColumn<QByteArray>("display"); // null: DISPLAY unset
        QTest::addColumn<QByteArray>("named");
        QTest::newRow("DISPLAY unset") << QByteArray() << QByteArray("DISPLAY is not set");
        QTest::newRow("DISPLAY malformed") << QByteArray("no-such-display") << QByteArray("\"no-such-display\"");
        // A display number no X server here holds: neither its socket nor its lock exists.
        int free = 4000;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(free)))
            ++free;
        const QByteArray absent = ":" + QByteArray::number(free);
        QTest::newRow("no server on the display") << absent << "\"" + absent + "\"";
    }
    void withoutADesktopTheProgramSaysSoInOneLine()
    {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, named);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        if (!display.isNull())
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(GARBIVOLTA_PROGRAM), QStringList());
        QVERIFY(program.waitForFinished(20000));
        const QByteArray output = program.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(output.count('\n'), 1);
        QVERIFY2(output.startsWith("garbivolta: ") && output.contains(named) &&
                     output.contains("the game needs a graphical desktop"),
                 output.constData());
        QVERIFY2(!output.contains("einstall"), output.constData());
    }
};

GARBIVOLTA_TEST_MAIN(TestRuntime)
#include "test_runtime.moc"
