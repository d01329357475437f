// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The game under a real X window manager (tests/run-under-xvfb.sh --wm names it), seen from
// outside as the desktop sees it: what the window manager was told (xprop), where windows
// stand and which one is active, with real X input (xdotool). The game runs in a child
// with scripted dice and tells where its windows and controls stand; everything else is
// read from the X server.
#include "desktop/windowsystem.h"
#include "forms/scheme.h"
#include "forms/services.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/game.h"
#include "support/testing.h"
#include "support/xdotool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// ---- the child: one game with the dice the parent asks for ----

QString rect(const QRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect onScreen(const QWidget* w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Says, whenever it changes, which windows are on screen with their X ids and where the
// controls the parent drives stand on the screen.
class Reporter : public QObject {
public:
    Reporter()
    {
        look_.setInterval(20);
        connect(&look_, &QTimer::timeout, this, &Reporter::report);
        look_.start();
    }

private:
    void tell(const QString& key, const QString& value)
    {
        QString& last = said_[key];
        if (last == value)
            return;
        last = value;
        std::printf("%s %s\n", qPrintable(key), qPrintable(value));
        std::fflush(stdout);
    }

    template <class T> void window(const char* name)
    {
        T* form = testing::loadedWindow<T>();
        tell(QStringLiteral("window-%1").arg(QLatin1String(name)),
             form ? QStringLiteral("0x%1").arg(form->winId(), 0, 16) : QStringLiteral("none"));
        // What the program reads of the window manager's state, not what Qt was told.
        const bool minimised = form && desktop::platform::windowSystem().isMinimised(*form);
        tell(QStringLiteral("minimised-%1").arg(QLatin1String(name)), minimised ? QStringLiteral("yes") : QStringLiteral("no"));
    }

    void report()
    {
        QWidget* active = QApplication::activeWindow();
        tell(QStringLiteral("active"), active ? active->windowTitle() : QStringLiteral("none"));
        tell(QStringLiteral("active-form"), !active                                                     ? QStringLiteral("none")
                                            : active == testing::loadedWindow<frmportada>()            ? QStringLiteral("cover")
                                            : active == testing::loadedWindow<frmJoc>()                ? QStringLiteral("game")
                                            : active == testing::loadedWindow<frmPreguntesRespostes>() ? QStringLiteral("quiz")
                                            : active == testing::loadedWindow<frmMoviment>()           ? QStringLiteral("victory")
                                                                                                       : QStringLiteral("other"));
        QWidget* focus = QApplication::focusWidget();
        tell(QStringLiteral("focus"), focus ? QLatin1String(focus->metaObject()->className()) : QStringLiteral("none"));
        if (auto* cover = testing::loadedWindow<frmportada>()) {
            if (auto* bar = cover->findChild<QWidget*>(QStringLiteral("captionBar")))
                tell(QStringLiteral("caption"), rect(onScreen(bar)));
            tell(QStringLiteral("picture"), rect(onScreen(cover->Picture1)));
            tell(QStringLiteral("cover"), rect(cover->frameGeometry()));
            tell(QStringLiteral("picture-in-cover"),
                 rect(QRect(cover->Picture1->mapTo(cover, QPoint(0, 0)), cover->Picture1->size())));
            const bool ownCaption = cover->findChild<QWidget*>(QStringLiteral("captionBar")) &&
                                    cover->frameGeometry().size() == cover->size();
            tell(QStringLiteral("own-caption"), ownCaption ? QStringLiteral("yes") : QStringLiteral("no"));
            tell(QStringLiteral("credit"), rect(onScreen(cover->Label2)));
            tell(QStringLiteral("author"), rect(onScreen(cover->Label3)));
            tell(QStringLiteral("cover-button"), rect(onScreen(cover->Command1)));
            auto* outline = cover->findChild<QWidget*>(QStringLiteral("dragOutline"));
            tell(QStringLiteral("outline"),
                 outline && outline->isVisible() ? rect(outline->geometry()) : QStringLiteral("none"));
        }
        if (auto* quiz = testing::loadedWindow<frmPreguntesRespostes>()) {
            auto* joc = testing::loadedWindow<frmJoc>();
            const bool aboveGame = joc && quiz->windowHandle()->transientParent() == joc->windowHandle();
            tell(QStringLiteral("quiz-parent"), aboveGame ? QStringLiteral("game") : QStringLiteral("other"));
            tell(QStringLiteral("new-question"), rect(onScreen(quiz->cmdNovaPregunta)));
            tell(QStringLiteral("question"), rect(onScreen(quiz->txtPregunta)));
            tell(QStringLiteral("answer-label"), rect(onScreen(quiz->lblResposta)));
            tell(QStringLiteral("answer"), rect(onScreen(quiz->txtResposta)));
            tell(QStringLiteral("verdict"), rect(onScreen(quiz->txtAvaluacióResposta)));
            tell(QStringLiteral("verdict-text"), quiz->txtAvaluacióResposta->toPlainText().isEmpty() ? QStringLiteral("none")
                                                                                                 : QStringLiteral("shown"));
        }
        if (auto* joc = testing::loadedWindow<frmJoc>()) {
            tell(QStringLiteral("throw"), rect(onScreen(joc->cmdLlençarDau)));
            for (int face = 0; face < 6; ++face)
                if (joc->picDau(face).isVisible())
                    tell(QStringLiteral("die"), rect(onScreen(&joc->picDau(face))));
            tell(QStringLiteral("token"), rect(onScreen(joc->picCercle)));
            tell(QStringLiteral("square"), QString::number(joc->posicio.value()));
            tell(QStringLiteral("rolling"), joc->trmDau->Enabled() ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        // Last, so that the parent, once it has a window, has where its controls stand too.
        window<frmportada>("cover");
        window<frmJoc>("game");
        window<frmPreguntesRespostes>("quiz");
        window<frmMoviment>("victory");
    }

    QTimer look_;
    QHash<QString, QString> said_;
};

int scriptedGame()
{
    testing::ScriptedServices services;
    services.useRealTimers = true;
    services.realEnd = true;
    forms::Runtime runtime{&services};
    // Faces of the die, each for a whole roll, and "qN" for the quiz's draw of question slot N.
    for (const QString& face : qEnvironmentVariable("GARBIVOLTA_FACES").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (face.startsWith(QLatin1Char('q'))) {
            services.draws.push_back(testing::drawForSlot(face.mid(1).toInt()));
            continue;
        }
        for (int tick = 0; tick < frmJoc::RollTicks; ++tick)
            services.draws.push_back(testing::drawForFace(face.toInt()));
    }
    Reporter reporter;
    const int status = forms::run<frmJoc>();
    std::printf("the program ended with status %d\n", status);
    return status;
}

const testing::RegisterScenario scriptedGameScenario("scripted-game", scriptedGame);

// ---- the parent: the desktop's side ----

using testing::clickAt;
using testing::pointerTo;
using testing::xdotool;

QString run(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QString xprop(const QString& window, const char* property)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QString::fromLatin1(property)});
}

QString rootProperty(const char* property)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)});
}

// X ids as the X tools print them, in one spelling (xprop drops no zeros, xdotool is decimal).
quint64 idOf(const QString& text)
{
    bool ok = false;
    const quint64 id = text.startsWith(QLatin1String("0x")) ? text.mid(2).toULongLong(&ok, 16) : text.toULongLong(&ok);
    return ok ? id : 0;
}

QList<quint64> idsIn(const QString& text)
{
    QList<quint64> ids;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(text))
        ids.append(idOf(m.captured()));
    return ids;
}

quint64 activeWindow()
{
    const QList<quint64> ids = idsIn(rootProperty("_NET_ACTIVE_WINDOW"));
    return ids.isEmpty() ? 0 : ids.first();
}

bool viewable(const QString& window)
{
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).contains(QLatin1String("IsViewable")) &&
           xprop(window, "WM_STATE").contains(QLatin1String("Normal"));
}

// A window minimised as the window manager says it: iconic by ICCCM's WM_STATE and hidden
// by EWMH's _NET_WM_STATE, which every window manager here sets together.
bool minimised(const QString& window)
{
    return xprop(window, "WM_STATE").contains(QLatin1String("Iconic")) &&
           xprop(window, "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_HIDDEN"));
}

// Neither of them: the window manager has the window back.
bool shownAgain(const QString& window)
{
    return viewable(window) && !xprop(window, "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_HIDDEN"));
}

QString windowState(const QString& window)
{
    return xprop(window, "WM_STATE").simplified() + QLatin1String("; ") + xprop(window, "_NET_WM_STATE");
}

QRect rectOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4)
        return {};
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

bool waitFor(const std::function<bool()>& condition, int ms = 10000)
{
    QElapsedTimer since;
    since.start();
    while (!condition()) {
        if (since.elapsed() > ms)
            return false;
        QTest::qWait(30);
    }
    return true;
}

// Where the screenshots for a person to look at go, when one asks for them.
void screenshot(const char* what)
{
    const QString folder = qEnvironmentVariable("GARBIVOLTA_SHOTS");
    if (folder.isEmpty())
        return;
    const QString desktop = qEnvironmentVariableIsSet("GARBIVOLTA_COMPOSITOR")
                                ? qEnvironmentVariable("GARBIVOLTA_COMPOSITOR") + QLatin1String("-wayland")
                                : qEnvironmentVariable("GARBIVOLTA_WINDOW_MANAGER");
    QDir().mkpath(folder);
    QTest::qWait(500); // a compositing window manager paints a moment after the map
    run(QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"),
         QStringLiteral("%1/%2-%3.png").arg(folder, desktop, QLatin1String(what))});
}

// Where weston has the first view whose heading matches, from its scene graph.
QRect westonViewMatching(const QString& heading)
{
    const QString graph = run(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
    const QRegularExpression view(heading +
                                  QStringLiteral("[^\n]*\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)"));
    const QRegularExpressionMatch m = view.match(graph);
    if (!m.hasMatch())
        return {};
    return QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()),
                 QPoint(m.captured(3).toInt() - 1, m.captured(4).toInt() - 1));
}

// Where weston has the window of that title.
QRect westonView(const QString& what)
{
    return westonViewMatching(QRegularExpression::escape(what));
}

// Where weston has the icon of the drag in progress: the surface of the role the
// protocol gives it (wl_data_device.start_drag's icon), whatever weston labels it.
QRect westonDragIcon()
{
    return westonViewMatching(QStringLiteral("role wl_data_device-icon"));
}

// The surface weston shows for the window of that title, as its scene graph names it.
QString westonSurface(const QString& what)
{
    const QString graph = run(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("surface ID (\\d+), ") + QRegularExpression::escape(what)).match(graph);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The game in a child, and what it has said so far.
class Game {
public:
    explicit Game(const QString& faces) : child_("scripted-game", withFaces(faces))
    {
        QObject::connect(&child_.process(), &QProcess::readyRead, [this] { read(); });
        read(); // what it said while it was being started
    }

    QString operator[](const char* key) const { return said_.value(QString::fromLatin1(key)); }
    QString window(const char* name) const
    {
        const QString id = (*this)[qPrintable(QStringLiteral("window-%1").arg(QLatin1String(name)))];
        return id == QLatin1String("none") ? QString() : id;
    }
    QString waitForWindow(const char* name)
    {
        waitFor([&] { return !window(name).isEmpty(); });
        return window(name);
    }
    std::optional<int> exitStatus()
    {
        QProcess& child = child_.process();
        // waitForFinished says false of a program whose end the event loop has already
        // taken, as it may have while the test waited for something else.
        if (child.state() != QProcess::NotRunning && !child.waitForFinished(15000))
            return std::nullopt;
        read();
        return child.exitStatus() == QProcess::NormalExit ? std::optional<int>(child.exitCode()) : std::nullopt;
    }
    const QByteArray& output() const { return output_; }
    qint64 pid() const { return child_.pid(); }

private:
    static QProcessEnvironment withFaces(const QString& faces)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GARBIVOLTA_FACES"), faces);
        return environment;
    }

    void read()
    {
        const QByteArray more = child_.process().readAll();
        output_ += more;
        pending_ += more;
        int end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending_.left(end));
            pending_.remove(0, end + 1);
            const int space = line.indexOf(QLatin1Char(' '));
            if (space > 0)
                said_.insert(line.left(space), line.mid(space + 1));
        }
    }

    QByteArray output_, pending_;
    QHash<QString, QString> said_;
    // Last, so that it goes first: its end may still deliver output to read().
    testing::Child child_;
};

// The throw button, once the window manager has done placing and framing the game
// window: it may move it a moment after the map.
QPoint throwButton(Game& game)
{
    QString last;
    QElapsedTimer still;
    still.start();
    waitFor([&] {
        if (game["throw"] != last) {
            last = game["throw"];
            still.restart();
        }
        return !last.isEmpty() && still.elapsed() > 300;
    });
    return rectOf(last).center();
}

// Throws once and waits for the token to land.
bool throwDie(Game& game)
{
    const QString before = game["square"];
    clickAt(throwButton(game));
    return waitFor([&] { return game["square"] != before && game["rolling"] == QLatin1String("no"); });
}

// On from the question square: the quiz closed as another program destroys it, and the
// throws to squares 11, 16, 22 and 28. False, saying why, at the first step that fails.
bool playOnTo28(Game& game, const QString& quiz, const QString& joc)
{
    xdotool({QStringLiteral("windowclose"), quiz});
    if (!waitFor([&] { return game.window("quiz").isEmpty() && activeWindow() == idOf(joc); })) {
        qWarning("the quiz did not close, or the game window did not get the keyboard back");
        return false;
    }
    for (const char* square : {"11", "16", "22", "28"}) {
        if (!throwDie(game) || game["square"] != QLatin1String(square)) {
            qWarning("the throw for square %s ended on %s", square, qPrintable(game["square"]));
            return false;
        }
    }
    return true;
}

// The last throw, and the victory screen it opens (empty when none did).
QString throwToVictory(Game& game)
{
    clickAt(throwButton(game));
    return game.waitForWindow("victory");
}

QString wm()
{
    return qEnvironmentVariable("GARBIVOLTA_WINDOW_MANAGER");
}

// A modal window is kept above the game window: the window manager knows it for the game
// window's, and a click on the game window leaves it on top.
void checkKeptAbove(Game& game, const QString& modal)
{
    const QString joc = game.window("game");
    QVERIFY2(waitFor([&] { return viewable(modal) && activeWindow() == idOf(modal); }), qPrintable(modal));
    const QList<quint64> parent = idsIn(xprop(modal, "WM_TRANSIENT_FOR"));
    QVERIFY2(parent == QList<quint64>{idOf(joc)},
             qPrintable(xprop(modal, "WM_TRANSIENT_FOR") + QLatin1Char('\n') + QString::fromLocal8Bit(game.output())));
    // A board picture of the game window away from the modal one: the top left corner.
    const QString where = testing::xdotoolOutput({QStringLiteral("getwindowgeometry"), joc});
    const QRegularExpressionMatch at = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+)")).match(where);
    QVERIFY2(at.hasMatch(), qPrintable(where));
    clickAt(QPoint(at.captured(1).toInt() + 30, at.captured(2).toInt() + 30));
    QTest::qWait(300);
    const QList<quint64> stacking = idsIn(rootProperty("_NET_CLIENT_LIST_STACKING"));
    QVERIFY2(stacking.indexOf(idOf(modal)) > stacking.indexOf(idOf(joc)), qPrintable(rootProperty("_NET_CLIENT_LIST_STACKING")));
    QVERIFY(viewable(modal));
}

bool weston()
{
    return qEnvironmentVariable("GARBIVOLTA_COMPOSITOR") == QLatin1String("weston");
}

// Moves the pointer to `to` and waits until weston has it there over a surface of the
// game's: the cursor the game sets as the pointer enters (a surface of the protocol's
// wl_pointer-cursor role) covers the point. weston 14 tells a client that the pointer has
// come onto its window only a while after the move (a third of a second here), and a press
// made before that goes where weston still had the pointer.
bool westonPointerOver(const Game& game, QPoint to)
{
    pointerTo(to);
    const QString cursor = QStringLiteral("role wl_pointer-cursor, PID %1,").arg(game.pid());
    return waitFor([&] { return westonViewMatching(QRegularExpression::escape(cursor)).contains(to); }, 3000);
}

// A click where weston has the pointer over a surface of the game's, as a hand clicks.
void westonClickAt(const Game& game, QPoint at)
{
    // weston takes the pointer's first move for its entry and starts it at the corner;
    // (0, 0) is the corner either way.
    pointerTo({0, 0});
    QVERIFY2(westonPointerOver(game, at), qPrintable(run(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")})));
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(100);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// A click on a button of the frame Qt draws on Wayland, counted from the right (1 close,
// 2 maximise, 3 minimise), on the window that weston's scene graph places at `frame`.
void clickFrameButton(const Game& game, const QRect& frame, int fromRight)
{
    QVERIFY2(!frame.isEmpty(), qPrintable(run(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")})));
    westonClickAt(game, QPoint(frame.right() - 18 - 22 * (fromRight - 1), frame.top() + 15));
}

// The desktop's own close of the window that has the keyboard: mutter's Alt+F4; weston
// has no key for it, so there the close button of the frame Qt draws is clicked.
void closeActiveWindow(Game& game)
{
    if (!weston()) {
        xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
        return;
    }
    clickFrameButton(game, westonView(QStringLiteral("top-level window '%1'").arg(game["active"])), 1);
}

// Waits until the window that has the keyboard is the form named.
bool activeFormIs(const Game& game, const char* form)
{
    return waitFor([&] { return game["active-form"] == QLatin1String(form); });
}

// From the cover to the quiz of the first throw by the keyboard, each step once the window
// has it: the cover's access key, Tab from the die (the lowest tab index) to the throw
// button, and Enter.
void keysToTheQuiz(Game& game)
{
    QVERIFY2(activeFormIs(game, "cover"), game.output().constData());
    xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
    QVERIFY2(activeFormIs(game, "game"), game.output().constData());
    xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    QVERIFY2(waitFor([&] { return game["focus"].endsWith(QLatin1String("CommandButton")); }), qPrintable(game["focus"]));
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY2(activeFormIs(game, "quiz"), game.output().right(600).constData());
}

// ---- colours and places, as a screenshot and the window manager have them ----

// The whole screen as the X server shows it, saved where GARBIVOLTA_SHOTS says (for a person
// to look at) or in the session's own temporary folder.
QImage screenGrab(const QString& what)
{
    QString folder = qEnvironmentVariable("GARBIVOLTA_SHOTS");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString file = QStringLiteral("%1/%2.png").arg(folder, what);
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// What a region of a screenshot reads as: its ground is its commonest colour, its ink the
// colour, of a few pixels at least (not one stray one), that stands out most from that.
struct Reading {
    QColor ground;
    QColor ink;
    double ratio = 1.0;
};

Reading readArea(const QImage& shot, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y)];
    Reading reading;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            reading.ground = QColor(it.key());
        }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = forms::scheme::contrast(QColor(it.key()), reading.ground);
        if (it.value() >= 4 && ratio > reading.ratio) {
            reading.ratio = ratio;
            reading.ink = QColor(it.key());
        }
    }
    return reading;
}

// The screen at one moment of a game, each control the child reports read on it against its
// bar, the control's own frame left out; says every one that falls short, and every one read.
class ContrastCheck {
public:
    // Taken once the screen has settled (two screenshots a moment apart are the same: the
    // change drawn), within a bound; a screen that keeps moving is taken as it is.
    ContrastCheck(Game& game, const QString& moment, bool settles = true) : game_(game), moment_(moment)
    {
        shot_ = screenGrab(moment);
        if (!settles)
            return;
        QImage before;
        waitFor([&] {
            before = shot_;
            QTest::qWait(150);
            shot_ = screenGrab(moment);
            return shot_ == before;
        }, 5000);
    }

    const QImage& shot() const { return shot_; }
    void read(const char* control, double bar, int frame = 3)
    {
        read(QString::fromLatin1(control), rectOf(game_[control]).adjusted(frame, frame, -frame, -frame), bar);
    }
    void read(const QString& name, const QRect& area, double bar)
    {
        const Reading r = readArea(shot_, area);
        const QString line = QStringLiteral("%1: %2 on %3, %4:1 (at least %5)")
                                 .arg(name, r.ink.name(), r.ground.name())
                                 .arg(r.ratio, 0, 'f', 2)
                                 .arg(bar);
        said_ += line + QLatin1Char('\n');
        if (area.isEmpty() || r.ratio < bar)
            short_ += line + QLatin1Char('\n');
    }
    bool allRead() const { return short_.isEmpty(); }
    QString report() const { return QStringLiteral("%1, short:\n%2read:\n%3").arg(moment_, short_, said_); }

private:
    Game& game_;
    QString moment_;
    QImage shot_;
    QString said_;
    QString short_;
};

// A window's frame as the window manager has it: its client area where the X server has it,
// grown by the frame the window manager says it added.
QRect frameOf(const QString& window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const auto field = [&](const char* name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const auto width = field("Width"), height = field("Height");
    if (!x || !y || !width || !height)
        return {};
    QRect frame(*x, *y, *width, *height);
    const QRegularExpressionMatch extents = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                                                .match(xprop(window, "_NET_FRAME_EXTENTS"));
    if (extents.hasMatch())
        frame.adjust(-extents.captured(1).toInt(), -extents.captured(3).toInt(), extents.captured(2).toInt(),
                     extents.captured(4).toInt());
    return frame;
}

// The window dragged by its title bar, as a hand drags it: pressed, held a moment (the window
// manager takes the move up only then), moved in steps, let go. Window managers keep a
// program's own moves on the monitor a window is on; a drag takes it to another.
void dragByTitleBar(const QString& window, const QPoint& by)
{
    const QRect frame = frameOf(window);
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral("= \\d+, \\d+, (\\d+),")).match(xprop(window, "_NET_FRAME_EXTENTS"));
    const QPoint grip(frame.left() + frame.width() / 3, frame.top() + (extents.hasMatch() ? extents.captured(1).toInt() : 20) / 2);
    pointerTo(grip);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(300);
    for (int step = 1; step <= 10; ++step) {
        QTest::qWait(30);
        pointerTo(grip + by * step / 10);
    }
    QTest::qWait(100);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// The frame once the window manager has done moving it: the same for a third of a second.
QRect settledFrameOf(const QString& window)
{
    QRect last;
    QElapsedTimer still;
    still.start();
    waitFor([&] {
        const QRect now = frameOf(window);
        if (now != last) {
            last = now;
            still.restart();
        }
        return !last.isEmpty() && still.elapsed() > 300;
    });
    return last;
}

QString said(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What the desktop does to the cover, given its X id.
using Dismissal = std::function<void(const QString& cover)>;

} // namespace

Q_DECLARE_METATYPE(Dismissal)

class TestDesktops : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return;
        if (QGuiApplication::platformName() != QLatin1String("xcb") || wm().isEmpty())
            QSKIP("needs a window manager on a private X server (run-under-xvfb.sh --wm), or a compositor "
                  "(run-under-wayland.sh)");
    }

    void init()
    {
        const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (wayland != QByteArray(QTest::currentTestFunction()).startsWith("onWayland"))
            QSKIP(wayland ? "a check of the X window managers" : "a check of the Wayland compositors");
    }

    // A native Wayland client: the cover has its own caption and no frame or buttons from
    // Qt's decoration, the quiz has the game window for parent, and (where weston's scene
    // graph tells where things are) the drag's outline follows the pointer past the
    // cover's edge at pointer minus grab, hollow, and goes at the release.
    void onWaylandTheWindowsAreAsDesigned()
    {
        Game game{QStringLiteral("5")};
        QVERIFY2(!game.waitForWindow("cover").isEmpty(), game.output().constData());
        QVERIFY(waitFor([&] { return game["own-caption"] == QLatin1String("yes"); }));
        QVERIFY(waitFor([&] { return game["active"] == QStringLiteral("Què saps d'Orvalleda?"); }));
        screenshot("cover");
        const bool weston = qEnvironmentVariable("GARBIVOLTA_COMPOSITOR") == QLatin1String("weston");
        if (weston) {
            const QString title = QStringLiteral("top-level window '%1'").arg(QStringLiteral("Què saps d'Orvalleda?"));
            QVERIFY(waitFor([&] { return !westonView(title).isEmpty(); }));
            const QRect cover = westonView(title);
            // Exactly the window's own size: no decoration added around it.
            QCOMPARE(cover.size(), rectOf(game["cover"]).size());
            const QRect picture = rectOf(game["picture-in-cover"]).translated(cover.topLeft());
            const QPoint grab = picture.topLeft() + QPoint(40, 60);
            // weston takes the pointer's first move for its entry and starts it at the corner;
            // (0, 0) is the corner either way.
            pointerTo({0, 0});
            QVERIFY(westonPointerOver(game, grab));
            xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
            const QPoint beyond(cover.right() + 60 + picture.width(), grab.y());
            for (const QPoint& to : {grab + QPoint(30, 0), beyond}) {
                QTest::qWait(100);
                pointerTo(to);
            }
            QVERIFY2(waitFor([&] { return westonDragIcon() ==
                                          QRect(beyond - QPoint(40, 60), picture.size()); }, 3000),
                     qPrintable(rect(westonDragIcon())));
            screenshot("outline");
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            QVERIFY(waitFor([&] { return westonDragIcon().isEmpty(); }, 3000));
            QCOMPARE(rectOf(game["picture-in-cover"]), picture.translated(-cover.topLeft()));
            // weston leaves the keyboard nowhere after a drag that nobody took, until the
            // player clicks a window: here the cover's empty right part.
            westonClickAt(game, QPoint(cover.right() - 40, cover.center().y()));
        }
        QVERIFY2(waitFor([&] { return game["active"] == QStringLiteral("Què saps d'Orvalleda?"); }),
                 qPrintable(game["active"]));
        xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        QVERIFY2(waitFor([&] { return game.window("cover").isEmpty() && !game.window("game").isEmpty(); }),
                 game.output().constData());
        QVERIFY2(waitFor([&] { return game["active"].startsWith(QLatin1String("GARBIVOLTA")); }), qPrintable(game["active"]));
        // The die has the keyboard first (the lowest tab index); the throw button comes next.
        xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
        QVERIFY2(waitFor([&] { return game["focus"].endsWith(QLatin1String("CommandButton")); }), qPrintable(game["focus"]));
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(!game.waitForWindow("quiz").isEmpty(), game.output().right(600).constData());
        QCOMPARE(game["quiz-parent"], QStringLiteral("game"));
        screenshot("quiz");
    }

    // A whole game by the keyboard, as the compositor passes it on: the cover's access key,
    // the throw button, the quiz's own keys and a right answer typed, throws to the last
    // square, and the victory screen closed by the desktop's own close; the program ends
    // with status 0. Each step waits for the window the compositor has given the keyboard.
    void onWaylandAWholeGamePlaysToTheEnd()
    {
        // Square 6 asks the question of slot 1 ("1924"); then 11, 16, 22, 28 ask none, and 32 wins.
        Game game(QStringLiteral("5,q1,4,4,5,5,3"));
        keysToTheQuiz(game);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(game["quiz-parent"], QStringLiteral("game"));
        xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
        QVERIFY2(waitFor([&] { return game["focus"].endsWith(QLatin1String("TextBox")); }), qPrintable(game["focus"]));
        xdotool({QStringLiteral("type"), QStringLiteral("1924")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(waitFor([&] { return game.window("quiz").isEmpty(); }), game.output().right(600).constData());
        QVERIFY2(activeFormIs(game, "game"), game.output().right(600).constData());
        QCOMPARE(game["square"], QStringLiteral("6"));
        for (const char* square : {"11", "16", "22", "28"}) {
            const QString before = game["square"];
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            QVERIFY2(waitFor([&] { return game["square"] != before && game["rolling"] == QLatin1String("no"); }),
                     game.output().right(600).constData());
            QCOMPARE(game["square"], QString::fromLatin1(square));
        }
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(activeFormIs(game, "victory"), game.output().right(600).constData());
        closeActiveWindow(game);
        const std::optional<int> status = game.exitStatus();
        QVERIFY2(status == 0, game.output().right(300).constData());
        QVERIFY(game.output().endsWith("the program ended with status 0\n"));
    }

    // The minimise button of the frame Qt draws, on the quiz that blocks the game: no
    // compositor tells a client of a minimise, nor lets one bring a window back, so the
    // quiz comes back on the screen as a window mapped anew (weston shows no minimised
    // window), with the keyboard, and the game goes on.
    void onWaylandAMinimisedQuizComesBack()
    {
        if (!weston())
            QSKIP("the frame's minimise button is found where weston's scene graph has the window, and mutter tells no "
                  "client where its windows stand");
        // Square 6 asks the question of slot 1.
        Game game(QStringLiteral("5,q1"));
        keysToTheQuiz(game);
        if (QTest::currentTestFailed())
            return;
        const QString title = QStringLiteral("top-level window '%1'").arg(game["active"]);
        QVERIFY(waitFor([&] { return !westonView(title).isEmpty(); }));
        const QString before = westonSurface(title);
        clickFrameButton(game, westonView(title), 3);
        QVERIFY2(waitFor([&] {
                     const QString now = westonSurface(title);
                     return !now.isEmpty() && now != before && game["active-form"] == QLatin1String("quiz");
                 }),
                 qPrintable(QStringLiteral("surface %1, was %2, active %3\n").arg(westonSurface(title), before, game["active-form"]) +
                            run(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")})));
        xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
        QVERIFY2(waitFor([&] { return game["focus"].endsWith(QLatin1String("TextBox")); }), qPrintable(game["focus"]));
        closeActiveWindow(game);
        QVERIFY2(activeFormIs(game, "game"), game.output().right(600).constData());
        closeActiveWindow(game);
        QVERIFY2(game.exitStatus() == 0, game.output().right(300).constData());
    }

    // The cover as the window manager has it: no frame, no buttons, a normal window in the
    // taskbar, active from the start; its caption moves it and the picture's outline
    // follows the pointer past its edge.
    void theCoverIsAnOrdinaryUndecoratedWindow()
    {
        Game game{QString()};
        const QString cover = game.waitForWindow("cover");
        QVERIFY2(!cover.isEmpty(), game.output().constData());
        QVERIFY2(waitFor([&] { return activeWindow() == idOf(cover); }), qPrintable(rootProperty("_NET_ACTIVE_WINDOW")));
        const QString extents = xprop(cover, "_NET_FRAME_EXTENTS");
        QVERIFY2(!extents.contains(QLatin1Char('=')) || extents.endsWith(QLatin1String("= 0, 0, 0, 0")), qPrintable(extents));
        QVERIFY(idsIn(rootProperty("_NET_CLIENT_LIST")).contains(idOf(cover)));
        const QString state = xprop(cover, "_NET_WM_STATE");
        QVERIFY2(!state.contains(QLatin1String("SKIP")), qPrintable(state));
        QVERIFY(xprop(cover, "_NET_WM_WINDOW_TYPE").endsWith(QLatin1String("_NET_WM_WINDOW_TYPE_NORMAL")));
        screenshot("cover");

        // The caption dragged by the pointer, in steps, as a hand does: the cover moves
        // itself by the pointer's way, however late it sees each step of it.
        const QRect caption = rectOf(game["caption"]);
        const QPoint grip = caption.center();
        const QPoint dragged = caption.topLeft() - QPoint(60, 40);
        pointerTo(grip);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; step <= 4; ++step)
            pointerTo(grip - QPoint(15, 10) * step);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QVERIFY2(waitFor([&] { return rectOf(game["caption"]).topLeft() == dragged; }, 10000),
                 qPrintable(game["caption"]));
        QVERIFY(waitFor([&] { return activeWindow() == idOf(cover); }, 3000));
        // Where the program has moved its window is not yet where the X server shows it: a
        // window manager takes the last move in its own time, and a busy one later than the
        // press that comes next would, which then misses the picture.
        QVERIFY2(waitFor([&] { return frameOf(cover) == rectOf(game["cover"]); }, 10000),
                 qPrintable(QStringLiteral("on the screen %1, for the program %2")
                                .arg(QDebug::toString(frameOf(cover)), game["cover"])));

        // The picture's outline, out past the cover's right edge: it stands where the
        // pointer is, less where in the picture it was grabbed.
        const QRect picture = rectOf(game["picture"]);
        const QPoint grab = picture.center();
        pointerTo(grab);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        const QPoint beyond(rectOf(game["cover"]).right() + 40 + picture.width(), grab.y());
        for (int x = grab.x(); x < beyond.x(); x += 40)
            pointerTo({x, grab.y()});
        pointerTo(beyond);
        QVERIFY2(waitFor([&] { return rectOf(game["outline"]) == QRect(beyond - (grab - picture.topLeft()), picture.size()); }, 3000),
                 qPrintable(game["outline"]));
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QVERIFY(waitFor([&] { return game["outline"] == QLatin1String("none"); }, 3000));
        QCOMPARE(rectOf(game["picture"]), picture);
    }

    // However many minimise requests come, and however fast, the cover ends on the
    // screen with the keyboard, and its access key then starts the game.
    void theCoverComesBackFromMinimiseStorms()
    {
        Game game{QString()};
        const QString cover = game.waitForWindow("cover");
        QVERIFY(waitFor([&] { return activeWindow() == idOf(cover); }));
        for (int times : {1, 2, 5, 30}) {
            for (int i = 0; i < times; ++i)
                xdotool({QStringLiteral("windowminimize"), cover});
            QVERIFY2(waitFor([&] { return viewable(cover) && activeWindow() == idOf(cover); }),
                     qPrintable(QStringLiteral("after %1 minimise requests: %2, active %3")
                                    .arg(times)
                                    .arg(xprop(cover, "WM_STATE"), rootProperty("_NET_ACTIVE_WINDOW"))));
        }
        xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        QVERIFY(waitFor([&] { return game.window("cover").isEmpty() && !game.window("game").isEmpty(); }));
        xdotool({QStringLiteral("windowclose"), game.window("game")});
        QVERIFY2(game.exitStatus() == 0, game.output().constData());
    }

    // Fast caption drags from random places to random places never leave the caption
    // wholly off the screen once the window has settled, nor the desktop holding the
    // pointer or the keyboard: the cover's access key then starts the game.
    void fastCaptionDragsKeepTheCaptionOnScreen()
    {
        Game game{QString()};
        const QString cover = game.waitForWindow("cover");
        QVERIFY(waitFor([&] { return activeWindow() == idOf(cover); }));
        const QRect screen(0, 0, 1280, 900);
        // Where the caption is, as the X server has the window: the program's own idea
        // may lag behind the window manager's moves.
        const QPoint inWindow = rectOf(game["caption"]).topLeft() - rectOf(game["cover"]).topLeft();
        const QSize size = rectOf(game["caption"]).size();
        const auto captionAt = [&] {
            const QString shell = testing::xdotoolOutput({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), cover});
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("X=(-?\\d+)\nY=(-?\\d+)")).match(shell);
            return QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()) + inWindow, size);
        };
        QRandomGenerator random(20261218u);
        for (int drag = 0; drag < 200; ++drag) {
            // A window manager may take a moment to finish a move; then it is in reach.
            waitFor([&] { return captionAt().intersects(screen); }, 2000);
            const QRect caption = captionAt();
            QVERIFY2(caption.intersects(screen), qPrintable(QStringLiteral("drag %1: caption at %2, %3 as the program has it").arg(drag).arg(rect(caption), game["caption"])));
            const QRect grippable = caption.intersected(screen).adjusted(2, 2, -2, -2);
            pointerTo({grippable.left() + int(random.bounded(std::max(1, grippable.width()))),
                       grippable.top() + int(random.bounded(std::max(1, grippable.height())))});
            xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
            for (int step = 0; step < 3; ++step)
                pointerTo({int(random.bounded(1280)), int(random.bounded(900))});
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            QTest::qWait(int(random.bounded(40)));
        }
        QTest::qWait(500);
        QVERIFY2(captionAt().intersects(screen), qPrintable(rect(captionAt())));
        QVERIFY(waitFor([&] { return activeWindow() == idOf(cover); }));
        xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        QVERIFY2(waitFor([&] { return game.window("cover").isEmpty() && !game.window("game").isEmpty(); }),
                 qPrintable(QStringLiteral("the access key did not reach the cover: ") + game["active-form"]));
        xdotool({QStringLiteral("windowclose"), game.window("game")});
        QVERIFY2(game.exitStatus() == 0, game.output().constData());
    }

    // The ways a desktop dismisses the cover: its access key, Enter on its focused button,
    // the window manager's close (wmctrl -c), another program destroying it. Play starts
    // after each with no click first; the game window, destroyed in turn, ends the program.
    void theCoverGoesAndPlayStarts_data()
    {
        QTest::addColumn<Dismissal>("dismiss");
        QTest::addColumn<bool>("refusable"); // by a window manager that follows the cover's own word
        QTest::newRow("Alt+A") << Dismissal([](const QString&) { testing::key("alt+a"); }) << false;
        QTest::newRow("Enter") << Dismissal([](const QString&) { testing::key("Return"); }) << false;
        QTest::newRow("close") << Dismissal([](const QString& cover) {
            run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), cover});
        }) << true;
        QTest::newRow("destroyed") << Dismissal([](const QString& cover) {
            xdotool({QStringLiteral("windowclose"), cover});
        }) << false;
    }
    void theCoverGoesAndPlayStarts()
    {
        QFETCH(Dismissal, dismiss);
        QFETCH(bool, refusable);
        Game game{QString()};
        const QString cover = game.waitForWindow("cover");
        QVERIFY(waitFor([&] { return activeWindow() == idOf(cover); }));
        dismiss(cover);
        const auto playing = [&] { return game.window("cover").isEmpty() && !game.window("game").isEmpty(); };
        if (!waitFor(playing, 3000) && refusable) {
            // The cover asks for no close, and a window manager that follows that (kwin)
            // refuses; the cover must then still be there, with the keyboard.
            qInfo("%s did not close the cover", qPrintable(wm()));
            QVERIFY(viewable(cover) && activeWindow() == idOf(cover));
            xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        }
        QVERIFY2(waitFor(playing), game.output().constData());
        const QString joc = game.window("game");
        QVERIFY(waitFor([&] { return viewable(joc) && activeWindow() == idOf(joc); }));
        xdotool({QStringLiteral("windowclose"), joc});
        QVERIFY2(game.exitStatus() == 0, game.output().constData());
    }

    // The quiz and the victory screen stay above the game window, a click on it
    // notwithstanding; destroyed by another program, each ends as its close does.
    void modalWindowsStayAboveTheGame()
    {
        // Square 6 asks a question; then 11, 16, 22, 28 ask none, and 32 wins.
        Game game(QStringLiteral("5,4,4,5,5,3"));
        const QString cover = game.waitForWindow("cover");
        QVERIFY(waitFor([&] { return activeWindow() == idOf(cover); }));
        xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        const QString joc = game.waitForWindow("game");
        QVERIFY(waitFor([&] { return viewable(joc) && activeWindow() == idOf(joc); }));
        QVERIFY(idsIn(xprop(joc, "WM_TRANSIENT_FOR")).isEmpty());

        clickAt(throwButton(game));
        const QString quiz = game.waitForWindow("quiz");
        QVERIFY2(!quiz.isEmpty(), game.output().right(400).constData());
        checkKeptAbove(game, quiz);
        screenshot("quiz");
        QCOMPARE(game["square"], QStringLiteral("6"));
        QVERIFY(playOnTo28(game, quiz, joc));
        const QString victory = throwToVictory(game);
        QVERIFY2(!victory.isEmpty(), game.output().constData());
        checkKeptAbove(game, victory);
        xdotool({QStringLiteral("windowclose"), victory});
        QVERIFY2(game.exitStatus() == 0, game.output().constData());
        QVERIFY(game.output().endsWith("the program ended with status 0\n"));
    }

    // A minimised window as the window manager has it and as the program reads it, and
    // both once it is back: the game window minimised and activated again from a taskbar;
    // the quiz minimised above the game window, which it leaves blocked, so that a click
    // on that brings the quiz back (or the game window's activation, where the window
    // manager took it down with the quiz).
    void aMinimisedWindowIsReadSo_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("game window") << QStringLiteral("game");
        QTest::newRow("quiz above it") << QStringLiteral("quiz");
    }
    void aMinimisedWindowIsReadSo()
    {
        QFETCH(QString, form);
        const bool quizRow = form == QLatin1String("quiz");
        // Square 6 asks a question.
        Game game(QStringLiteral("5"));
        const QString cover = game.waitForWindow("cover");
        QVERIFY2(!cover.isEmpty(), game.output().constData());
        QVERIFY(waitFor([&] { return activeWindow() == idOf(cover); }));
        xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        const QString joc = game.waitForWindow("game");
        QVERIFY(waitFor([&] { return viewable(joc) && activeWindow() == idOf(joc); }));
        if (quizRow)
            clickAt(throwButton(game));
        const QString window = game.waitForWindow(qPrintable(form));
        QVERIFY2(!window.isEmpty(), game.output().right(400).constData());
        QVERIFY(waitFor([&] { return viewable(window) && activeWindow() == idOf(window); }));
        const QByteArray read = "minimised-" + form.toLatin1();
        QVERIFY2(waitFor([&] { return game[read.constData()] == QLatin1String("no"); }), qPrintable(game[read.constData()]));

        // Every WM_STATE the window manager writes, however briefly it stands.
        QProcess spy;
        spy.start(QStringLiteral("xprop"), {QStringLiteral("-spy"), QStringLiteral("-id"), window, QStringLiteral("WM_STATE")});
        QVERIFY(spy.waitForReadyRead(5000));
        xdotool({QStringLiteral("windowminimize"), window});
        // Kept so, rather than brought back at once.
        const bool kept = waitFor([&] { return minimised(window) && game[read.constData()] == QLatin1String("yes"); }, 3000) &&
                          !waitFor([&] { return !minimised(window); }, 1000);
        QVERIFY2(kept || quizRow, qPrintable(QStringLiteral("%1, the program read minimised: %2")
                                                 .arg(windowState(window), game[read.constData()])));
        // A quiz back at once went as the window manager gave the keyboard to the game window,
        // which it blocks: the program's restore brings it back (metacity, kwin), or, where the
        // window manager follows Qt's own activation of the modal window, that (xfwm4, mutter).
        if (kept && !quizRow)
            xdotool({QStringLiteral("windowactivate"), window});
        else if (kept && viewable(joc))
            clickAt(throwButton(game));
        else if (kept)
            xdotool({QStringLiteral("windowactivate"), joc});
        QVERIFY2(waitFor([&] {
                     return shownAgain(window) && activeWindow() == idOf(window) && game[read.constData()] == QLatin1String("no");
                 }),
                 qPrintable(QStringLiteral("%1, active %2, the program read minimised: %3")
                                .arg(windowState(window), rootProperty("_NET_ACTIVE_WINDOW"), game[read.constData()])));
        spy.kill();
        spy.waitForFinished();
        const QString written = QString::fromLocal8Bit(spy.readAll());
        if (!kept && written.count(QLatin1String("window state:")) < 2)
            QSKIP(qPrintable(QStringLiteral("%1 does not minimise a modal window above its parent").arg(wm())));
        if (quizRow) {
            QCOMPARE(game["square"], QStringLiteral("6"));
            xdotool({QStringLiteral("windowclose"), window});
            QVERIFY(waitFor([&] { return game.window("quiz").isEmpty(); }));
        }
        xdotool({QStringLiteral("windowclose"), joc});
        QVERIFY2(game.exitStatus() == 0, game.output().right(400).constData());
    }

    // In the desktop's theme (run-under-xvfb.sh --theme), everything a pupil reads, as a
    // screenshot has it, by WCAG's ratios: text 4.5:1 (7:1 where the theme is a high-contrast
    // one), the die's pips and the token 3:1 against their ground. The cover's credits and
    // button, the board after a throw, the quiz after a wrong answer, the victory's banner.
    // (The cover's yellow title on its grey is the design's, in every theme, and not read.)
    void inTheDesktopsThemeEverythingReads()
    {
        const QString theme = qEnvironmentVariable("GARBIVOLTA_TEST_THEME");
        if (theme.isEmpty())
            QSKIP("reads the colours of a theme (run-under-xvfb.sh --theme)");
        const double text = theme == QLatin1String("high-contrast") ? 7.0 : 4.5;
        const double figure = 3.0;
        // Square 5, then 6, which asks the question of slot 1; then 11, 16, 22, 28, and 32 wins.
        Game game(QStringLiteral("4,0,q1,4,4,5,5,3"));
        const QString cover = game.waitForWindow("cover");
        QVERIFY2(!cover.isEmpty(), game.output().constData());
        QVERIFY(waitFor([&] { return viewable(cover) && activeWindow() == idOf(cover) && !game["author"].isEmpty(); }));
        ContrastCheck onCover(game, theme + QLatin1String("-cover"));
        onCover.read("credit", text, 0);
        onCover.read("author", text, 0);
        onCover.read("cover-button", text);
        QVERIFY2(onCover.allRead(), qPrintable(onCover.report()));

        xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        const QString joc = game.waitForWindow("game");
        QVERIFY(waitFor([&] { return viewable(joc) && activeWindow() == idOf(joc); }));
        QVERIFY(throwDie(game));
        QCOMPARE(game["square"], QStringLiteral("5"));
        ContrastCheck onBoard(game, theme + QLatin1String("-die"));
        onBoard.read("die", figure, 2);
        onBoard.read("token", figure, 0);
        onBoard.read("throw", text);
        QVERIFY2(onBoard.allRead(), qPrintable(onBoard.report()));

        clickAt(throwButton(game));
        const QString quiz = game.waitForWindow("quiz");
        QVERIFY2(!quiz.isEmpty(), game.output().right(400).constData());
        QVERIFY(waitFor([&] { return viewable(quiz) && activeWindow() == idOf(quiz); }));
        xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
        QVERIFY2(waitFor([&] { return game["focus"].endsWith(QLatin1String("TextBox")); }), qPrintable(game["focus"]));
        xdotool({QStringLiteral("type"), QStringLiteral("0")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(waitFor([&] { return game["verdict-text"] == QLatin1String("shown"); }), game.output().right(400).constData());
        ContrastCheck inQuiz(game, theme + QLatin1String("-verdict"));
        for (const char* control : {"question", "answer", "verdict", "new-question"})
            inQuiz.read(control, text);
        inQuiz.read("answer-label", text, 0);
        QVERIFY2(inQuiz.allRead(), qPrintable(inQuiz.report()));
        QVERIFY(playOnTo28(game, quiz, joc));
        const QString victory = throwToVictory(game);
        QVERIFY2(!victory.isEmpty(), game.output().constData());
        QVERIFY(waitFor([&] { return viewable(victory); }));
        // The banner moves: it is found by its red in one screenshot, once it is drawn, and read there.
        const QRect window = settledFrameOf(victory);
        std::optional<ContrastCheck> atVictory;
        QRect banner;
        waitFor([&] {
            atVictory.emplace(game, theme + QLatin1String("-victory"), false);
            const QRect inside = window.intersected(atVictory->shot().rect());
            banner = QRect();
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (atVictory->shot().pixel(x, y) == qRgb(255, 0, 0))
                        banner |= QRect(x, y, 1, 1);
            return banner.width() > 100;
        });
        atVictory->read(QStringLiteral("banner"), banner.adjusted(4, 4, -4, -4), 4.5);
        QVERIFY2(atVictory->allRead(), qPrintable(atVictory->report()));
        xdotool({QStringLiteral("windowclose"), victory});
        QVERIFY2(game.exitStatus() == 0, game.output().right(300).constData());
    }

    // Where the pupil is looking (run-under-xvfb.sh --monitors N): the cover opens in the middle
    // of the pointer's monitor, the first; with the board dragged away from the middle (on two
    // monitors side by side, as a laptop beside a projector, to the second), the quiz and the
    // victory open centred over it, and stay whole on its monitor where centring would take
    // them past its edge. No window asks for its place as the user's.
    void onEveryMonitorTheWindowsOpenOverTheBoard()
    {
        if (qEnvironmentVariable("GARBIVOLTA_TEST_MONITORS").toInt() < 1)
            QSKIP("places windows on the monitors run-under-xvfb.sh --monitors sets up");
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), qEnvironmentVariable("GARBIVOLTA_TEST_MONITORS").toInt());
        const QRect first = screens.first()->availableGeometry();
        const QRect second = screens.last()->availableGeometry();
        const auto centredOver = [](const QRect& window, const QRect& over) {
            const QPoint off = window.center() - over.center();
            return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
        };
        // Where the program asked for the window (the window manager may keep it on the
        // screen itself), as the program's own place and not as the user's.
        const auto asked = [](const QString& window, const QRect& frame) {
            const QString hints = xprop(window, "WM_NORMAL_HINTS");
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("program specified location: (-?\\d+), (-?\\d+)")).match(hints);
            if (hints.contains(QLatin1String("user specified location")) || !m.hasMatch())
                qWarning("%s", qPrintable(hints));
            return m.hasMatch() && !hints.contains(QLatin1String("user specified location"))
                       ? QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()), frame.size())
                       : QRect();
        };
        pointerTo(first.center());
        // Square 6 asks a question; then 11, 16, 22, 28, and 32 wins.
        Game game(QStringLiteral("5,4,4,5,5,3"));
        const QString cover = game.waitForWindow("cover");
        QVERIFY2(!cover.isEmpty(), game.output().constData());
        QVERIFY(waitFor([&] { return viewable(cover) && activeWindow() == idOf(cover); }));
        const QRect coverFrame = settledFrameOf(cover);
        QVERIFY2(centredOver(coverFrame, first), qPrintable(said(coverFrame) + QLatin1String(" on ") + said(first)));
        QCOMPARE(asked(cover, coverFrame), coverFrame);

        xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        const QString joc = game.waitForWindow("game");
        QVERIFY(waitFor([&] { return viewable(joc) && activeWindow() == idOf(joc); }));
        settledFrameOf(joc);
        const auto dragTo = [&](const QPoint& to) {
            for (int attempt = 1; attempt <= 3 && settledFrameOf(joc).topLeft() != to; ++attempt)
                dragByTitleBar(joc, to - frameOf(joc).topLeft());
            return settledFrameOf(joc).topLeft() == to;
        };
        QVERIFY2(dragTo(second.topLeft() + QPoint(screens.size() > 1 ? 200 : 40, 30)), qPrintable(said(frameOf(joc))));
        const QRect board = settledFrameOf(joc);
        clickAt(throwButton(game));
        const QString quiz = game.waitForWindow("quiz");
        QVERIFY2(!quiz.isEmpty(), game.output().right(400).constData());
        QVERIFY(waitFor([&] { return viewable(quiz); }));
        const QRect quizFrame = settledFrameOf(quiz);
        const QString shot = QStringLiteral("placing-%1-%2-monitors").arg(wm()).arg(screens.size());
        screenGrab(shot + QLatin1String("-quiz"));
        QVERIFY2(centredOver(quizFrame, board) && second.contains(quizFrame),
                 qPrintable(said(quizFrame) + QLatin1String(" over ") + said(board)));
        QCOMPARE(asked(quiz, quizFrame), quizFrame);
        QVERIFY(playOnTo28(game, quiz, joc));

        // The board half off the monitor's right edge: the victory window, as big as the board,
        // cannot be centred over it and stay whole, and stands against that edge.
        QVERIFY2(dragTo(QPoint(second.right() - 400, second.top() + 250)), qPrintable(said(frameOf(joc))));
        const QRect hanging = settledFrameOf(joc);
        const QString victory = throwToVictory(game);
        QVERIFY2(!victory.isEmpty(), game.output().constData());
        QVERIFY(waitFor([&] { return viewable(victory); }));
        const QRect victoryFrame = settledFrameOf(victory);
        screenGrab(shot + QLatin1String("-victory"));
        QVERIFY2(second.contains(victoryFrame) && victoryFrame.right() == second.right() &&
                     std::abs(victoryFrame.center().y() - hanging.center().y()) <= 2,
                 qPrintable(said(victoryFrame) + QLatin1String(" for ") + said(hanging) + QLatin1String(" on ") +
                            said(second)));
        QCOMPARE(asked(victory, victoryFrame), victoryFrame);
        xdotool({QStringLiteral("windowclose"), victory});
        QVERIFY2(game.exitStatus() == 0, game.output().right(300).constData());
    }
};

GARBIVOLTA_TEST_MAIN(TestDesktops)
#include "test_desktops.moc"
