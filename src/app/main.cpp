// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/desktop.h"
#include "forms/firstframe.h"
#include "forms/form.h"
#include "forms/messages.h"
#include "forms/startup.h"
#include "game/frmjoc.h"

#include <QIcon>
#include <QImageReader>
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
    // are the icon theme's). Set once the cover is on the screen, which need not wait for
    // it; the window manager takes the icon when it comes. Read as PNG and nothing else:
    // left to guess, the reader loads every picture plugin Qt has to ask each.
    forms::afterFirstFrame([] {
        QIcon icon;
        for (const int size : {16, 32, 48}) {
            QImageReader reader(QStringLiteral(":/icons/garbivolta-%1.png").arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            icon.addPixmap(QPixmap::fromImage(reader.read()));
        }
        QApplication::setWindowIcon(icon);
    });
    forms::Runtime runtime;
    return forms::run<frmJoc>();
}
