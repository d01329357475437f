// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/startup.h"

#include "forms/accessible.h"
#include "forms/firstframe.h"
#include "forms/logging.h"
#include "forms/systemservices.h"

#include <QApplication>
#include <QTranslator>

namespace forms {

namespace {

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

Runtime::Runtime(Services* services)
{
    // The first window (the cover) makes no sound: the sound server, its library's backend and
    // their memory wait until it has gone and play begins. Until the server is reached, the X bell.
    if (!services)
        afterFirstWindowClosed([] { systemServices().openSound(); });
    previous_ = useServices(services ? services : &systemServices());
    if (qApp)
        installCatalanQtTexts();
    if (qApp)
        qApp->setQuitOnLastWindowClosed(false);
    installAccessibility();
}

Runtime::~Runtime()
{
    useServices(previous_);
}

} // namespace forms
