// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Windows: a modal show waits for the window's unload, blocks the others and gives the
// keyboard back when it ends; focus goes to the lowest visible tab index; an unloaded
// window comes back fresh; the close box unloads, but not behind a modal window.
#include "forms/commandbutton.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "support/testing.h"
#include "support/windows.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

int probeLoads = 0;

// A window with a hidden first control, so focus must skip it.
class Probe : public forms::Form {
public:
    Probe() : forms::Form(testing::plainDesign)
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

using Outer = testing::PlainWindow<>;

} // namespace

class TestForm : public testing::WindowTestCase {
    Q_OBJECT

private slots:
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
};

GARBIVOLTA_TEST_MAIN(TestForm)
#include "test_form.moc"
