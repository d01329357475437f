// Whole games played as a player plays them: real key presses and mouse clicks, the real
// 10 ms timers and the real random generator, from the cover to the program's end.
#include "forms/services.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/game.h"

#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool isOn(QWidget* w)
{
    return w && w->isVisible();
}

// Looks at the screen every few milliseconds and does what a player would do next.
class Player : public QObject {
public:
    Player()
    {
        look_.setInterval(15);
        connect(&look_, &QTimer::timeout, this, &Player::act);
        look_.start();
    }

private:
    void act()
    {
        if (busy_)
            return;
        if (auto* cover = testing::loadedWindow<frmportada>()) {
            if (!coverDone_ && cover->isActiveWindow()) {
                coverDone_ = true;
                say("cover: Alt+A");
                QTest::keyClick(cover, Qt::Key_A, Qt::AltModifier);
            }
            return;
        }
        if (auto* quiz = testing::loadedWindow<frmPreguntesRespostes>()) {
            answer(*quiz);
            return;
        }
        if (auto* victory = testing::loadedWindow<frmMoviment>()) {
            celebrate(*victory);
            return;
        }
        if (auto* joc = testing::loadedWindow<frmJoc>(); joc && joc->isActiveWindow() && !joc->trmDau->Enabled()) {
            ++throws_;
            QTest::mouseClick(joc->cmdLlençarDau, Qt::LeftButton);
        }
    }

    void answer(frmPreguntesRespostes& quiz)
    {
        if (!quiz.isActiveWindow())
            return;
        if (!isOn(quiz.txtPregunta)) {
            say("quiz: opened");
            wrongGiven_ = false;
            QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
            return;
        }
        if (!wrongGiven_) {
            wrongGiven_ = true;
            testing::typeText(quiz.txtResposta, QStringLiteral("no ho sé"));
            QTest::keyClick(quiz.txtResposta, Qt::Key_Return);
            return;
        }
        const QString verdict = quiz.txtAvaluacióResposta->Text();
        const QString& lead = testing::verdictPrefix;
        if (!isOn(quiz.txtAvaluacióResposta) || !verdict.startsWith(lead)) {
            say("quiz: no verdict after a wrong answer");
            return;
        }
        QTest::keyClick(quiz.txtResposta, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(quiz.txtResposta, Qt::Key_Backspace);
        testing::typeText(quiz.txtResposta, verdict.mid(lead.size()));
        say("quiz: typed the revealed answer");
        QTest::keyClick(quiz.txtResposta, Qt::Key_Return);
    }

    void celebrate(frmMoviment& victory)
    {
        if (!victory.isActiveWindow())
            return;
        busy_ = true;
        say("victory: shown");
        std::printf("throws: %d\n", throws_);
        // Let the banner fall for a moment, then click its red left margin.
        QTimer::singleShot(150, &victory, [&victory] {
            const bool fell = victory.picCercle->Top() != 840.0f;
            QTest::mouseClick(victory.picCercle, Qt::LeftButton, {}, QPoint(8, victory.picCercle->height() / 2));
            const float left = victory.picCercle->Left();
            const float top = victory.picCercle->Top();
            QTimer::singleShot(150, &victory, [&victory, fell, left, top] {
                const bool right = victory.picCercle->Left() > left && victory.picCercle->Top() == top;
                say(fell && right ? "victory: banner turned right" : "victory: banner did not turn");
                say("victory: closing");
                victory.windowHandle()->close(); // as the title bar's close button does
            });
        });
    }

    QTimer look_;
    bool busy_ = false;
    bool coverDone_ = false;
    bool wrongGiven_ = false;
    int throws_ = 0;
};

int playWholeGame()
{
    forms::Runtime runtime; // the real services
    Player player;
    const int status = forms::run<frmJoc>();
    say("the event loop returned instead of ending the program");
    return status == 0 ? 4 : status;
}

const testing::RegisterScenario playWholeGameScenario("play-whole-game", playWholeGame);

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void wholeGamesFromTheCoverToTheEnd()
    {
        // A game may miss every question square; play on until the quiz has been met.
        int quizzes = 0;
        for (int game = 0; game < 2 || (quizzes == 0 && game < 8); ++game) {
            const testing::ChildResult child = testing::runChild("play-whole-game", 180000);
            const QByteArray& out = child.output;
            QVERIFY2(!child.crashed, out.constData());
            QVERIFY2(child.exitCode == 0, out.constData());
            QVERIFY2(out.contains("cover: Alt+A"), out.constData());
            QCOMPARE(out.count("quiz: opened"), out.count("quiz: typed the revealed answer"));
            QVERIFY2(!out.contains("no verdict"), out.constData());
            QVERIFY2(out.contains("victory: banner turned right"), out.constData());
            QVERIFY2(out.endsWith("victory: closing\n"), out.constData());
            quizzes += static_cast<int>(out.count("quiz: opened"));
        }
        QVERIFY(quizzes > 0);
    }
};

GARBIVOLTA_TEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
