// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Pasting and dropping into every text box of the game, with whatever the clipboard
// holds: nothing, an image, a file list, bytes that are not UTF-8, rich text, or ten
// megabytes of text. Nothing may crash, and only plain text may come in.
#include "forms/pasting.h"
#include "forms/textbox.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "support/pasting.h"
#include "support/testing.h"

#include <QClipboard>

using testing::Content;
using testing::Gesture;
using testing::textOf;

namespace {

// "Orvalleda" with "valle" selected and the keyboard focus in the box.
void prepare(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(QStringLiteral("Orvalleda"));
        line->setSelection(2, 5);
    } else {
        auto* edit = static_cast<QTextEdit*>(box);
        edit->setPlainText(QStringLiteral("Orvalleda"));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(2);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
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
        QVERIFY(in.size() == pasted.size() || text.size() == forms::pasting::maxLength);
        QVERIFY(text.isValidUtf16());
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
        const QString filler(forms::pasting::maxLength - 4 - 1, QLatin1Char('a'));
        QGuiApplication::clipboard()->setText(filler + across + QStringLiteral("zzz"));
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(textOf(target), QStringLiteral("Or") + filler + QStringLiteral("da"));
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
