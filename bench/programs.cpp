// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "programs.h"

#include "proc.h"
#include "support/child.h"
#include "support/xdotool.h"
#include "xscreen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace bench {

namespace {

using testing::Child;

// Games played by X input for the memory at the board and the CPU of a roll; the memory
// is the longest game's, since real draws often win before the last throw.
constexpr int games = 5;
constexpr int throwsPerGame = 30;
constexpr int startTimeoutMs = 20000;

const QString boardTitle = QStringLiteral("GARBIVOLTA: el joc d'Orvalleda");
const QString victoryTitle = QStringLiteral("GARBIVOLTA: El joc d'Orvalleda");

// The desktop's sound theme copied into a data directory of the benchmark's own, which
// the programs are given as theirs (XDG_DATA_HOME) and which is watched for opens of its
// files: another program on the machine reading the system's copy does not count.
class WatchedSoundTheme {
public:
    WatchedSoundTheme()
    {
        const QDir source(QStringLiteral("/usr/share/sounds/freedesktop"));
        const QString theme = home_.path() + QStringLiteral("/sounds/freedesktop");
        if (!home_.isValid() || !source.exists() || !QDir().mkpath(theme + QStringLiteral("/stereo")))
            return;
        for (const QString& file : source.entryList(QDir::Files))
            QFile::copy(source.filePath(file), theme + QLatin1Char('/') + file);
        const QDir stereo(source.filePath(QStringLiteral("stereo")));
        for (const QString& file : stereo.entryList(QDir::Files))
            QFile::copy(stereo.filePath(file), theme + QStringLiteral("/stereo/") + file);
        watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Reads and closes too: the kernel folds an event into the one before it when they
        // are the same and still unread, and the sound of one beep is still being read
        // when the next beep opens the file again; a read between two opens keeps them two.
        const auto events = IN_OPEN | IN_ACCESS | IN_CLOSE;
        if (watch_ >= 0 && inotify_add_watch(watch_, qPrintable(theme + QStringLiteral("/stereo")), events) < 0) {
            ::close(watch_);
            watch_ = -1;
        }
    }
    ~WatchedSoundTheme()
    {
        if (watch_ >= 0)
            ::close(watch_);
    }
    WatchedSoundTheme(const WatchedSoundTheme&) = delete;
    WatchedSoundTheme& operator=(const WatchedSoundTheme&) = delete;

    bool watched() const { return watch_ >= 0; }
    QString dataHome() const { return home_.path(); }
    // The opens of the theme's sound files since the last call; -1 when the kernel's
    // queue of events overflowed and some were lost.
    int takeOpens()
    {
        int opens = 0;
        bool lost = false;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(watch_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens += (event->mask & IN_OPEN) != 0;
                lost = lost || (event->mask & IN_Q_OVERFLOW) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return lost ? -1 : opens;
    }

private:
    QTemporaryDir home_;
    int watch_ = -1;
};

struct Subject {
    explicit Subject(const char* path) : program(QString::fromLocal8Bit(path)) {}
    QString program;
    std::vector<double> mapped, drawn, painted, peak, anonymous;
};

// Once its first frame is up, a program goes on with what it does in the background at
// start-up (the sound server's connection): its memory is read when its CPU has stood still.
void settle(XScreen& screen, Child& child)
{
    for (int i = 0; i < 30; ++i) {
        const double before = cpuMsOf(child.pid());
        screen.follow(child, 100);
        if (cpuMsOf(child.pid()) - before < 0.5)
            return;
    }
}

void startOnX(XScreen& screen, Subject& subject, const QProcessEnvironment& environment)
{
    Child child(subject.program, environment, Child::Output::Discarded);
    const std::optional<XScreen::Window> window = screen.nextWindow(child, startTimeoutMs);
    if (!window)
        return;
    subject.mapped.push_back(window->mappedMs);
    subject.drawn.push_back(window->drawnMs);
    settle(screen, child);
    const Memory memory = memoryOf(child.pid());
    subject.peak.push_back(memory.peakKiB / 1024.0);
    subject.anonymous.push_back(memory.anonymousKiB / 1024.0);
}

// Offscreen there is no screen to watch, so the program is asked to say when it hands
// its first frame over: Qt's own record of widget painting, the same for all three.
void startOffscreen(Subject& subject, const QProcessEnvironment& environment)
{
    Child child(subject.program, environment, Child::Output::Merged);
    if (const double ms = child.msToOutput("Flushing QRegion(", startTimeoutMs); ms >= 0)
        subject.painted.push_back(ms);
}

struct Game {
    int throws = 0;
    int throwsAtReading = 0; // when the memory was read, at the board
    bool won = false;
    double peakKiB = 0;
    double anonymousKiB = 0;
    int soundOpens = -1;
    std::vector<double> rollMs, soundMs, serverMs;
};

// A point of a window's design on the screen. A window that draws its own frame has its
// design's client area at the bottom, inside an edge as wide all round.
QPoint onScreen(const XScreen::Window& window, QSize design, QPoint at)
{
    const int edge = (window.geometry.width() - design.width()) / 2;
    const int top = window.geometry.height() - design.height() - edge;
    return window.geometry.topLeft() + QPoint(edge, top) + at;
}

// The sound threads: all but the main one and Qt's own, which Qt names after their class.
double soundThreadsMs(const std::map<qint64, ThreadCpu>& threads, qint64 pid)
{
    double ms = 0;
    for (const auto& [id, thread] : threads)
        if (id != pid && !thread.name.startsWith('Q'))
            ms += thread.ms;
    return ms;
}

// A game as a player plays it with the mouse: the cover's button, then the throw button
// again and again; a quiz is closed as its title bar's button closes it. Each throw that
// opens no window gives the CPU of one roll.
Game play(XScreen& screen, const QString& program, const QProcessEnvironment& environment, WatchedSoundTheme& theme,
          qint64 soundServer)
{
    Game game;
    theme.takeOpens();
    Child child(program, environment, Child::Output::Discarded);
    const qint64 pid = child.pid();
    const std::optional<XScreen::Window> cover = screen.nextWindow(child, startTimeoutMs);
    if (!cover)
        return game;
    settle(screen, child);
    // Where the cover's design puts its button, and then the board's throw button.
    testing::clickAt(onScreen(*cover, {767, 495}, {240 + 97 / 2, 344 + 33 / 2}));
    const auto board = screen.nextWindow(child, startTimeoutMs, [](const XScreen::Window& w) { return w.title == boardTitle; });
    if (!board)
        return game;
    settle(screen, child);
    const QPoint throwButton = onScreen(*board, {765, 493}, {89 / 2, 128 + 25 / 2});
    while (game.throws < throwsPerGame) {
        const double cpu = cpuMsOf(pid);
        const double sound = soundThreadsMs(threadCpuOf(pid), pid);
        const double server = soundServer ? cpuMsOf(soundServer) : 0;
        const double pressed = child.msSinceSpawn();
        testing::clickAt(throwButton);
        if (!screen.waitUntilStill(child, board->id, pressed, 200, 5000))
            break;
        ++game.throws;
        // A quiz or the victory opens as the roll ends, before the board stands still.
        if (const auto opened = screen.nextWindow(child, 100)) {
            if (opened->title == victoryTitle) {
                game.won = true;
                break;
            }
            screen.closeWindow(opened->id);
            for (int i = 0; i < 250 && screen.isViewable(opened->id); ++i)
                screen.follow(child, 20);
            continue;
        }
        game.rollMs.push_back(cpuMsOf(pid) - cpu);
        game.soundMs.push_back(soundThreadsMs(threadCpuOf(pid), pid) - sound);
        if (soundServer)
            game.serverMs.push_back(cpuMsOf(soundServer) - server);
        const Memory memory = memoryOf(pid);
        game.throwsAtReading = game.throws;
        game.peakKiB = memory.peakKiB;
        game.anonymousKiB = memory.anonymousKiB;
    }
    if (theme.watched())
        game.soundOpens = theme.takeOpens();
    return game;
}

double medianOr(const std::vector<double>& values)
{
    return values.empty() ? -1 : median(values);
}

QString ms(double value, int decimals = 2)
{
    return value < 0 ? QStringLiteral("(not measured)") : QStringLiteral("%1 ms").arg(value, 0, 'f', decimals);
}

} // namespace

void benchPrograms(std::vector<Row>& rows, std::vector<FloorRow>& floors)
{
    WatchedSoundTheme theme;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (theme.watched())
        environment.insert(QStringLiteral("XDG_DATA_HOME"), theme.dataHome());
    QProcessEnvironment offscreen = environment;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    offscreen.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting.info=true"));
    QProcessEnvironment onX = environment;
    onX.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    std::optional<XScreen> screen;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        screen.emplace();
    if (screen && !screen->ok())
        screen.reset();

    Subject game(GARBIVOLTA_PROGRAM), bare(GARBIVOLTA_FLOOR_BARE), cover(GARBIVOLTA_FLOOR_COVER);
    for (int round = 0; round < programRounds; ++round)
        for (Subject* subject : {&game, &bare, &cover}) {
            if (screen)
                startOnX(*screen, *subject, onX);
            startOffscreen(*subject, offscreen);
        }
    const auto floor = [&](const char* what, std::vector<double> Subject::*measure, const char* unit, const char* aim) {
        floors.push_back({QString::fromUtf8(what), medianOr(game.*measure), medianOr(bare.*measure),
                          medianOr(cover.*measure), QString::fromLatin1(unit), QString::fromUtf8(aim)});
    };
    if (screen) {
        floor("spawn to the cover's first painted frame", &Subject::drawn, "ms", "within 1.15× of the cover-like");
        floor("spawn to the cover mapped", &Subject::mapped, "ms", "");
    }
    floor("offscreen, spawn to painted", &Subject::painted, "ms", "");
    if (!screen)
        return;
    floor("VmHWM at the cover", &Subject::peak, "MiB", "within 1.15× of the cover-like");
    floor("RssAnon at the cover", &Subject::anonymous, "MiB", "");

    const qint64 soundServer = qEnvironmentVariableIntValue("GARBIVOLTA_BENCH_SOUND_SERVER_PID");
    std::vector<double> rolls, sounds, servers, opens, throws;
    Game longest;
    int won = 0;
    for (int i = 0; i < games; ++i) {
        const Game played = play(*screen, game.program, onX, theme, soundServer);
        if (played.throws == 0)
            continue;
        throws.push_back(played.throws);
        if (played.throwsAtReading > longest.throwsAtReading)
            longest = played;
        won += played.won;
        rolls.insert(rolls.end(), played.rollMs.begin(), played.rollMs.end());
        sounds.insert(sounds.end(), played.soundMs.begin(), played.soundMs.end());
        servers.insert(servers.end(), played.serverMs.begin(), played.serverMs.end());
        if (played.soundOpens >= 0)
            opens.push_back(played.soundOpens);
    }
    const double peak = longest.throwsAtReading > 0 ? longest.peakKiB / 1024.0 : -1;
    const double anonymous = longest.throwsAtReading > 0 ? longest.anonymousKiB / 1024.0 : -1;
    const QString atBoard = QStringLiteral(" at the board after %1 throws%2")
                                .arg(longest.throwsAtReading)
                                .arg(won ? QStringLiteral(" (%1 of %2 games won before)").arg(won).arg(games) : QString());
    floors.push_back({QStringLiteral("VmHWM") + atBoard, peak, medianOr(bare.peak), medianOr(cover.peak),
                      QStringLiteral("MiB"), QStringLiteral("within 1.30× of the cover-like's peak")});
    floors.push_back({QStringLiteral("RssAnon") + atBoard, anonymous, medianOr(bare.anonymous),
                      medianOr(cover.anonymous), QStringLiteral("MiB"), QString()});
    rows.push_back({QStringLiteral("CPU of one roll, all threads of the program, median"), ms(medianOr(rolls)),
                    QString()});
    rows.push_back({QStringLiteral("... of which its ten beeps, on the sound threads"), ms(medianOr(sounds)),
                    QStringLiteral("under 2 ms")});
    if (soundServer)
        rows.push_back({QStringLiteral("... and the sound server's for them"), ms(medianOr(servers)), QString()});
    rows.push_back({QStringLiteral("sound file opens in a game of %1 throws").arg(medianOr(throws), 0, 'f', 0),
                    opens.empty() ? QStringLiteral("(not counted)") : QString::number(median(opens), 'f', 0),
                    QStringLiteral("1")});
}

} // namespace bench
