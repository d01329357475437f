// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Pasting and dropping into every text box of the game, with whatever the clipboard
// holds: nothing, an image, a file list, bytes that are not UTF-8, rich text, or ten
// megabytes of text. Nothing may crash, and only plain text may come in.
#include "desktop/pasting.h"
#include "forms/textbox.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "support/pasting.h"
#include "support/testing.h"

#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <QWindow>

using testing::Content;
using testing::Gesture;
using testing::textOf;

namespace {

// Writes the text into a single-line or multi-line box, and selects from `anchor` to
// `cursor`, where the cursor stays.
void write(QWidget* box, const QString& text, int anchor, int cursor)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        line->setSelection(anchor, cursor - anchor);
    } else {
        auto* edit = static_cast<QTextEdit*>(box);
        edit->setPlainText(text);
        QTextCursor selection = edit->textCursor();
        selection.setPosition(anchor);
        selection.setPosition(cursor, QTextCursor::KeepAnchor);
        edit->setTextCursor(selection);
    }
}

// "Orvalleda" with "valle" selected and the keyboard focus in the box.
void prepare(QWidget* box)
{
    write(box, QStringLiteral("Orvalleda"), 2, 7);
    box->setFocus();
}

} // namespace

Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Content)

class TestPasting : public testing::WindowTestCase {
    Q_OBJECT

    // The box of the game by its role, on screen.
    QWidget* boxNamed(const QString& name)
    {
        const auto shown = [](auto* box) -> QWidget* {
            box->Visible(true);
            return box;
        };
        if (name == QLatin1String("banner")) {
            auto& victory = forms::instance<frmMoviment>();
            victory.Show();
            return shown(victory.Text1);
        }
        auto& quiz = forms::instance<frmPreguntesRespostes>();
        quiz.Show();
        if (name == QLatin1String("question box"))
            return shown(quiz.txtPregunta);
        if (name == QLatin1String("answer box"))
            return shown(quiz.txtResposta);
        return shown(quiz.txtAvaluacióResposta);
    }

private slots:
    void everyGestureWithEveryContent_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<Content>("content");
        for (const char* box : {"question box", "answer box", "verdict box", "banner"})
            for (Gesture gesture : {Gesture::CtrlV, Gesture::ShiftInsert, Gesture::MiddleClick, Gesture::Drop,
                                    Gesture::MenuPaste})
                for (Content content : testing::allContents)
                    QTest::addRow("%s, %s, %s", box, testing::nameOf(gesture), testing::nameOf(content))
                        << QString::fromLatin1(box) << gesture << content;
    }
    void everyGestureWithEveryContent()
    {
        QFETCH(QString, box);
        QFETCH(Gesture, gesture);
        QFETCH(Content, content);
        QWidget* target = boxNamed(box);
        prepare(target);
        testing::perform(gesture, target, content);
        if (QTest::currentTestFailed())
            return;

        const QString pasted = testing::textIn(content);

        const bool fromSelection = gesture == Gesture::MiddleClick;
        const bool atTheEnd = fromSelection || gesture == Gesture::Drop;
        const QString before = atTheEnd ? QStringLiteral("Orvalleda") : QStringLiteral("Or");
        const QString after = atTheEnd ? QString() : QStringLiteral("da");
        const QString text = textOf(target);
        if (pasted.isEmpty() || (fromSelection && !QGuiApplication::clipboard()->supportsSelection())) {
            QCOMPARE(text, QStringLiteral("Orvalleda"));
            return;
        }
        // What was there stays; what comes in is the start of the pasted text, as much
        // as the box takes, and no character is split.
        QVERIFY2(text.startsWith(before) && text.endsWith(after), qPrintable(text.left(40)));
        const QString in = text.mid(before.size(), text.size() - before.size() - after.size());
        QVERIFY(pasted.startsWith(in));
        QVERIFY(in.size() == pasted.size() || text.size() == desktop::pasting::maxLength);
        QVERIFY(text.isValidUtf16());
    }

    // A paste fills the box up to its limit, in UTF-16 units, and no further: all of it
    // when it fits to the last unit, its start when it does not; over a selection, the
    // selection's room counts. A character that ends right at the limit comes in whole.
    void aPasteFillsTheBoxUpToItsLimit_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("overSelection"); // into "Orvalleda" over "valle", rather than into an empty box
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("kept"); // how much of its start the box holds
        const int limit = int(desktop::pasting::maxLength);
        const QString a(limit, QLatin1Char('a'));
        for (const char* name : {"answer box", "verdict box"}) {
            const QString box = QString::fromLatin1(name);
            QTest::addRow("%s, one short of the limit", name) << box << false << a.left(limit - 1) << limit - 1;
            QTest::addRow("%s, the limit", name) << box << false << a << limit;
            QTest::addRow("%s, one past the limit", name) << box << false << a + QLatin1Char('b') << limit;
            QTest::addRow("%s, over a selection, to the limit", name) << box << true << a.left(limit - 4) << limit - 4;
            QTest::addRow("%s, over a selection, one past", name) << box << true << a.left(limit - 3) << limit - 4;
            QTest::addRow("%s, a surrogate pair ending at the limit", name)
                << box << false << a.left(limit - 2) + QStringLiteral("\U0001F600z") << limit;
            QTest::addRow("%s, a letter and its accent ending at the limit", name)
                << box << false << a.left(limit - 2) + QStringLiteral("e\u0301z") << limit;
        }
    }
    void aPasteFillsTheBoxUpToItsLimit()
    {
        QFETCH(QString, box);
        QFETCH(bool, overSelection);
        QFETCH(QString, pasted);
        QFETCH(int, kept);
        QWidget* target = boxNamed(box);
        if (overSelection) {
            prepare(target); // four characters stay
        } else {
            write(target, QString(), 0, 0);
            target->setFocus();
        }
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        const QString expected = overSelection ? QStringLiteral("Or") + pasted.left(kept) + QStringLiteral("da")
                                               : pasted.left(kept);
        const QString text = textOf(target);
        QCOMPARE(text.size(), expected.size());
        QCOMPARE(text, expected);
    }

    // A cut that would fall inside a character moves before it.
    void aLongPasteIsCutBetweenCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("across"); // what the box's limit falls inside
        for (const char* box : {"answer box", "verdict box"}) {
            QTest::addRow("%s, a surrogate pair", box) << QString::fromLatin1(box) << QStringLiteral("\U0001F600");
            QTest::addRow("%s, a letter and its accent", box) << QString::fromLatin1(box) << QStringLiteral("e\u0301");
        }
    }
    void aLongPasteIsCutBetweenCharacters()
    {
        QFETCH(QString, box);
        QFETCH(QString, across);
        QWidget* target = boxNamed(box);
        prepare(target); // "Orvalleda" with "valle" selected: four characters stay
        const QString filler(desktop::pasting::maxLength - 4 - 1, QLatin1Char('a'));
        QGuiApplication::clipboard()->setText(filler + across + QStringLiteral("zzz"));
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(textOf(target), QStringLiteral("Or") + filler + QStringLiteral("da"));
    }

    // A box with room for one UTF-16 unit more, and only a character of two on the
    // clipboard: nothing fits, so nothing comes in and nothing goes, the selection
    // neither, and the menu offers no Paste.
    void aPasteThatCannotFitChangesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Gesture>("gesture");
        for (const char* box : {"answer box", "verdict box"})
            for (Gesture gesture : {Gesture::CtrlV, Gesture::MenuPaste, Gesture::MiddleClick, Gesture::Drop})
                QTest::addRow("%s, %s", box, testing::nameOf(gesture)) << QString::fromLatin1(box) << gesture;
    }
    void aPasteThatCannotFitChangesNothing()
    {
        QFETCH(QString, box);
        QFETCH(Gesture, gesture);
        if (gesture == Gesture::MiddleClick && !QGuiApplication::clipboard()->supportsSelection())
            QSKIP("no selection on this platform");
        QWidget* target = boxNamed(box);
        // "keep" selected at the end. A paste replaces the selection; the middle button
        // and a drop put the text at the end, beside it, so their box is shorter by it.
        const QString keep = QStringLiteral("keep");
        const bool replaces = gesture == Gesture::CtrlV || gesture == Gesture::MenuPaste;
        const qsizetype filler = desktop::pasting::maxLength - 1 - (replaces ? 0 : keep.size());
        const QString text = QString(filler, QLatin1Char('a')) + keep;
        write(target, text, int(filler), int(text.size()));
        target->activateWindow();
        target->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(target->window()));
        const std::pair selected(int(filler), int(keep.size()));
        QCOMPARE(testing::selectionOf(target), selected);

        if (gesture == Gesture::MenuPaste) {
            QGuiApplication::clipboard()->setText(testing::textIn(Content::WideCharacter));
            const auto [menu, paste] = testing::openContextMenu(target);
            if (QTest::currentTestFailed())
                return;
            const bool offered = paste->isEnabled();
            paste->trigger();
            menu->close();
            testing::settle();
            QVERIFY2(!offered, "the menu offers a Paste that cannot fit");
        } else {
            testing::perform(gesture, target, Content::WideCharacter);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(textOf(target), text);
        // The middle button's press puts the cursor under the pointer before any paste,
        // as it does everywhere on X; only the other gestures leave the selection be.
        if (gesture != Gesture::MiddleClick)
            QCOMPARE(testing::selectionOf(target), selected);
    }

    // A hundred characters dragged within the verdict box, nearly or quite full: moved,
    // they take the room they leave, so all of them arrive and none is lost; copied
    // (Ctrl), only as many come as the box has room for. (The single-line boxes start
    // no drags of their own, as the design's boxes did not.)
    void aDragWithinANearlyFullBox_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<int>("dragged"); // how many of the dragged characters the box holds afterwards
        QTest::newRow("4090, moved") << 4090 << false << 100;
        QTest::newRow("4090, copied") << 4090 << true << 106;
        QTest::newRow("full, moved") << int(desktop::pasting::maxLength) << false << 100;
    }
    void aDragWithinANearlyFullBox()
    {
        QFETCH(int, length);
        QFETCH(bool, copy);
        QFETCH(int, dragged);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("a drag needs a real X server (run-under-xvfb.sh)");
        auto* edit = static_cast<QTextEdit*>(boxNamed(QStringLiteral("verdict box")));
        edit->activateWindow();
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(edit->window()));
        // Five wide letters, the hundred narrow ones that are dragged, and wide ones to
        // the length. The drag takes the narrow ones by their middle and drops them
        // between the second and the third letter, outside what it takes.
        const QString text = QString(5, QLatin1Char('m')) + QString(100, QLatin1Char('i')) +
                             QString(length - 105, QLatin1Char('m'));
        write(edit, text, 105, 5);
        const auto placeOf = [edit](int position) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(position);
            return edit->viewport()->mapTo(edit->window(), edit->cursorRect(cursor).center());
        };
        const QPoint drop = placeOf(2);
        const QPoint grab = placeOf(20);

        // Press on the selection and move away: the box starts the drag and runs it
        // until the release, which the timer makes.
        const Qt::KeyboardModifiers modifiers = copy ? Qt::ControlModifier : Qt::NoModifier;
        QWindow* window = edit->window()->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, modifiers, grab);
        int step = 0;
        QTimer steps;
        steps.setInterval(30);
        connect(&steps, &QTimer::timeout, [&] {
            ++step;
            const QPoint p = grab + (drop - grab) * std::min(step, 5) / 5;
            if (step <= 6)
                QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, modifiers, p);
            else if (step == 7)
                QTest::mouseRelease(window, Qt::LeftButton, modifiers, p);
        });
        steps.start();
        const QPoint away(0, QApplication::startDragDistance() + 2);
        QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, modifiers, grab + away);
        QTRY_VERIFY(step > 7);
        testing::settle();

        const QString after = edit->toPlainText();
        QVERIFY2(after.startsWith(QStringLiteral("mmi")), qPrintable(after.left(10)));
        QCOMPARE(after.count(QLatin1Char('i')), dragged);
        QCOMPARE(after.count(QLatin1Char('m')), length - 100);
    }

    // An input method that commits nothing changes nothing; one that commits text
    // types it over the selection.
    void inputMethodCommits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("expected");
        for (const char* name : {"answer box", "verdict box"}) {
            const QString box = QString::fromLatin1(name);
            QTest::addRow("%s, empty commit", name) << box << QString() << QStringLiteral("Orvalleda");
            QTest::addRow("%s, a letter", name) << box << QStringLiteral("ç") << QStringLiteral("Orçda");
        }
    }
    void inputMethodCommits()
    {
        QFETCH(QString, box);
        QFETCH(QString, commit);
        QFETCH(QString, expected);
        QWidget* target = boxNamed(box);
        prepare(target);
        QInputMethodEvent event;
        event.setCommitString(commit);
        QCoreApplication::sendEvent(target, &event);
        QCOMPARE(textOf(target), expected);
    }
};

GARBIVOLTA_TEST_MAIN(TestPasting)
#include "test_pasting.moc"
