// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Every opening of the quiz fills its tables with the same ten questions about the
// town, each paired with its one right answer, typed as a player would type it.
#include "forms/form.h"
#include "quiz/frmpreguntesrespostes.h"
#include "quiz/questionbank.h"
#include "support/testing.h"

#include <QPointer>

using Table = forms::Array<QString> frmPreguntesRespostes::*;
// The type is a pointer to member, so one data row can name either table of the form. Qt Test
// carries column values in a QVariant, which needs this declaration, and it has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Table)

namespace {

// The bank's own texts; what they say is checked apart (the pairs that belong together,
// and that every text is typed as a player types it).
QString q(int slot) { return quiz::questionBank()[size_t(slot - 1)].question.toString(); }
QString a(int slot) { return quiz::questionBank()[size_t(slot - 1)].answer.toString(); }

// Show is called without forms::vbModal, so the test itself goes on to read the tables. The
// reference is good until the form is unloaded and the events have settled.
frmPreguntesRespostes& loadQuiz()
{
    frmPreguntesRespostes& quiz = forms::instance<frmPreguntesRespostes>();
    quiz.Show();
    return quiz;
}

} // namespace

class TestQuestionBank : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void loadingFillsSlotsOneToTenAndLeavesSlotZeroEmpty()
    {
        // The form is fetched without loadQuiz so that its tables can be read before Show: it is
        // the showing, not the building, that fills them.
        frmPreguntesRespostes& quiz = forms::instance<frmPreguntesRespostes>();
        QVERIFY(quiz.preguntes(1).isEmpty()); // nothing before the load
        quiz.Show();
        QVERIFY(quiz.preguntes(0).isEmpty());
        QVERIFY(quiz.respostes(0).isEmpty());
        for (int slot = 1; slot <= 10; ++slot) {
            QCOMPARE(quiz.preguntes(slot), q(slot));
            QCOMPARE(quiz.respostes(slot), a(slot));
        }
    }

    // Written with escapes on purpose: an editor that swaps apostrophes or splits accents
    // in the program's source cannot make these agree with it.
    void theQuestionsAndAnswersThatBelongTogether_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::newRow("the first") << 1 << QString::fromUtf16(u"Quin anys va ser construida l\u0027ermita de Lourdes?")
                                   << QString::fromUtf16(u"1924");
        QTest::newRow("an accent and an apostrophe in the answer")
            << 6 << QString::fromUtf16(u"Quin era l\u0027antic nom del nostre poble?") << QString::fromUtf16(u"Sant Mart\u00ed d\u0027Orvalleda");
        QTest::newRow("an accent in the question") << 7 << QString::fromUtf16(u"Quina \u00e9s la nit de naps?")
                                                   << QString::fromUtf16(u"la nit de reis");
        QTest::newRow("the last") << 10 << QString::fromUtf16(u"Quin torrent passa a prop de l\u0027institut?")
                                  << QString::fromUtf16(u"d\u0027en Terra");
    }
    void theQuestionsAndAnswersThatBelongTogether()
    {
        QFETCH(int, slot);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        frmPreguntesRespostes& quiz = loadQuiz();
        QCOMPARE(quiz.preguntes(slot), question);
        QCOMPARE(quiz.respostes(slot), answer);
    }

    void everyTextIsPlainlyTyped()
    {
        // Reads the bank itself, so no form is opened and the loop follows the bank's own length.
        for (const quiz::QuestionAndAnswer& pair : quiz::questionBank()) {
            for (const QString& text : {pair.question.toString(), pair.answer.toString()}) {
                QVERIFY2(!text.isEmpty(), qPrintable(text));
                QCOMPARE(text.trimmed(), text);
                // Strings compare by code unit: an i followed by U+0301 looks like the single
                // U+00ED but is not equal to it, so a typed answer would miss.
                QCOMPARE(text.normalized(QString::NormalizationForm_C), text); // accents precomposed
                QVERIFY2(!text.contains(QChar(0x2019)) && !text.contains(QChar(0x2018)), qPrintable(text));
                for (const QChar c : text)
                    QVERIFY2(c.unicode() < 0x100, qPrintable(text)); // nothing a Catalan keyboard lacks
            }
        }
    }

    void everyLoadRefillsTheTablesAlike()
    {
        for (int opening = 1; opening <= 3; ++opening) {
            // Fetched anew on each turn, because the form of the turn before has been destroyed by
            // then.
            frmPreguntesRespostes& quiz = loadQuiz();
            for (int slot = 1; slot <= 10; ++slot) {
                QCOMPARE(quiz.preguntes(slot), q(slot));
                QCOMPARE(quiz.respostes(slot), a(slot));
            }
            // Whatever this opening does to its tables, the next one starts from the bank.
            quiz.respostes(9) = QStringLiteral("dimarts");
            quiz.preguntes(1).clear();
            // Taken before Unload: a QPointer turns null when its object is destroyed, which a
            // plain reference cannot show.
            QPointer<frmPreguntesRespostes> old(&quiz);
            quiz.Unload();
            // Unloading alone does not finish the form; its destruction comes while the events
            // settle.
            testing::settle();
            QVERIFY(old.isNull());
        }
    }

    void aSlotOutsideTheTablesIsARuntimeError_data()
    {
        QTest::addColumn<Table>("table");
        QTest::addColumn<int>("slot");
        // Valid slots run from 0 to 10, so -1 and 11 are the nearest misses on either side. The
        // last two rows are the ends of a signed 16-bit integer.
        QTest::newRow("question -1") << &frmPreguntesRespostes::preguntes << -1;
        QTest::newRow("question 11") << &frmPreguntesRespostes::preguntes << 11;
        QTest::newRow("answer -1") << &frmPreguntesRespostes::respostes << -1;
        QTest::newRow("answer 11") << &frmPreguntesRespostes::respostes << 11;
        QTest::newRow("answer 32767") << &frmPreguntesRespostes::respostes << 32767;
        QTest::newRow("answer -32768") << &frmPreguntesRespostes::respostes << -32768;
    }
    void aSlotOutsideTheTablesIsARuntimeError()
    {
        QFETCH(Table, table);
        QFETCH(int, slot);
        frmPreguntesRespostes& quiz = loadQuiz();
        // The member pointer picks the table, then the call with slot reads it; the cast drops the
        // value, as the error alone matters. Each row expects number 9, whichever table or side it
        // tries.
        QCOMPARE(testing::runtimeErrorOf([&] { static_cast<void>((quiz.*table)(slot)); }), 9);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
GARBIVOLTA_TEST_MAIN(TestQuestionBank)
#include "test_question_bank.moc"
