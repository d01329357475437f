// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader finds in each window: every control it reaches named in Catalan,
// with the right role, the board's pictures described, and the die and the token
// saying where the game stands.
#include "forms/shape.h"
#include "game/board.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/accessibility.h"
#include "support/game.h"

using testing::accessibleTree;
using testing::reachedFrom;
using testing::startGame;
using testing::throwDie;

namespace {

// A control of one of the windows, and the window it belongs to.
struct Target {
    QWidget* window;
    QObject* control;
};
using Find = Target (*)();

QWidget* window(const char* kind)
{
    const QByteArray k(kind);
    if (k == "game")
        return &startGame();
    if (k == "quiz")
        return &forms::instance<frmPreguntesRespostes>();
    if (k == "cover")
        return &forms::instance<frmportada>();
    return &forms::instance<frmMoviment>();
}

} // namespace

Q_DECLARE_METATYPE(Find)

class TestAccessibility : public testing::WindowTestCase {
    Q_OBJECT

private slots:
    void everyControlSaysWhatItIs_data()
    {
        QTest::addColumn<Find>("find");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");

        QTest::newRow("game window") << Find([] { QWidget* w = window("game"); return Target{w, w}; })
                                     << int(QAccessible::Window) << u"GARBIVOLTA: el joc d'Orvalleda"_qs << QString();
        QTest::newRow("throw button")
            << Find([] { auto& j = startGame(); return Target{&j, j.cmdLlençarDau}; }) << int(QAccessible::Button)
            << u"Llançar el dau"_qs << u"Llança el dau i avança la fitxa tantes caselles com punts surtin"_qs;
        QTest::newRow("die, the face on show")
            << Find([] { auto& j = startGame(); return Target{&j, &j.picDau(0)}; }) << int(QAccessible::Graphic)
            << u"Dau: 1"_qs << QString();
        QTest::newRow("die, the six-pip face")
            << Find([] { auto& j = startGame(); return Target{&j, &j.picDau(5)}; }) << int(QAccessible::Graphic)
            << u"Dau: 6"_qs << QString();
        QTest::newRow("token at the start")
            << Find([] { auto& j = startGame(); return Target{&j, j.picCercle}; }) << int(QAccessible::Graphic)
            << u"Fitxa a la sortida"_qs << QString();
        QTest::newRow("picture on square 9, the left end of the second row")
            << Find([] { auto& j = startGame(); return Target{&j, &j.Image(16)}; }) << int(QAccessible::Graphic)
            << u"Casella 9"_qs << u"Una gran casa de camp amb una torre, vista darrere de l'herba alta"_qs;
        QTest::newRow("picture on square 14")
            << Find([] { auto& j = startGame(); return Target{&j, &j.Image(11)}; }) << int(QAccessible::Graphic)
            << u"Casella 14"_qs
            << u"Un mapa dibuixat d'un districte de costa, una franja verda al llarg d'un mar blau, amb un títol i una llegenda"_qs;

        QTest::newRow("quiz window") << Find([] { QWidget* w = window("quiz"); return Target{w, w}; })
                                     << int(QAccessible::Window) << u"Preguntes i respostes"_qs << QString();
        QTest::newRow("new-question button")
            << Find([] { auto& q = forms::instance<frmPreguntesRespostes>(); return Target{&q, q.cmdNovaPregunta}; })
            << int(QAccessible::Button) << u"Nova Pregunta"_qs << u"Tria a l'atzar una pregunta sobre Orvalleda"_qs;
        QTest::newRow("question box")
            << Find([] { auto& q = forms::instance<frmPreguntesRespostes>(); return Target{&q, q.txtPregunta}; })
            << int(QAccessible::EditableText) << u"Pregunta"_qs << QString();
        QTest::newRow("prompt")
            << Find([] { auto& q = forms::instance<frmPreguntesRespostes>(); return Target{&q, q.lblResposta}; })
            << int(QAccessible::StaticText) << u"Escriviu la resposta:"_qs << QString();
        QTest::newRow("answer box")
            << Find([] { auto& q = forms::instance<frmPreguntesRespostes>(); return Target{&q, q.txtResposta}; })
            << int(QAccessible::EditableText) << u"Resposta"_qs << QString();
        QTest::newRow("verdict box")
            << Find([] {
                   auto& q = forms::instance<frmPreguntesRespostes>();
                   return Target{&q, q.txtAvaluacióResposta};
               })
            << int(QAccessible::EditableText) << u"Avaluació de la resposta"_qs << QString();

        // A dialog, which a screen reader reads whole as it opens, its lines too.
        QTest::newRow("cover window") << Find([] { QWidget* w = window("cover"); return Target{w, w}; })
                                      << int(QAccessible::Dialog) << u"Què saps d'Orvalleda?"_qs << QString();
        QTest::newRow("cover title")
            << Find([] { auto& c = forms::instance<frmportada>(); return Target{&c, c.Label1}; })
            << int(QAccessible::StaticText) << u"GARBIVOLTA"_qs << QString();
        QTest::newRow("cover picture")
            << Find([] { auto& c = forms::instance<frmportada>(); return Target{&c, c.Picture1}; })
            << int(QAccessible::Graphic) << u"Fotografia de l'església"_qs
            << u"La façana de pedra clara d'una església amb un portal en arc i, a la dreta, un campanar quadrat amb "
               u"un rellotge i les campanes sota una agulla de ferro calada; arbres al davant, una plaça oberta i el "
               u"cel blau, tot dins d'una línia groga"_qs;
        QTest::newRow("cover button")
            << Find([] { auto& c = forms::instance<frmportada>(); return Target{&c, c.Command1}; })
            << int(QAccessible::Button) << u"D'acord"_qs << u"Tanca la portada i comença el joc"_qs;

        QTest::newRow("victory window") << Find([] { QWidget* w = window("victory"); return Target{w, w}; })
                                        << int(QAccessible::Window) << u"GARBIVOLTA: El joc d'Orvalleda"_qs << QString();
        QTest::newRow("banner")
            << Find([] { auto& m = forms::instance<frmMoviment>(); return Target{&m, m.picCercle}; })
            << int(QAccessible::Pane) << u"Pancarta"_qs
            << u"Una pancarta vermella que es mou per la finestra i diu «Felicitats, has guanyat!»"_qs;
        QTest::newRow("banner text")
            << Find([] { auto& m = forms::instance<frmMoviment>(); return Target{&m, m.Text1}; })
            << int(QAccessible::EditableText) << u"Text de la pancarta"_qs << QString();
    }

    void everyControlSaysWhatItIs()
    {
        QFETCH(Find, find);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        const Target target = find();
        QAccessibleInterface* object = reachedFrom(target.window, target.control);
        QVERIFY2(object, "a screen reader walking the window never meets the control");
        QCOMPARE(int(object->role()), role);
        QCOMPARE(object->text(QAccessible::Name), name);
        QCOMPARE(object->text(QAccessible::Description), description);
    }

    void theQuizAndTheBannerExposeTheirTexts()
    {
        frmMoviment& victory = forms::instance<frmMoviment>();
        QCOMPARE(testing::exposedText(reachedFrom(&victory, victory.Text1)), u"FELICITATS  HAS  GUANYAT  !!!"_qs);

        frmPreguntesRespostes& quiz = forms::instance<frmPreguntesRespostes>();
        quiz.Show();
        QAccessibleInterface* answer = reachedFrom(&quiz, quiz.txtResposta);
        const QString verdict = u"La resposta correcta és: 1924"_qs;
        services.draws.push_back(0.05f); // slot 1
        quiz.cmdNovaPregunta->click();
        testing::settle();
        QCOMPARE(testing::exposedText(reachedFrom(&quiz, quiz.txtPregunta)), quiz.preguntes(1));
        // At the answer a screen reader says the question as well, and then the verdict.
        QCOMPARE(answer->text(QAccessible::Description), quiz.preguntes(1));
        QTest::keyClick(quiz.txtResposta, Qt::Key_Return);
        testing::settle();
        QCOMPARE(testing::exposedText(reachedFrom(&quiz, quiz.txtAvaluacióResposta)), verdict);
        QCOMPARE(answer->text(QAccessible::Description), quiz.preguntes(1) + u' ' + verdict);
        // A new question hides the verdict, and the answer box no longer tells it.
        services.draws.push_back(0.95f); // slot 10
        quiz.cmdNovaPregunta->click();
        testing::settle();
        QCOMPARE(answer->text(QAccessible::Description), quiz.preguntes(10));
    }

    void everyControlAPlayerCanReachHasAName_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"game", "quiz", "cover", "victory"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void everyControlAPlayerCanReachHasAName()
    {
        QFETCH(QString, kind);
        QWidget* w = window(qPrintable(kind));
        for (QAccessibleInterface* node : accessibleTree(w)) {
            const QByteArray what = node->object()->objectName().toUtf8() + " " +
                                    node->object()->metaObject()->className();
            // The pips and the token's square are drawing, not objects of their own.
            QVERIFY2(!dynamic_cast<forms::Shape*>(node->object()), what.constData());
            const bool focusable = node->state().focusable;
            if (focusable || node->role() == QAccessible::Graphic || node->role() == QAccessible::Button)
                QVERIFY2(!node->text(QAccessible::Name).isEmpty(), what.constData());
        }
    }

    void eachSquareIsNamedAndDescribed_data()
    {
        QTest::addColumn<int>("square");
        for (int n = 1; n <= game::squareCount; ++n)
            QTest::addRow("square %d", n) << n;
    }

    void eachSquareIsNamedAndDescribed()
    {
        QFETCH(int, square);
        frmJoc& joc = startGame();
        // The picture whose corner is the square's place, found by where it stands.
        const game::Square& place = game::square(square);
        forms::Image* found = nullptr;
        for (int p = 1; p <= game::pictureCount; ++p)
            if (joc.Image(p).Left() == place.left.value() && joc.Image(p).Top() == place.top.value())
                found = &joc.Image(p);
        QVERIFY(found);
        QAccessibleInterface* picture = reachedFrom(&joc, found);
        QVERIFY(picture);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Casella %1").arg(square));
        const QString description = picture->text(QAccessible::Description);
        QVERIFY(description.size() > 20);
        const bool crest = place.kind == game::SquareKind::Question;
        QCOMPARE(description.startsWith(u"L'escut"_qs), crest);
        if (square == 13 || square == 20)
            QVERIFY(description.contains(QStringLiteral("casella %1").arg(33 - square)));
    }

    void theDieAndTheTokenSayWhereTheGameStands_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("face");
        QTest::addColumn<QString>("token");
        QTest::newRow("one pip from the start") << 0 << 0 << u"Fitxa a la casella 1"_qs;
        QTest::newRow("four pips from the start") << 0 << 3 << u"Fitxa a la casella 4"_qs;
        QTest::newRow("six from 28 bounces back to 30") << 28 << 5 << u"Fitxa a la casella 30"_qs;
        QTest::newRow("six from 29 bounces back onto 29") << 29 << 5 << u"Fitxa a la casella 29"_qs;
    }

    void theDieAndTheTokenSayWhereTheGameStands()
    {
        QFETCH(int, from);
        QFETCH(int, face);
        QFETCH(QString, token);
        frmJoc& joc = startGame();
        joc.posicio = from;
        throwDie(services, joc, face);
        // The one face on show is the one the screen reader finds among the visible objects.
        QStringList shown;
        for (QAccessibleInterface* node : accessibleTree(&joc))
            if (node->text(QAccessible::Name).startsWith(u"Dau"_qs) && !node->state().invisible)
                shown << node->text(QAccessible::Name);
        QCOMPARE(shown, QStringList{QStringLiteral("Dau: %1").arg(face + 1)});
        QCOMPARE(reachedFrom(&joc, joc.picCercle)->text(QAccessible::Name), token);
    }
};

GARBIVOLTA_TEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
