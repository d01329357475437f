// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/desktop.h"
#include "forms/form.h"
#include "forms/services.h"
#include "game/frmjoc.h"

#include <QIcon>

int main(int argc, char* argv[])
{
    // First, so that the messages the application object holds back go through it too.
    forms::installMessageHandler();
    forms::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("garbivolta"));
    QApplication::setDesktopFileName(QStringLiteral("cat.orvalleda.garbivolta"));
    // Title bars and window lists draw the window's own icon small; Qt sends every size the
    // icon holds to the X server with every window, so it holds only these. The large
    // icons are the desktop's, installed in the icon theme.
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/garbivolta-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    forms::Runtime runtime;
    return forms::run<frmJoc>();
}
