// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/startup.h"

#include "desktop/busprobe.h"
#include "desktop/firstframe.h"
#include "desktop/logging.h"
#include "desktop/messages.h"
#include "desktop/startupchecks.h"
#include "desktop/windowsystem.h"
#include "forms/accessible.h"
#include "forms/systemservices.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTranslator>

namespace forms {

namespace {

void installCatalanQtTexts()
{
    // Built in, and whatever the locale: the game speaks Catalan, so do Qt's menus and buttons.
    static QTranslator* translator = [] {
        auto* t = new QTranslator(qApp);
        if (!t->load(QStringLiteral(":/translations/qtbase_ca.qm")))
            qCWarning(desktop::lcGarbivolta, "Qt's Catalan translation is missing from the build");
        return t;
    }();
    QCoreApplication::installTranslator(translator);
}

// Title bars and window lists draw the window's own icon small; Qt sends every size the
// icon holds to the X server with every window, so it holds only these (the large ones
// are the icon theme's). Read as PNG and nothing else: left to guess, the reader loads
// every picture plugin Qt has to ask each.
void setWindowIcon(const char* pictures)
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        QImageReader reader(QString::fromLatin1(pictures).arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    QApplication::setWindowIcon(icon);
}

} // namespace

int runProgram(int& argc, char** argv, const ProgramNames& names, int (*firstWindow)(), Services* services)
{
    desktop::installMessageHandler();
    desktop::checkStartupSettings(); // the checks before Qt, and the display
    desktop::settleBuses();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(names.name));
    QApplication::setApplicationVersion(QString::fromLatin1(names.version));
    QApplication::setDesktopFileName(QString::fromLatin1(names.desktopFileName));
    Runtime runtime(services);
    // The window manager takes the icon whenever it comes: the cover need not wait for it.
    if (names.icon)
        desktop::afterFirstFrame([icon = names.icon] { setWindowIcon(icon); });
    const int status = firstWindow();
    desktop::platform::windowSystem().programEnds(status);
    return status;
}

Runtime::Runtime(Services* services)
{
    // The first window (the cover) makes no sound: the sound server, its library's backend and
    // their memory wait until it has gone and play begins. Until the server is reached, the X bell.
    if (!services)
        desktop::afterFirstWindowClosed([] { systemServices().openSound(); });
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
