// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The program's start and end, as its own process: Qt's own texts are Catalan like the
// game's, End two modal shows deep leaves at once, a run-time error is reported in one
// line and ends the program, and without a desktop the program says so in one line.
#include "forms/form.h"
#include "forms/integer.h"
#include "forms/services.h"
#include "forms/startup.h"
#include "desktop/startupchecks.h"
#include "support/testing.h"
#include "support/windows.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QResource>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

using Outer = testing::PlainWindow<0>;
using Inner = testing::PlainWindow<1>;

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
        forms::instance<Inner>().Show(forms::vbModal);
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

const testing::RegisterScenario endFromNestedShowsScenario("end-from-nested-shows", endFromNestedShows);
const testing::RegisterScenario overflowInHandlerScenario("overflow-in-handler", overflowInHandler);
const testing::RegisterScenario modByZeroInHandlerScenario("mod-by-zero-in-handler", modByZeroInHandler);

} // namespace

class TestProgram : public testing::WindowTestCase {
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

    // What the program writes to the player's terminal of text it did not make (a
    // setting, a path, Qt's messages) carries no byte a terminal would obey.
    void textForTheTerminalCarriesNoControlCode_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("written");
        const auto row = [](const char* name, QByteArray text, QByteArray written) {
            QTest::newRow(name) << text << written;
        };
        row("plain, Catalan and a four-byte character", "Què saps d'Orvalleda? \xf0\x9f\x8e\xb2",
            "Què saps d'Orvalleda? \xf0\x9f\x8e\xb2");
        row("line breaks, tab, escape, backslash", "a\nb\rc\td\x1b[2Je\\", "a\\nb\\rc\\td\\e[2Je\\\\");
        row("the other C0 controls and DEL", QByteArray("\x00\x01\x07\x1f\x7f", 5), "\\x00\\x01\\x07\\x1f\\x7f");
        row("C1 controls: CSI, NEL, the last", "\xc2\x9b" "2J \xc2\x85 \xc2\x9f", "\\xc2\\x9b2J \\xc2\\x85 \\xc2\\x9f");
        row("the first character past C1: no-break space", "a\xc2\xa0" "b", "a\xc2\xa0" "b");
        row("a byte that starts no character", "a\x80" "b\xff", "a\\x80b\\xff");
        row("a character cut at the end", "Orvalleda \xc3", "Orvalleda \\xc3");
        row("a character cut before plain text", "\xe2\x82" "A", "\\xe2\\x82A");
        row("an overlong slash", "\xc0\xaf", "\\xc0\\xaf");
        row("a surrogate written as UTF-8", "\xed\xa0\x80", "\\xed\\xa0\\x80");
    }
    void textForTheTerminalCarriesNoControlCode()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, written);
        QCOMPARE(desktop::printable(text), written);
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
#ifdef Q_OS_WIN
        QSKIP("Windows always gives a program its desktop: there is no display to be without");
#endif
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

GARBIVOLTA_TEST_MAIN(TestProgram)
#include "test_program.moc"
