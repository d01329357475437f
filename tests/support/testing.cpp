// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/testing.h"

#include "game/board.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace testing {

float ScriptedServices::Rnd()
{
    ++drawsTaken;
    if (!draws.empty()) {
        const float r = draws.front();
        draws.pop_front();
        return r;
    }
    return fallback_.Rnd();
}

void ScriptedServices::end(int status)
{
    if (!realEnd)
        throw ProgramEnded{status};
    std::printf("the program ended with status %d\n", status);
    std::fflush(nullptr);
    std::_Exit(status);
}

float drawForFace(int face)
{
    return (static_cast<float>(face) + 0.5f) / static_cast<float>(game::faceCount);
}

int runtimeErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RuntimeErrorRaised& error) {
        return error.number;
    }
    return 0;
}

void typeText(QWidget* target, const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        const bool plainKey = (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\r' || c == '\n';
        if (plainKey)
            QTest::keyClick(target, static_cast<char>(c));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

void settle(int ms)
{
    // Every event already posted is delivered, and then what those post in turn, to the end
    // of a chain such as a close, the focus it moves and the sentence that follows: a pass
    // bounded in time may stop short on a busy machine, and a queued announcement or focus
    // change would then land in the next step of a test.
    for (int round = 0; round < 10; ++round) {
        bool reached = false;
        QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
        while (!reached)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

} // namespace testing
