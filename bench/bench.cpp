// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Benchmarks: how fast a roll and the banner run against their timers, what one tick
// costs, how soon an access key's press is on the screen and whether the game wakes up
// while it waits, measured here in the windows themselves; then the program itself,
// started from outside beside its two floors (programs.cpp). Prints two tables; never fails.
#include "forms/form.h"
#include "forms/startup.h"
#include "forms/systemservices.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "programs.h"
#include "support/game.h"
#include "table.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The tests' scripted draws with the real clock and the real beep: the desktop's event
// sound once it is opened, else the X bell.
class SoundingServices : public testing::ScriptedServices {
public:
    SoundingServices() { useRealTimers = true; }
    void Beep() override
    {
        ScriptedServices::Beep();
        real_.Beep();
    }
    void openSound() { real_.openSound(); }
    bool soundIsOpen() const { return real_.soundIsOpen(); }

private:
    forms::SystemServices real_;
};

using bench::Row;
std::vector<Row> rows;
using bench::median;

// Counts events of one type reaching one object (or any object, with nullptr).
class EventCounter : public QObject {
public:
    EventCounter(QEvent::Type type, QObject* target) : type_(type), target_(target) {}
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_ && (!target_ || watched == target_))
            ++count;
        return false;
    }

private:
    QEvent::Type type_;
    QObject* target_;
};

// The figures of a window measured before it is on the screen would mean nothing.
void waitUntilExposed(QWidget& window)
{
    if (!testing::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000))
        std::fprintf(stderr, "bench: the window \"%s\" never came on the screen\n", qPrintable(window.windowTitle()));
}

void benchRoll(SoundingServices& services)
{
    constexpr int rollMs = frmJoc::RollInterval * frmJoc::RollTicks;
    frmJoc& joc = testing::startGame();
    // A player throws once the board is on screen, not while it is first drawn.
    waitUntilExposed(joc);
    QTest::qWait(300);
    int step = 0;
    const auto drawFaces = [&services, &step](int draws) { // faces 0..4 only
        for (int i = 0; i < draws; ++i)
            services.draws.push_back(testing::drawForFace(step++ % 5));
    };
    EventCounter moves(QEvent::Move, joc.picCercle);
    joc.picCercle->installEventFilter(&moves);
    std::vector<double> ms;
    for (int roll = 0; roll < 60; ++roll) {
        joc.posicio = 0; // squares 1..5 only: no window opens
        drawFaces(frmJoc::RollTicks);
        const int before = moves.count;
        QElapsedTimer clock;
        clock.start();
        joc.cmdLlençarDau->click();
        // A roll that never moves the token shows as the maximum.
        static_cast<void>(testing::waitUntil([&] { return moves.count != before || !joc.trmDau->Enabled(); }, 2000));
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    rows.push_back({QStringLiteral("roll: press to token moved, median"),
                    QStringLiteral("%1 ms").arg(median(ms), 0, 'f', 1), QStringLiteral("within 2% of %1 ms").arg(rollMs)});
    rows.push_back({QStringLiteral("roll: press to token moved, maximum"),
                    QStringLiteral("%1 ms").arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 1),
                    QStringLiteral("under %1 ms").arg(rollMs * 11 / 10)});

    // One tick, the first nine of a roll: hide, draw, beep, show and repaint a face.
    constexpr int ticks = 20000;
    drawFaces(ticks + 200);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < ticks; ++i) {
        joc.comptador = 0;
        joc.trmDau_Timer();
    }
    rows.push_back({QStringLiteral("cost of one roll tick"),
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
    rows.push_back({QLatin1String(heard ? "cost of one roll tick, event sound on, median"
                                        : "cost of one roll tick, no sound server (X bell), median"),
                    QStringLiteral("%1 ms").arg(soundTick, 0, 'f', 2), QStringLiteral("under 1 ms")});
    rows.push_back({QLatin1String(heard ? "... of which the beep (event sound request)" : "... of which the beep (X bell)"),
                    QStringLiteral("%1 us").arg(beep * 1e3, 0, 'f', 1), QString()});

    // Idle: the game waits for a throw; nothing should tick.
    EventCounter timers(QEvent::Timer, nullptr);
    qApp->installEventFilter(&timers);
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    qApp->removeEventFilter(&timers);
    rows.push_back({QStringLiteral("idle: timer events in 2 s waiting for a throw"), QString::number(timers.count),
                    QStringLiteral("0")});
    forms::unloadAllWindows();
    services.draws.clear();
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
    rows.push_back({QStringLiteral("banner: moves a second over 3 s"), QStringLiteral("%1").arg(perSecond, 0, 'f', 1),
                    QStringLiteral("at least %1").arg(1000 / frmMoviment::TickInterval * 97 / 100)});

    constexpr int ticks = 20000;
    QElapsedTimer cost;
    cost.start();
    for (int i = 0; i < ticks; ++i)
        victory.trmRellotge_Timer();
    rows.push_back({QStringLiteral("cost of one banner tick"),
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
    waitUntilExposed(quiz);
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
        rows.push_back({QLatin1String(b.paste), QStringLiteral("%1 ms").arg(pasteMs, 0, 'f', 1), QStringLiteral("under 100 ms")});
        rows.push_back({QLatin1String(b.key), QStringLiteral("%1 ms").arg(median(keys), 0, 'f', 1), QStringLiteral("under 16 ms")});
    }
    forms::unloadAllWindows();
}

// Alt+N in the quiz: from the key going down to the new question painted and flushed
// to the window, which is what the player sees.
void benchAccessKey(SoundingServices& services)
{
    frmPreguntesRespostes& quiz = forms::instance<frmPreguntesRespostes>();
    quiz.Show();
    waitUntilExposed(quiz);
    QTest::qWait(300);
    constexpr int presses = 40;
    for (int slot = 0; slot < presses; ++slot) // never the same question twice running
        services.draws.push_back(testing::drawForSlot(slot % 10 + 1));
    EventCounter paints(QEvent::Paint, quiz.txtPregunta);
    quiz.txtPregunta->installEventFilter(&paints);
    std::vector<double> ms;
    for (int press = 0; press < presses; ++press) {
        const int before = paints.count;
        QElapsedTimer clock;
        clock.start();
        QTest::keyPress(quiz.windowHandle(), Qt::Key_N, Qt::AltModifier);
        while (paints.count == before && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QTest::keyRelease(quiz.windowHandle(), Qt::Key_N, Qt::AltModifier);
        QTest::qWait(20);
    }
    quiz.txtPregunta->removeEventFilter(&paints);
    rows.push_back({QStringLiteral("access key: key press to new question drawn"),
                    QStringLiteral("%1 ms (max %2 ms)")
                        .arg(median(ms), 0, 'f', 1)
                        .arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 1),
                    QStringLiteral("under 20 ms")});
    forms::unloadAllWindows();
    services.draws.clear();
}

void printRows()
{
    std::printf("| %-56s | %-30s | %-22s |\n", "measure", "measured", "aim");
    std::printf("|%s|%s|%s|\n", QByteArray(58, '-').constData(), QByteArray(32, '-').constData(),
                QByteArray(24, '-').constData());
    for (const Row& row : rows)
        std::printf("| %-56s | %-30s | %-22s |\n", qPrintable(row.what), qPrintable(row.measured), qPrintable(row.aim));
}

void printFloors(const std::vector<bench::FloorRow>& floors)
{
    const auto figure = [](double value, const QString& unit) {
        return value < 0 ? QStringLiteral("-") : QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(unit);
    };
    const auto ratio = [](double game, double floor) {
        return game < 0 || floor <= 0 ? QStringLiteral("-") : QStringLiteral("%1×").arg(game / floor, 0, 'f', 2);
    };
    std::printf("| %-66s | %-9s | %-11s | %-17s | %-11s | %-17s | %-36s |\n", "measure", "game", "bare window",
                "cover-like window", "game / bare", "game / cover-like", "aim");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const bench::FloorRow& row : floors)
        std::printf("| %-66s | %-9s | %-11s | %-17s | %-11s | %-17s | %-36s |\n", qPrintable(row.what),
                    qPrintable(figure(row.game, row.unit)), qPrintable(figure(row.bare, row.unit)),
                    qPrintable(figure(row.cover, row.unit)), qPrintable(ratio(row.game, row.bare)),
                    qPrintable(ratio(row.game, row.cover)), qPrintable(row.aim));
}

} // namespace

double bench::median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SoundingServices services;
    {
        forms::Runtime runtime(&services);
        benchRoll(services);
        benchAccessKey(services);
        benchBanner();
        benchPaste();
    }
    std::vector<bench::FloorRow> floors;
    bench::benchPrograms(rows, floors);

    std::printf("GARBIVOLTA benchmarks (platform %s)\n\n", qPrintable(QGuiApplication::platformName()));
    printRows();
    std::printf("\nThe program against its floors, median of %d rounds\n\n", bench::programRounds);
    printFloors(floors);
    return 0;
}
