// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The program as a player starts it, real clock and all, but with its draws given on the
// command line so that a game by keyboard can be repeated move for move: "dN" is a roll
// that flickers and ends on N pips, "qN" a new question that draws slot N. Draws past
// the script come from a fixed seed. Two more words serve a driver that sees the program
// only from outside: "beep" rings the desktop's own beep as the program does (else beeps
// are only counted), and "report" prints a line "state FORM SQUARE ROLLING FOCUS SHOWN"
// whenever the active window, the token's square, the die's rolling, the focused control's
// class or whether the active window is minimised changes.
#include "desktop/firstframe.h"
#include "forms/form.h"
#include "forms/startup.h"
#include "forms/systemservices.h"
#include "game/board.h"
#include "game/frmjoc.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"
#include "support/game.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Services : testing::ScriptedServices {
    bool heard = false;
    void Beep() override
    {
        ScriptedServices::Beep();
        if (heard)
            forms::systemServices().Beep();
    }
};

QString activeForm()
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return QStringLiteral("none");
    if (active == testing::loadedWindow<frmportada>())
        return QStringLiteral("cover");
    if (active == testing::loadedWindow<frmJoc>())
        return QStringLiteral("game");
    if (active == testing::loadedWindow<frmPreguntesRespostes>())
        return QStringLiteral("quiz");
    if (active == testing::loadedWindow<frmMoviment>())
        return QStringLiteral("victory");
    return QStringLiteral("other");
}

void reportState()
{
    static QString said;
    const frmJoc* joc = testing::loadedWindow<frmJoc>();
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* active = QApplication::activeWindow();
    const QString state = QStringLiteral("state %1 %2 %3 %4 %5")
                              .arg(activeForm())
                              .arg(joc ? joc->posicio.value() : 0)
                              .arg(joc && joc->trmDau->Enabled() ? QStringLiteral("rolling") : QStringLiteral("still"))
                              .arg(focus ? QLatin1String(focus->metaObject()->className()) : QLatin1String("none"))
                              .arg(active && active->isMinimized() ? QStringLiteral("minimised") : QStringLiteral("shown"));
    if (state == said)
        return;
    said = state;
    std::printf("%s\n", qPrintable(state));
    std::fflush(stdout);
}

Services services;
bool report = false;

int firstWindow()
{
    // As the program's own services do, the sound once the cover has gone.
    if (services.heard)
        desktop::afterFirstWindowClosed([] { forms::systemServices().openSound(); });
    if (report) {
        auto* look = new QTimer(qApp);
        QObject::connect(look, &QTimer::timeout, &reportState);
        look->start(20);
    }
    return forms::run<frmJoc>();
}

} // namespace

int main(int argc, char* argv[])
{
    services.useRealTimers = true;
    services.realEnd = true;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const int n = static_cast<int>(std::strtol(word.c_str() + 1, nullptr, 10));
        if (word == "beep") {
            services.heard = true;
        } else if (word == "report") {
            report = true;
        } else if (word[0] == 'd' && n >= 1 && n <= game::faceCount) {
            for (int tick = 1; tick < frmJoc::RollTicks; ++tick)
                services.draws.push_back(testing::drawForFace((n - 1 + tick) % game::faceCount));
            services.draws.push_back(testing::drawForFace(n - 1));
        } else if (word[0] == 'q' && n >= 1) {
            services.draws.push_back(testing::drawForSlot(n));
        } else {
            std::fprintf(stderr, "scripted_game: %s is neither dN (1..6), qN, beep nor report\n", argv[i]);
            return 2;
        }
    }
    return forms::runProgram(argc, argv, {"scripted_game", "0", "scripted_game", nullptr}, firstWindow, &services);
}
