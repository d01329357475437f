// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/desktop.h"
#include "forms/form.h"
#include "forms/services.h"
#include "forms/startupchecks.h"
#include "game/frmjoc.h"

#include <QIcon>

int main(int argc, char* argv[])
{
    // First, so that the messages the application object holds back go through it too.
    forms::installMessageHandler();
    forms::checkStartupSettings();
    forms::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("garbivolta"));
    QApplication::setApplicationVersion(QStringLiteral(GARBIVOLTA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("cat.orvalleda.garbivolta"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/garbivolta-48.png"));
    icon.addFile(QStringLiteral(":/icons/garbivolta-256.png"));
    QApplication::setWindowIcon(icon);
    forms::Runtime runtime;
    return forms::run<frmJoc>();
}
