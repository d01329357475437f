// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/frmjoc.h"

#include "forms/announcer.h"
#include "forms/services.h"
#include "game/board.h"
#include "quiz/frmpreguntesrespostes.h"
#include "screens/frmmoviment.h"
#include "screens/frmportada.h"

#include <array>
#include <vector>

namespace {

using forms::colours::windowBackground;

const forms::FormDesign design{
    QStringLiteral("GARBIVOLTA: el joc d'Orvalleda"),
    11475, 7395,
    forms::colours::paleYellow, forms::colours::windowText,
    forms::BorderStyle::Sizable,
};

struct Pip {
    int index; // of shpPunt
    int left;  // frame, relative to the face's inner area
    int top;
};

// The pips of each face, by face index.
const std::array<std::vector<Pip>, game::faceCount> pips = {{
    {{0, 240, 240}},
    {{7, 480, 0}, {1, 0, 480}},
    {{8, 480, 0}, {6, 0, 480}, {2, 240, 240}},
    {{11, 0, 0}, {10, 480, 0}, {9, 480, 480}, {3, 0, 480}},
    {{15, 0, 0}, {14, 480, 0}, {13, 480, 480}, {12, 0, 480}, {4, 240, 240}},
    {{20, 0, 0}, {19, 480, 0}, {18, 480, 240}, {17, 0, 240}, {16, 0, 480}, {5, 480, 480}},
}};

// Where the token stands, as a screen reader says it.
QString tokenName(const forms::Integer& posicio)
{
    if (posicio == 0)
        return QStringLiteral("Fitxa a la sortida");
    return QStringLiteral("Fitxa a la casella %1").arg(posicio.value());
}

// What a screen reader says at the end of a roll: the face, and where it took the token.
QString rollTold(const forms::Integer& from, const forms::Integer& face, const forms::Integer& to)
{
    const QString die = QStringLiteral("Dau: %1. ").arg(face.value() + 1);
    if (from.value() + face.value() + 1 > game::lastSquare)
        return die + QStringLiteral("Fitxa rebota a la casella %1.").arg(to.value());
    return die + QStringLiteral("Fitxa a la casella %1.").arg(to.value());
}

constexpr int pipCount = 21;
constexpr forms::Frame dieFrame{240, 600, 855, 855};
constexpr int pipWidth = 375;
constexpr int pipHeight = 255;

} // namespace

frmJoc::frmJoc() : forms::Form(design)
{
    picCercle = new forms::PictureBox(this, {120, 6000, 495, 495});
    picCercle->BorderStyle(forms::Border::None);
    picCercle->BackColor(windowBackground);
    // A square in a wider frame: it leaves a strip of the box's own colour on the left.
    shpCercle = new forms::Shape(picCercle, {0, 0, 615, 495}, forms::ShapeKind::Square, forms::colours::red);
    picCercle->AccessibleName(tokenName(posicio));

    cmdLlençarDau = new forms::CommandButton(this, {0, 1920, 1335, 375}, QStringLiteral("Llançar el dau"));
    cmdLlençarDau->AccessibleDescription(
        QStringLiteral("Llança el dau i avança la fitxa tantes caselles com punts surtin"));
    trmDau = new forms::Timer(this, RollInterval, false);

    createDie();
    createBoard();
    picCercle->ZOrder(); // the token walks over the board

    for (int i = 0; i < game::faceCount; ++i)
        picDau(i).TabIndex(i);
    cmdLlençarDau->TabIndex(game::faceCount);
    picCercle->TabIndex(game::faceCount + 1);

    connect(cmdLlençarDau, &forms::CommandButton::Click, this, &frmJoc::cmdLlençarDau_Click);
    connect(trmDau, &forms::Timer::Elapsed, this, &frmJoc::trmDau_Timer);
}

void frmJoc::createDie()
{
    // Faces are created from the last down to 0, each followed by its pips.
    picDau.setCount(game::faceCount);
    shpPunt.setCount(pipCount);
    for (int face = game::faceCount - 1; face >= 0; --face) {
        auto* box = new forms::PictureBox(this, dieFrame);
        box->BorderStyle(forms::Border::FixedSingle);
        box->BackColor(windowBackground);
        box->AccessibleName(QStringLiteral("Dau: %1").arg(face + 1));
        picDau.set(face, box);
        for (const Pip& pip : pips[static_cast<std::size_t>(face)]) {
            auto* shape = new forms::Shape(box, {pip.left, pip.top, pipWidth, pipHeight}, forms::ShapeKind::Circle,
                                           forms::colours::black);
            shpPunt.set(pip.index, shape);
        }
        box->Visible(face == 0);
    }
}

void frmJoc::createBoard()
{
    // Created from Image32 down, so where neighbours overlap the lower number lies on top.
    Image.setCount(game::pictureCount);
    std::array<forms::Integer, game::pictureCount + 1> left{}, top{};
    for (int n = 1; n <= game::squareCount; ++n) {
        const game::Square& square = game::square(n);
        left[static_cast<std::size_t>(square.picture)] = square.left;
        top[static_cast<std::size_t>(square.picture)] = square.top;
    }
    for (int picture = game::pictureCount; picture >= 1; --picture) {
        auto* image = new forms::Image(this, left[static_cast<std::size_t>(picture)].value(),
                                       top[static_cast<std::size_t>(picture)].value(), game::pictureFile(picture));
        image->AccessibleDescription(game::pictureSubject(picture));
        Image.set(picture, image);
    }
    for (int n = 1; n <= game::squareCount; ++n)
        Image(game::square(n).picture).AccessibleName(QStringLiteral("Casella %1").arg(n));
}

void frmJoc::Form_Load()
{
    forms::instance<frmportada>().Show(forms::vbModal);
    forms::Randomize();
    dau = 0;
    posicio = 0;
}

void frmJoc::cmdLlençarDau_Click()
{
    trmDau->Enabled(true);
}

void frmJoc::trmDau_Timer()
{
    picDau(dau).Visible(false);
    dau = forms::floorInteger(game::faceCount * static_cast<double>(forms::Rnd()));
    forms::Beep();
    picDau(dau).Visible(true);
    picDau(dau).Refresh();
    comptador = comptador + 1;
    if (comptador != RollTicks)
        return;

    trmDau->Enabled(false);
    comptador = 0;
    picDau(dau).AnnounceName(); // once a roll, with the face it ended on
    const forms::Integer from = posicio;
    posicio = game::landingSquare(posicio, dau);
    forms::Announce(rollTold(from, dau, posicio));
    const game::Square& square = game::square(posicio);
    cercleX = square.left;
    cercleY = square.top;
    switch (square.kind) {
    case game::SquareKind::Ordinary:
        break;
    case game::SquareKind::Question:
        moveToken();
        forms::instance<frmPreguntesRespostes>().Show(forms::vbModal);
        break;
    case game::SquareKind::Final:
        moveToken();
        forms::instance<frmMoviment>().Show(forms::vbModal);
        forms::End(); // the game is over: nothing more of the tick runs
    }
    moveToken();
}

void frmJoc::moveToken()
{
    picCercle->Move(static_cast<float>(cercleX.value()), cercleY.value());
    picCercle->AccessibleName(tokenName(posicio));
}
