// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Benchmarks: how fast a roll and the banner run against their timers, what one tick
// costs, how soon an access key's press is on the screen, how the program's start-up
// and memory compare with a bare Qt window, and whether the game wakes up while it
// waits. Prints one table; never fails.
#include "forms/form.h"
#include "forms/services.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/game.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The real generator and clock; End and run-time errors leave the process, so a
// benchmark that must go on past them does not reach them.
class BenchServices : public forms::Services {
public:
    std::function<float()> draw;
    float Rnd() override { return draw ? draw() : real_.Rnd(); }
    void Randomize() override { real_.Randomize(); }
    // The desktop's event sound once loaded (openSound), else the X bell.
    void Beep() override { real_.Beep(); }
    void openSound() { real_.openSound(); }
    bool soundIsOpen() const { return real_.soundIsOpen(); }
    [[noreturn]] void end(int status) override
    {
        if (onEnd)
            onEnd();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    [[noreturn]] void fail(int number, const QString& message) override { real_.fail(number, message); }
    std::function<void()> onEnd;

private:
    forms::SystemServices real_;
};

struct Row {
    const char* what;
    QString measured;
    QString aim;
};
std::vector<Row> rows;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The high-water mark of this process's own memory (getrusage would count the
// parent's, inherited across the fork that started it).
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Counts events of one type reaching one object (or any object, with nullptr).
class EventCounter : public QObject {
public:
    EventCounter(QEvent::Type type, QObject* target) : type_(type), target_(target) {}
    int count = 0;
    std::function<void()> onEvent;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_ && (!target_ || watched == target_)) {
            ++count;
            if (onEvent)
                onEvent();
        }
        return false;
    }

private:
    QEvent::Type type_;
    QObject* target_;
};

void waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void benchRoll(BenchServices& services)
{
    constexpr int rollMs = frmJoc::RollInterval * frmJoc::RollTicks;
    frmJoc& joc = testing::startGame();
    // A player throws once the board is on screen, not while it is first drawn.
    waitFor([&] { return joc.windowHandle() && joc.windowHandle()->isExposed(); }, 5000);
    waitFor([] { return false; }, 300);
    int step = 0;
    services.draw = [&step] { return testing::drawForFace(step++ % 5); }; // faces 0..4 only
    EventCounter moves(QEvent::Move, joc.picCercle);
    joc.picCercle->installEventFilter(&moves);
    std::vector<double> ms;
    for (int roll = 0; roll < 60; ++roll) {
        joc.posicio = 0; // squares 1..5 only: no window opens
        const int before = moves.count;
        QElapsedTimer clock;
        clock.start();
        joc.cmdLlençarDau->click();
        waitFor([&] { return moves.count != before || !joc.trmDau->Enabled(); }, 2000);
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    rows.push_back({"roll: press to token moved, median",
                    QStringLiteral("%1 ms").arg(median(ms), 0, 'f', 1), QStringLiteral("within 2% of %1 ms").arg(rollMs)});
    rows.push_back({"roll: press to token moved, maximum",
                    QStringLiteral("%1 ms").arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 1),
                    QStringLiteral("under %1 ms").arg(rollMs * 11 / 10)});

    // One tick, the first nine of a roll: hide, draw, beep, show and repaint a face.
    constexpr int ticks = 20000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < ticks; ++i) {
        joc.comptador = 0;
        joc.trmDau_Timer();
    }
    rows.push_back({"cost of one roll tick",
                    QStringLiteral("%1 us").arg(static_cast<double>(clock.nsecsElapsed()) / 1e3 / ticks, 0, 'f', 2),
                    QStringLiteral("well under %1 ms").arg(frmJoc::RollInterval)});

    // The same tick with the event sound on, paced as in a roll: the sound server's
    // cache has the sound, so a play is one short request, made off this thread. The
    // beep's own share of the tick is measured apart.
    services.openSound();
    const auto paced = [](const std::function<void()>& step) {
        std::vector<double> ms;
        for (int i = 0; i < 100; ++i) {
            QElapsedTimer clock;
            clock.start();
            step();
            ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 10)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        return median(ms);
    };
    const double soundTick = paced([&joc] {
        joc.comptador = 0;
        joc.trmDau_Timer();
    });
    const double beep = paced([] { forms::Beep(); });
    const bool heard = services.soundIsOpen();
    rows.push_back({heard ? "cost of one roll tick, event sound on, median"
                          : "cost of one roll tick, no sound server (X bell), median",
                    QStringLiteral("%1 ms").arg(soundTick, 0, 'f', 2), QStringLiteral("under 1 ms")});
    rows.push_back({heard ? "... of which the beep (event sound request)" : "... of which the beep (X bell)",
                    QStringLiteral("%1 us").arg(beep * 1e3, 0, 'f', 1), QString()});

    // Idle: the game waits for a throw; nothing should tick.
    EventCounter timers(QEvent::Timer, nullptr);
    qApp->installEventFilter(&timers);
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    qApp->removeEventFilter(&timers);
    rows.push_back({"idle: timer events in 2 s waiting for a throw", QString::number(timers.count),
                    QStringLiteral("0")});
    forms::unloadAllWindows();
    services.draw = nullptr;
}

void benchBanner()
{
    frmMoviment& victory = forms::instance<frmMoviment>();
    victory.Show();
    EventCounter moves(QEvent::Move, victory.picCercle);
    victory.picCercle->installEventFilter(&moves);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double perSecond = moves.count * 1000.0 / static_cast<double>(clock.elapsed());
    victory.picCercle->removeEventFilter(&moves);
    rows.push_back({"banner: moves a second over 3 s", QStringLiteral("%1").arg(perSecond, 0, 'f', 1),
                    QStringLiteral("at least %1").arg(1000 / frmMoviment::TickInterval * 97 / 100)});

    constexpr int ticks = 20000;
    QElapsedTimer cost;
    cost.start();
    for (int i = 0; i < ticks; ++i)
        victory.trmRellotge_Timer();
    rows.push_back({"cost of one banner tick",
                    QStringLiteral("%1 us").arg(static_cast<double>(cost.nsecsElapsed()) / 1e3 / ticks, 0, 'f', 2),
                    QStringLiteral("well under %1 ms").arg(frmMoviment::TickInterval)});
    forms::unloadAllWindows();
}

// A player pastes ten megabytes into a box of the quiz, then goes on typing in it.
void benchPaste()
{
    QString big;
    while (big.size() < 10 * 1024 * 1024)
        big += QStringLiteral("La plaça de l'Església d'Orvalleda, 1924.\n");
    auto& quiz = forms::instance<frmPreguntesRespostes>();
    quiz.Show();
    struct Box {
        QWidget* box;
        const char* paste;
        const char* key;
    };
    const Box boxes[] = {
        {quiz.txtResposta, "paste of 10 MB into the answer box", "... then a key press there, median"},
        {quiz.txtAvaluacióResposta, "paste of 10 MB into the verdict box", "... then a key press there, median"},
    };
    quiz.txtResposta->Visible(true);
    quiz.txtAvaluacióResposta->Visible(true);
    waitFor([&] { return quiz.windowHandle() && quiz.windowHandle()->isExposed(); }, 2000);
    const auto press = [](QWidget* box, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(box, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(box, &up);
        box->repaint();
    };
    for (const Box& b : boxes) {
        QGuiApplication::clipboard()->setText(big);
        b.box->setFocus();
        QElapsedTimer paste;
        paste.start();
        press(b.box, Qt::Key_V, Qt::ControlModifier);
        const double pasteMs = static_cast<double>(paste.nsecsElapsed()) / 1e6;
        std::vector<double> keys;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer key;
            key.start();
            press(b.box, i % 2 ? Qt::Key_Backspace : Qt::Key_A);
            keys.push_back(static_cast<double>(key.nsecsElapsed()) / 1e6);
        }
        rows.push_back({b.paste, QStringLiteral("%1 ms").arg(pasteMs, 0, 'f', 1), QStringLiteral("under 100 ms")});
        rows.push_back({b.key, QStringLiteral("%1 ms").arg(median(keys), 0, 'f', 1), QStringLiteral("under 16 ms")});
    }
    forms::unloadAllWindows();
}

// Alt+N in the quiz: from the key going down to the new question painted and flushed
// to the window, which is what the player sees.
void benchAccessKey(BenchServices& services)
{
    frmPreguntesRespostes& quiz = forms::instance<frmPreguntesRespostes>();
    quiz.Show();
    waitFor([&] { return quiz.windowHandle() && quiz.windowHandle()->isExposed(); }, 5000);
    waitFor([] { return false; }, 300);
    int slot = 0;
    services.draw = [&slot] { return (static_cast<float>(slot++ % 10) + 0.5f) / 10.0f; }; // never the same twice running
    EventCounter paints(QEvent::Paint, quiz.txtPregunta);
    quiz.txtPregunta->installEventFilter(&paints);
    std::vector<double> ms;
    for (int press = 0; press < 40; ++press) {
        const int before = paints.count;
        QElapsedTimer clock;
        clock.start();
        QTest::keyPress(quiz.windowHandle(), Qt::Key_N, Qt::AltModifier);
        while (paints.count == before && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QTest::keyRelease(quiz.windowHandle(), Qt::Key_N, Qt::AltModifier);
        waitFor([] { return false; }, 20);
    }
    quiz.txtPregunta->removeEventFilter(&paints);
    rows.push_back({"access key: key press to new question drawn",
                    QStringLiteral("%1 ms (max %2 ms)")
                        .arg(median(ms), 0, 'f', 1)
                        .arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 1),
                    QStringLiteral("under 20 ms")});
    forms::unloadAllWindows();
    services.draw = nullptr;
}

// Children of this program, started by the parent: each reports and leaves.

// A window paints its background and then its controls in one pass; the next event
// comes once the whole first frame, captions included, has been drawn.
void reportWholeFramePainted()
{
    static bool reported = false;
    if (std::exchange(reported, true))
        return;
    QTimer::singleShot(0, [] {
        std::printf("painted\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
}
int childStartupGame()
{
    BenchServices services;
    forms::Runtime runtime(&services);
    EventCounter paints(QEvent::Paint, nullptr);
    paints.onEvent = [] {
        if (QWidget* cover = QApplication::activeModalWidget(); cover && cover->isVisible())
            reportWholeFramePainted();
    };
    qApp->installEventFilter(&paints);
    return forms::run<frmJoc>();
}

// The reference windows: a bare one, and one with a caption and a button, which
// brings in the font machinery that any window with text needs.
void fillReference(QWidget& window, bool withText)
{
    window.resize(767, 495);
    if (!withText)
        return;
    auto* caption = new QLabel(QStringLiteral("GARBIVOLTA"), &window);
    caption->move(20, 20);
    auto* button = new QPushButton(QStringLiteral("D'acord"), &window);
    button->move(20, 60);
}

int childStartupReference(bool withText)
{
    QWidget window;
    fillReference(window, withText);
    EventCounter paints(QEvent::Paint, &window);
    paints.onEvent = [] { reportWholeFramePainted(); };
    window.installEventFilter(&paints);
    window.show();
    return QApplication::exec();
}

int childMemoryGame()
{
    BenchServices services;
    forms::Runtime runtime(&services);
    int throwNumber = 0;
    // Sixes, then the exact count: the walk crosses every question square.
    const std::vector<int> faces = {5, 5, 4, 3, 4, 5};
    services.draw = [&] { return testing::drawForFace(faces[static_cast<std::size_t>(throwNumber) % faces.size()]); };
    services.onEnd = [] { std::printf("%ld\n", peakResidentKiB()); };
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QTimer::singleShot(200, modal, [modal] { modal->close(); });
            return;
        }
        if (forms::liveWindowCount() == 0)
            return;
        frmJoc& joc = forms::instance<frmJoc>();
        if (joc.isVisible() && !joc.trmDau->Enabled() && joc.comptador.value() == 0) {
            ++throwNumber;
            joc.cmdLlençarDau->click();
        }
    });
    driver.start();
    QTimer::singleShot(50, [] { forms::instance<frmportada>().Command1->click(); });
    return forms::run<frmJoc>();
}

int childMemoryReference(bool withText)
{
    QWidget window;
    fillReference(window, withText);
    window.show();
    QTimer::singleShot(1500, [] {
        std::printf("%ld\n", peakResidentKiB());
        std::fflush(stdout);
        std::_Exit(0);
    });
    return QApplication::exec();
}

QByteArray runSelf(const char* mode, double* elapsedMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    child.waitForStarted();
    QByteArray out;
    while (!out.contains('\n') && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(20000);
        out += child.readAllStandardOutput();
    }
    if (elapsedMs)
        *elapsedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(20000);
    return out.trimmed();
}

QString ratio(double game, double reference, const char* unit)
{
    return QStringLiteral("%1 / %2 %3 = %4x")
        .arg(game, 0, 'f', 1)
        .arg(reference, 0, 'f', 1)
        .arg(QLatin1String(unit))
        .arg(reference > 0 ? game / reference : 0.0, 0, 'f', 2);
}

void benchStartupAndMemory()
{
    std::vector<double> game, bare, text;
    for (int i = 0; i < 15; ++i) {
        double ms = 0;
        runSelf("--startup-bare", &ms);
        bare.push_back(ms);
        runSelf("--startup-text", &ms);
        text.push_back(ms);
        runSelf("--startup-game", &ms);
        game.push_back(ms);
    }
    rows.push_back({"start-up to first paint: game / bare window", ratio(median(game), median(bare), "ms"),
                    QStringLiteral("within 1.15x")});
    rows.push_back({"start-up to first paint: game / window with text", ratio(median(game), median(text), "ms"),
                    QStringLiteral("for reference")});

    const double gameMiB = runSelf("--memory-game", nullptr).toDouble() / 1024;
    const double bareMiB = runSelf("--memory-bare", nullptr).toDouble() / 1024;
    const double textMiB = runSelf("--memory-text", nullptr).toDouble() / 1024;
    rows.push_back({"peak memory over a game: game / bare window", ratio(gameMiB, bareMiB, "MiB"),
                    QStringLiteral("within 1.25x")});
    rows.push_back({"peak memory: game / window with text", ratio(gameMiB, textMiB, "MiB"),
                    QStringLiteral("for reference")});
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "--startup-game") == 0)
        return childStartupGame();
    if (std::strcmp(mode, "--startup-bare") == 0)
        return childStartupReference(false);
    if (std::strcmp(mode, "--startup-text") == 0)
        return childStartupReference(true);
    if (std::strcmp(mode, "--memory-game") == 0)
        return childMemoryGame();
    if (std::strcmp(mode, "--memory-bare") == 0)
        return childMemoryReference(false);
    if (std::strcmp(mode, "--memory-text") == 0)
        return childMemoryReference(true);

    BenchServices services;
    {
        forms::Runtime runtime(&services);
        benchRoll(services);
        benchAccessKey(services);
        benchBanner();
        benchPaste();
    }
    benchStartupAndMemory();

    std::printf("GARBIVOLTA benchmarks (platform %s)\n\n", qPrintable(QGuiApplication::platformName()));
    std::printf("| %-48s | %-30s | %-22s |\n", "measure", "measured", "aim");
    std::printf("|%s|%s|%s|\n", QByteArray(50, '-').constData(), QByteArray(32, '-').constData(),
                QByteArray(24, '-').constData());
    for (const Row& row : rows)
        std::printf("| %-48s | %-30s | %-22s |\n", row.what, qPrintable(row.measured), qPrintable(row.aim));
    return 0;
}
