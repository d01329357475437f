// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/messages.h"

#include "desktop/startupchecks.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace desktop {

void installMessageHandler()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message.startsWith(QLatin1String("QStandardPaths: ")))
            return;
        // One line each, whatever the message holds.
        std::fprintf(stderr, "garbivolta: %s\n", printable(message.simplified().toLocal8Bit()).constData());
    });
}

} // namespace desktop
