// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Whole games played as a player plays them: real key presses and mouse clicks, the real
// 10 ms timers and the real random generator, from the cover to the program's end. On a
// real X server a second game is driven by real X input (xdotool) and checks what the
// desktop shows: window manager hints, keys on focused buttons, double-clicks, the drag
// outline out on the screen.
#include "forms/services.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/game.h"
#include "support/xdotool.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

// Looks at the screen every few milliseconds and does what a player would do next,
// saying each time what it waits for then.
class Player : public QObject {
public:
    Player()
    {
        look_.setInterval(15);
        connect(&look_, &QTimer::timeout, this, &Player::act);
        look_.start();
        expect(QStringLiteral("the cover, active"));
    }

private:
    void expect(const QString& what)
    {
        if (what == awaited_)
            return;
        awaited_ = what;
        testing::waitingFor(qPrintable(what));
    }

    void act()
    {
        if (busy_)
            return;
        if (auto* cover = testing::loadedWindow<frmportada>()) {
            if (!coverDone_ && cover->isActiveWindow()) {
                coverDone_ = true;
                say("cover: Alt+A");
                QTest::keyClick(cover, Qt::Key_A, Qt::AltModifier);
                expect(QStringLiteral("the board, after the cover"));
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
            expect(QStringLiteral("the die to stop after throw %1").arg(throws_));
        }
    }

    void answer(frmPreguntesRespostes& quiz)
    {
        if (!quiz.isActiveWindow()) {
            expect(QStringLiteral("the quiz, active"));
            return;
        }
        if (!isOn(quiz.txtPregunta)) {
            say("quiz: opened");
            wrongGiven_ = false;
            QTest::mouseClick(quiz.cmdNovaPregunta, Qt::LeftButton);
            expect(QStringLiteral("a question drawn"));
            return;
        }
        if (!wrongGiven_) {
            wrongGiven_ = true;
            testing::typeText(quiz.txtResposta, QStringLiteral("no ho sé"));
            QTest::keyClick(quiz.txtResposta, Qt::Key_Return);
            expect(QStringLiteral("the verdict on a wrong answer"));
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
        expect(QStringLiteral("the board, after the quiz"));
    }

    void celebrate(frmMoviment& victory)
    {
        if (!victory.isActiveWindow()) {
            expect(QStringLiteral("the victory screen, active"));
            return;
        }
        busy_ = true;
        expect(QStringLiteral("the banner's turn and the program's end"));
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
    QString awaited_;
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

// Real X input: the X server itself takes these for key presses and pointer moves.
using testing::clickAt;
using testing::key;
using testing::pointerTo;
using testing::typeKeys;
using testing::xdotool;

QPoint centreOnScreen(const QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

// What the window manager was told and what it allows, as xprop prints them.
QString xprop(const QWidget& window, const char* property)
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(property)});
    tool.waitForFinished(5000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// Steps run one after another, each polled until it says it is done. Each is announced
// as it begins, so that the parent gives up on one that never comes true, by its name,
// even when this child's event loop no longer turns.
class Script : public QObject {
public:
    using Step = std::pair<const char*, std::function<bool()>>;
    explicit Script(std::vector<Step> steps) : steps_(std::move(steps))
    {
        poll_.setInterval(10);
        connect(&poll_, &QTimer::timeout, this, &Script::next);
        poll_.start();
        announce();
    }

private:
    void next()
    {
        if (running_ || current_ >= steps_.size())
            return;
        running_ = true;
        const bool done = steps_[current_].second();
        running_ = false;
        if (done) {
            ++current_;
            announce();
        }
    }

    void announce() const
    {
        testing::waitingFor(current_ < steps_.size() ? steps_[current_].first : "the program's end");
    }

    std::vector<Step> steps_;
    std::size_t current_ = 0;
    bool running_ = false;
    QTimer poll_;
};

float drawForSlot(int slot)
{
    return (static_cast<float>(slot - 1) + 0.5f) / 10.0f;
}

// A child's run time on a real desktop: real timers, and End really ends the program.
struct RealDesktop {
    RealDesktop()
    {
        services.useRealTimers = true;
        services.realEnd = true;
    }
    testing::ScriptedServices services;
    forms::Runtime runtime{&services};
};

frmportada* cover()
{
    return testing::loadedWindow<frmportada>();
}

frmJoc* joc()
{
    return testing::loadedWindow<frmJoc>();
}

// Child: one game on a real desktop, by real keys and pointer only; each check it passes
// is a line on stdout.
int platformByRealInput()
{
    RealDesktop desktop;
    testing::ScriptedServices& services = desktop.services;
    auto quiz = [] { return testing::loadedWindow<frmPreguntesRespostes>(); };
    auto victory = [] { return testing::loadedWindow<frmMoviment>(); };
    auto rollOf = [&services](int face) {
        for (int i = 0; i < 10; ++i)
            services.draws.push_back(testing::drawForFace(face));
    };
    QRect pictureBefore;
    QImage screenBefore;
    QPoint grabbed;
    QPoint grip;
    int reseeds = 0;

    Script script({
        {"the cover, active", [&] { return cover() && cover()->isActiveWindow(); }},
        {"the cover's hints", [&] {
             const QString motif = xprop(*cover(), "_MOTIF_WM_HINTS");
             const QString allowed = xprop(*cover(), "_NET_WM_ALLOWED_ACTIONS");
             std::printf("cover: %s\ncover: %s\n", qPrintable(motif), qPrintable(allowed));
             if (motif.endsWith(QLatin1String("= 0x3, 0x4, 0x0, 0x0, 0x0")))
                 say("cover: asks for no decorations, move only");
             if (!allowed.contains(QLatin1String("MAXIMIZE")) && !allowed.contains(QLatin1String("RESIZE")))
                 say("cover: cannot be maximised or resized");
             // An ordinary window, which the taskbar and Alt+Tab list: not a splash screen.
             const QString type = xprop(*cover(), "_NET_WM_WINDOW_TYPE");
             const QString state = xprop(*cover(), "_NET_WM_STATE");
             std::printf("cover: %s\ncover: %s\n", qPrintable(type), qPrintable(state));
             if (type.endsWith(QLatin1String("_NET_WM_WINDOW_TYPE_NORMAL")) && !state.contains(QLatin1String("SKIP")))
                 say("cover: an ordinary window, listed in the taskbar");
             xdotool({QStringLiteral("windowminimize"), QString::number(cover()->winId())});
             return true;
         }},
        {"the minimised cover back", [&] {
             testing::settle(300);
             if (!cover() || (cover()->windowState() & Qt::WindowMinimized) || !cover()->isVisible())
                 return false;
             say("cover: minimised, it came straight back");
             return true;
         }},
        {"the cover active again", [&] { return cover()->isActiveWindow(); }},
        {"the cover's own title bar", [&] {
             auto* bar = cover()->findChild<QWidget*>(QStringLiteral("captionBar"));
             if (!bar || !bar->isVisible())
                 return false;
             testing::settle(100);
             // Nothing of the window manager's around it: no title bar of its own, no buttons.
             if (cover()->frameGeometry() != cover()->geometry())
                 return false;
             const QRect client(cover()->mapToGlobal(cover()->contentsRect().topLeft()), cover()->contentsRect().size());
             const QRect caption(bar->mapToGlobal(QPoint(0, 0)), bar->size());
             const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
             const QColor title = QGuiApplication::palette().color(QPalette::Highlight);
             const QColor text = QGuiApplication::palette().color(QPalette::HighlightedText);
             const int textWidth = bar->fontMetrics().horizontalAdvance(cover()->windowTitle());
             // The caption's letters stand at the left, and only the title colour after them.
             int lettersAt = -1;
             int lettersBeyond = 0;
             for (int x = caption.left(); x <= caption.right(); ++x)
                 for (int y = caption.top(); y <= caption.bottom(); ++y)
                     if (screen.pixelColor(x, y) == text) {
                         if (lettersAt < 0)
                             lettersAt = x;
                         if (x > caption.left() + textWidth + 6)
                             ++lettersBeyond;
                     }
             const int middle = caption.center().y();
             const QColor edge = screen.pixelColor(cover()->frameGeometry().left(), client.center().y());
             std::printf("cover: caption %d,%d %dx%d over client %d,%d %dx%d, letters from x %d\n", caption.x(),
                         caption.y(), caption.width(), caption.height(), client.x(), client.y(), client.width(),
                         client.height(), lettersAt);
             if (caption.bottom() + 1 == client.top())
                 say("cover: its title bar stands right on the client area");
             if (caption.width() == client.width())
                 say("cover: its title bar is as wide as the client area");
             if (client.size() == QSize(767, 495))
                 say("cover: its client area is the design's size");
             if (screen.pixelColor(caption.right() - 2, middle) == title)
                 say("cover: its title bar is in the active title colour");
             if (lettersAt >= caption.left() && lettersAt < caption.left() + 8)
                 say("cover: its caption starts at the left of the title bar");
             if (lettersAt >= 0 && lettersBeyond == 0)
                 say("cover: only the title colour after the caption");
             if (edge != QColor(0xC0, 0xC0, 0xC0) && edge != QColor(Qt::black))
                 say("cover: its edge is drawn round the client area");
             if (qRound(cover()->Width()) == cover()->width() * 15 && qRound(cover()->Height()) == cover()->height() * 15)
                 say("cover: Width and Height are its outer size in twips");
             grabbed = cover()->pos();
             grip = QPoint(caption.center().x(), middle);
             pointerTo(grip);
             xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
             return true;
         }},
        // The press has to reach the window, as a player's does, before the pointer moves on.
        {"the title bar dragged", [&] {
             testing::settle(100);
             for (int step = 1; step <= 4; ++step)
                 pointerTo(grip - QPoint(15, 10) * step);
             testing::settle(100);
             xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
             return true;
         }},
        {"the cover moved by its title bar", [&] {
             if (cover()->pos() != grabbed - QPoint(60, 40))
                 return false;
             say("cover: dragged by its title bar, it moved");
             return true;
         }},
        {"the cover active after the move", [&] {
             return cover()->isActiveWindow() && QApplication::focusWidget() == cover()->Command1;
         }},
        {"drag the picture out past the right edge", [&] {
             pictureBefore = cover()->Picture1->geometry();
             const QPoint grab = centreOnScreen(cover()->Picture1);
             pointerTo(grab);
             xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
             const QPoint beyond(cover()->frameGeometry().right() + 40 + cover()->Picture1->width() / 2, grab.y());
             for (int x = grab.x(); x < beyond.x(); x += 40)
                 pointerTo({x, grab.y()});
             pointerTo(beyond);
             return true;
         }},
        {"the outline beyond the cover", [&] {
             auto* outline = cover()->findChild<QWidget*>(QStringLiteral("dragOutline"));
             if (!outline || !outline->isVisible() || outline->geometry().left() <= cover()->frameGeometry().right())
                 return false;
             testing::settle(100);
             const QRect at = outline->geometry();
             const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
             const int y = at.center().y();
             const QColor edge = screen.pixelColor(at.left(), y);
             const QColor inner = screen.pixelColor(at.left() + 1, y);
             // The two-tone line shows on any background; inside it the screen shows through.
             if (edge != QColor(Qt::black) || inner != QColor(Qt::white) ||
                 screen.pixelColor(at.right(), y) != QColor(Qt::black) || screen.pixelColor(at.center()) == QColor(Qt::white))
                 return false;
             say("cover: the outline is drawn out past the right edge");
             xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
             return true;
         }},
        {"the outline gone, nothing moved", [&] {
             auto* outline = cover()->findChild<QWidget*>(QStringLiteral("dragOutline"));
             if (outline && outline->isVisible())
                 return false;
             if (cover()->Picture1->geometry() == pictureBefore && cover()->isVisible())
                 say("cover: dropped outside, the outline went and the picture stayed");
             return true;
         }},
        {"Enter and Esc on the picture", [&] {
             if (QApplication::focusWidget() != cover()->Picture1)
                 return false;
             key("Return");
             key("Escape");
             testing::settle(200);
             if (cover() && cover()->isVisible())
                 say("cover: Enter and Esc on the picture press nothing");
             key("Tab");
             return true;
         }},
        {"Enter on the cover's button", [&] {
             if (QApplication::focusWidget() != cover()->Command1)
                 return false;
             key("Return");
             return true;
         }},
        {"the game, after the cover", [&] {
             if (cover() || !joc() || !joc()->isActiveWindow())
                 return false;
             say("cover: Enter on D'acord started the game");
             rollOf(0);
             clickAt(centreOnScreen(joc()->cmdLlençarDau));
             return true;
         }},
        {"a throw by mouse", [&] { return joc()->posicio == 1 && !joc()->trmDau->Enabled(); }},
        {"Enter on the throw button", [&] {
             if (QApplication::focusWidget() != joc()->cmdLlençarDau)
                 return false;
             joc()->posicio = 5; // the next throw of one lands on a question square
             rollOf(0);
             services.draws.push_back(drawForSlot(1));
             key("Return");
             return true;
         }},
        {"the quiz, waiting", [&] {
             if (!quiz() || !quiz()->isActiveWindow() || QApplication::focusWidget() != quiz()->cmdNovaPregunta)
                 return false;
             say("game: Enter on the throw button rolled");
             reseeds = services.reseeds;
             key("Escape");
             key("Return");
             return true;
         }},
        {"a question drawn by Enter", [&] {
             if (!quiz()->txtPregunta->Visible() || services.reseeds != reseeds + 1)
                 return false;
             if (quiz()->numPregunta == 1)
                 say("quiz: Enter on Nova Pregunta drew a question");
             services.draws.push_back(drawForSlot(4));
             key("alt+n");
             return true;
         }},
        {"a question drawn by Alt+N", [&] {
             if (quiz()->numPregunta != 4)
                 return false;
             say("quiz: Alt+N drew a question");
             typeKeys(QStringLiteral("no ho se"));
             key("Return");
             return true;
         }},
        {"six lines in the verdict box", [&] {
             if (!quiz()->txtAvaluacióResposta->Visible())
                 return false;
             key("Tab"); // from the answer box to the verdict box
             key("ctrl+End");
             for (int line = 1; line <= 6; ++line) {
                 typeKeys(QStringLiteral("una ratlla massa llarga per a la capsa, la %1").arg(line));
                 key("Return");
             }
             return true;
         }},
        {"no scroll bar in the verdict box", [&] {
             auto* box = quiz()->txtAvaluacióResposta;
             if (box->toPlainText().count(QLatin1Char('\n')) < 6)
                 return false;
             testing::settle(100);
             if (!box->verticalScrollBar()->isVisible() && !box->horizontalScrollBar()->isVisible())
                 say("quiz: six lines typed, no scroll bar");
             clickAt(centreOnScreen(quiz()->txtResposta));
             key("ctrl+a");
             typeKeys(QStringLiteral("un cavall"));
             key("Return");
             return true;
         }},
        {"back on the board", [&] {
             if (quiz() || !joc()->isActiveWindow() || QApplication::focusWidget() != joc()->cmdLlençarDau)
                 return false;
             joc()->posicio = 31;
             rollOf(0);
             key("Return");
             return true;
         }},
        {"the victory screen", [&] {
             if (!victory() || !victory()->isActiveWindow())
                 return false;
             victory()->tipus = 0; // still, so that the margin stays under the pointer
             const QPoint margin = victory()->picCercle->mapToGlobal(QPoint(10, victory()->picCercle->height() / 2));
             clickAt(margin, 2);
             return true;
         }},
        {"one step for a double-click", [&] {
             testing::settle(100);
             std::printf("victory: mode %d after a double-click from 0\n", victory()->tipus.value());
             say("victory: closing");
             key("alt+F4"); // openbox's close key
             return true;
         }},
    });
    return forms::run<frmJoc>();
}

const testing::RegisterScenario platformByRealInputScenario("platform-by-real-input", platformByRealInput);

// Child: the cover dismissed by its access key from the X server's keyboard, then the
// game window closed by the window manager's close key.
int coverByAccessKey()
{
    RealDesktop desktop;
    Script script({
        {"the cover, active, on its button", [&] {
             if (!cover() || !cover()->isActiveWindow() || QApplication::focusWidget() != cover()->Command1)
                 return false;
             key("alt+a");
             return true;
         }},
        {"the game, after the cover", [&] {
             if (cover() || !joc() || !joc()->isActiveWindow())
                 return false;
             say("cover: Alt+A on D'acord started the game");
             key("alt+F4");
             return true;
         }},
    });
    return forms::run<frmJoc>();
}

const testing::RegisterScenario coverByAccessKeyScenario("cover-by-access-key", coverByAccessKey);

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    // The one game by real input, played when a case first asks; none off X.
    const testing::ChildResult* gameByRealInput()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        if (!gameByRealInput_)
            gameByRealInput_ = testing::runChild("platform-by-real-input", 120000);
        return &*gameByRealInput_;
    }
    std::optional<testing::ChildResult> gameByRealInput_;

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

    // The cover's frame on a real desktop, a case for each thing the game by real input
    // checks of it (the game's line on stdout when it holds).
    void theCoversFrameByRealInput_data()
    {
        QTest::addColumn<QByteArray>("line");
        const std::pair<const char*, const char*> checks[] = {
            {"no decorations asked for, move only", "cover: asks for no decorations, move only"},
            {"neither maximised nor resized", "cover: cannot be maximised or resized"},
            {"an ordinary window, in the taskbar", "cover: an ordinary window, listed in the taskbar"},
            {"title bar right on the client area", "cover: its title bar stands right on the client area"},
            {"title bar as wide as the client area", "cover: its title bar is as wide as the client area"},
            {"client area as designed", "cover: its client area is the design's size"},
            {"title bar in the active colour", "cover: its title bar is in the active title colour"},
            {"caption at the left", "cover: its caption starts at the left of the title bar"},
            {"nothing after the caption", "cover: only the title colour after the caption"},
            {"edge drawn", "cover: its edge is drawn round the client area"},
            {"outer size in twips", "cover: Width and Height are its outer size in twips"},
            {"moved by its title bar", "cover: dragged by its title bar, it moved"},
            {"back from minimised", "cover: minimised, it came straight back"},
        };
        for (const auto& [name, line] : checks)
            QTest::newRow(name) << QByteArray(line);
    }
    void theCoversFrameByRealInput()
    {
        QFETCH(QByteArray, line);
        const testing::ChildResult* child = gameByRealInput();
        if (!child)
            QSKIP("needs a real X server with a window manager (run-under-xvfb.sh)");
        QVERIFY2(child->output.contains(line + '\n'), child->output.constData());
    }

    void whatTheDesktopShowsByRealInput()
    {
        const testing::ChildResult* game = gameByRealInput();
        if (!game)
            QSKIP("needs a real X server with a window manager (run-under-xvfb.sh)");
        const testing::ChildResult& child = *game;
        const QByteArray& out = child.output;
        QVERIFY2(!child.crashed, out.constData());
        QVERIFY2(!out.contains("stuck") && !out.contains("failed"), out.constData());
        for (const char* line : {
                 "cover: the outline is drawn out past the right edge",
                 "cover: dropped outside, the outline went and the picture stayed",
                 "cover: Enter and Esc on the picture press nothing",
                 "cover: Enter on D'acord started the game",
                 "game: Enter on the throw button rolled",
                 "quiz: Enter on Nova Pregunta drew a question",
                 "quiz: Alt+N drew a question",
                 "quiz: six lines typed, no scroll bar",
                 "victory: mode 1 after a double-click from 0",
             })
            QVERIFY2(out.contains(line), qPrintable(QStringLiteral("%1\n%2").arg(QLatin1String(line), QString::fromLocal8Bit(out))));
        QVERIFY2(out.endsWith("the program ended with status 0\n"), out.constData());
        QCOMPARE(child.exitCode, 0);

        const testing::ChildResult byKey = testing::runChild("cover-by-access-key", 60000);
        QVERIFY2(!byKey.crashed, byKey.output.constData());
        QVERIFY2(!byKey.output.contains("stuck") && !byKey.output.contains("failed"), byKey.output.constData());
        QVERIFY2(byKey.output.contains("cover: Alt+A on D'acord started the game"), byKey.output.constData());
        QCOMPARE(byKey.exitCode, 0);
    }
};

GARBIVOLTA_TEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
