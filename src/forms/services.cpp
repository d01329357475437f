// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/services.h"

#include "forms/accessible.h"
#include "forms/errors.h"
#include "forms/eventsound.h"
#include "forms/firstframe.h"
#include "forms/logging.h"
#include "forms/startupchecks.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTranslator>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

Services* current = nullptr;

SystemServices& systemServices()
{
    static SystemServices services;
    return services;
}

bool hasRealDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void installCatalanQtTexts()
{
    // Built in, and whatever the locale: the game speaks Catalan, so do Qt's menus and buttons.
    static QTranslator* translator = [] {
        auto* t = new QTranslator(qApp);
        if (!t->load(QStringLiteral(":/translations/qtbase_ca.qm")))
            qCWarning(lcGarbivolta, "Qt's Catalan translation is missing from the build");
        return t;
    }();
    QCoreApplication::installTranslator(translator);
}

} // namespace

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
        sound_ = std::make_unique<EventSound>();
}

bool SystemServices::soundIsOpen() const
{
    return sound_ && sound_->isOpen();
}

void SystemServices::Beep()
{
    // Never waits for the sound server: while it is being reached, has stopped or is gone, the X bell.
    if (!sound_ || !sound_->play())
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
    qCCritical(lcGarbivolta).noquote() << text;
    haltWindows();
    if (qApp && hasRealDisplay())
        QMessageBox::critical(nullptr, QStringLiteral("GARBIVOLTA"), text);
    end(1);
}

Runtime::Runtime(Services* services) : previous_(current)
{
    // The first window does not need the sound server; until it is reached, the X bell.
    if (!services)
        afterFirstFrame([] { systemServices().openSound(); });
    current = services ? services : &systemServices();
    if (qApp)
        installCatalanQtTexts();
    // The design's fonts are Windows fonts; these are installed, metric-compatible stand-ins.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    if (qApp)
        qApp->setQuitOnLastWindowClosed(false);
    installAccessibility();
}

Runtime::~Runtime()
{
    current = previous_;
}

Services& Runtime::services()
{
    return current ? *current : systemServices();
}

float Rnd() { return Runtime::services().Rnd(); }
void Randomize() { Runtime::services().Randomize(); }
void Beep() { Runtime::services().Beep(); }
void End()
{
    Runtime::services().end(0);
    std::abort(); // an end that returned would let handler code run on
}

} // namespace forms
