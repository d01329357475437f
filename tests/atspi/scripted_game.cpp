// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The program as a player starts it, real clock and all, but with its draws given on the
// command line so that a game by keyboard can be repeated move for move: "dN" is a roll
// that flickers and ends on N pips, "qN" a new question that draws slot N. Draws past
// the script come from a fixed seed. Two more words serve a driver that sees the program
// only from outside: "beep" rings the desktop's own beep as the program does (else beeps
// are only counted), and "report" prints a line "state FORM SQUARE ROLLING FOCUS SHOWN"
// whenever the active window, the token's square, the die's rolling, the focused control's
// class or whether the active window is minimised changes, and "minimised FORM" as soon as
// one of its windows is minimised.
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

QString formName(const QWidget* window)
{
    if (!window)
        return QStringLiteral("none");
    if (window == testing::loadedWindow<frmportada>())
        return QStringLiteral("cover");
    if (window == testing::loadedWindow<frmJoc>())
        return QStringLiteral("game");
    if (window == testing::loadedWindow<frmPreguntesRespostes>())
        return QStringLiteral("quiz");
    if (window == testing::loadedWindow<frmMoviment>())
        return QStringLiteral("victory");
    return QStringLiteral("other");
}

// The state last said; forgotten to have it said again.
QString said;

void reportState()
{
    const frmJoc* joc = testing::loadedWindow<frmJoc>();
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* active = QApplication::activeWindow();
    const bool rolling = joc && joc->trmDau->Enabled();
    const bool minimised = active && active->isMinimized();
    const QString state = QStringLiteral("state %1 %2 %3 %4 %5")
                              .arg(formName(active))
                              .arg(joc ? joc->posicio.value() : 0)
                              .arg(QLatin1String(rolling ? "rolling" : "still"))
                              .arg(QLatin1String(focus ? focus->metaObject()->className() : "none"))
                              .arg(QLatin1String(minimised ? "minimised" : "shown"));
    if (state == said)
        return;
    said = state;
    std::printf("%s\n", qPrintable(state));
    std::fflush(stdout);
}

// Says "minimised FORM" as the window's minimise is delivered, however soon it comes back,
// and the state once more after it.
class MinimiseWatch : public QObject {
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::WindowStateChange && window && window->isWindow() && window->isMinimized()) {
            std::printf("minimised %s\n", qPrintable(formName(window)));
            std::fflush(stdout);
            said.clear();
        }
        return false;
    }
};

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
        qApp->installEventFilter(new MinimiseWatch);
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
