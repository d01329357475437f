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
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QLatin1String("QStandardPaths: ")))
            return;
        // Qt 6.8 warns of each kind of event a screen reader listens for that Qt never
        // sends (Orca 48: a window destroyed); the screen reader follows the game all the same.
        if (qstrcmp(context.category, "qt.accessibility.atspi") == 0 &&
            message.startsWith(QLatin1String("Subscription string not handled")))
            return;
        // Qt notes each key press a screen reader took more than its moment to let through
        // (Qt 6.4 beside Orca 43, on busy processors), and the answer that comes after it;
        // the key has gone to the game all the same.
        if (message.startsWith(QLatin1String("QSpiApplication::keyEventError")) ||
            message.startsWith(QLatin1String("QSpiApplication::notifyKeyboardListenerCallback with no queued key")))
            return;
        // One line each, whatever the message holds.
        std::fprintf(stderr, "garbivolta: %s\n", printable(message.simplified().toLocal8Bit()).constData());
    });
}

} // namespace desktop
