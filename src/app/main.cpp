// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/desktop.h"
#include "forms/firstframe.h"
#include "forms/form.h"
#include "forms/messages.h"
#include "forms/startup.h"
#include "game/frmjoc.h"

#include <QIcon>
#include <QPixmap>

int main(int argc, char* argv[])
{
    // First, so that the messages the application object holds back go through it too.
    forms::installMessageHandler();
    forms::checkStartupSettings();
    forms::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("garbivolta"));
    QApplication::setApplicationVersion(QStringLiteral(GARBIVOLTA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("cat.orvalleda.garbivolta"));
    // Title bars and window lists draw the window's own icon small; Qt sends every size the
    // icon holds to the X server with every window, so it holds only these (the large ones
    // are the icon theme's). Set once the cover is on the screen: reading even a PNG loads
    // every picture plugin Qt has, to ask each whether it reads PNG, which the cover's
    // first frame need not wait for; the window manager takes the icon when it comes.
    forms::afterFirstFrame([] {
        QIcon icon;
        for (const int size : {16, 32, 48})
            icon.addPixmap(QPixmap(QStringLiteral(":/icons/garbivolta-%1.png").arg(size), "PNG"));
        QApplication::setWindowIcon(icon);
    });
    forms::Runtime runtime;
    return forms::run<frmJoc>();
}
