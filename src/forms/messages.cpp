// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/messages.h"

#include "forms/startupchecks.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace forms {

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

namespace {

struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex lock;
QtMessageHandler previous = nullptr;
std::vector<Held> held;

// The display Qt was trying to open, as the player set it.
QByteArray displayName()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("wayland"))
        return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("wayland-0") : qgetenv("WAYLAND_DISPLAY");
    return qgetenv("DISPLAY");
}

[[noreturn]] void noDesktop()
{
    const QByteArray display = displayName();
    if (display.isEmpty())
        std::fprintf(stderr,
                     "garbivolta: no display to open (DISPLAY is not set): the game needs a graphical desktop\n");
    else
        std::fprintf(stderr, "garbivolta: cannot open the display \"%s\": the game needs a graphical desktop\n",
                     printable(display).constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void replay(std::vector<Held>& messages)
{
    const auto pointer = [](const QByteArray& b) { return b.isNull() ? nullptr : b.constData(); };
    for (const Held& m : messages) {
        const QMessageLogContext context(pointer(m.file), m.line, pointer(m.function), pointer(m.category));
        if (previous)
            previous(m.type, context, m.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(m.type, context, m.text)));
    }
    messages.clear();
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard guard(lock);
    // Qt's one fatal message while connecting: no platform could start.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin")))
        noDesktop();
    held.push_back({type, QByteArray(context.file), QByteArray(context.function), QByteArray(context.category),
                    context.line, text});
    if (type == QtFatalMsg)
        replay(held); // Qt aborts once this returns, as it would have without us
}

} // namespace

namespace detail {

HeldMessages::HeldMessages()
{
    std::lock_guard guard(lock);
    previous = qInstallMessageHandler(hold);
}

void HeldMessages::release()
{
    std::lock_guard guard(lock);
    qInstallMessageHandler(previous);
    replay(held);
}

} // namespace detail

} // namespace forms
