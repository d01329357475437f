// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/systemservices.h"

#include "forms/errors.h"
#include "desktop/eventsound.h"
#include "desktop/logging.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

bool hasRealDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

SystemServices& systemServices()
{
    static SystemServices services;
    return services;
}

SystemServices::SystemServices()
{
    Randomize();
}

SystemServices::~SystemServices() = default;
SystemServices::SystemServices(SystemServices&&) noexcept = default;
SystemServices& SystemServices::operator=(SystemServices&&) noexcept = default;

float SystemServices::Rnd()
{
    return drawFromBits(generator_());
}

void SystemServices::Randomize()
{
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto fine = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(wall), static_cast<unsigned>(wall >> 32),
                       static_cast<unsigned>(fine), static_cast<unsigned>(fine >> 32)};
    generator_.seed(seed);
}

void SystemServices::openSound()
{
    if (!sound_)
        sound_ = std::make_unique<desktop::EventSound>();
}

bool SystemServices::soundIsOpen() const
{
    return sound_ && sound_->isOpen();
}

void SystemServices::Beep()
{
    // Never waits for the sound server: while it is being reached, has stopped or is gone, the X bell.
    // A program whose first window never closes reaches it at its first beep.
    if (!sound_)
        openSound();
    else if (sound_->play())
        return;
    QApplication::beep();
}

void SystemServices::end(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

void SystemServices::fail(int number, const QString& message)
{
    const QString text = QStringLiteral("Run-time error '%1': %2").arg(number).arg(message);
    qCCritical(desktop::lcGarbivolta).noquote() << text;
    haltWindows();
    if (qApp && hasRealDisplay())
        QMessageBox::critical(nullptr, QStringLiteral("GARBIVOLTA"), text);
    end(1);
}

} // namespace forms
