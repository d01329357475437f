// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/messages.h"

#include "forms/startupchecks.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace forms {

void installMessageHandler()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message.startsWith(QLatin1String("QStandardPaths: ")))
            return;
        // One line each, whatever the message holds.
        std::fprintf(stderr, "garbivolta: %s\n", printable(message.simplified().toLocal8Bit()).constData());
    });
}

} // namespace forms
