// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/busannouncements.h"

#include "support/accessibility.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace testing {

namespace {

const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString eventInterface = QStringLiteral("org.a11y.atspi.Event.Object");
// ATSPI_ROLE_NOTIFICATION and ATSPI_LIVE_ASSERTIVE: the bus's numbers are part of its
// interface, the same in every release, whatever words one release has for them.
constexpr uint notificationRole = 101;
constexpr int assertive = 2;

} // namespace

// Hears the bus on a thread of its own, where it can wait for the answers to what it asks
// of the objects while this process's main thread, which answers for them, goes on.
class BusAnnouncements::Ear : public QObject {
    Q_OBJECT

public:
    explicit Ear(const QDBusConnection& bus) : bus_(bus) {}

    QStringList said() const
    {
        QMutexLocker lock(&mutex_);
        return said_;
    }
    void clear()
    {
        QMutexLocker lock(&mutex_);
        said_.clear();
    }
    bool named(const QString& path) const
    {
        QMutexLocker lock(&mutex_);
        return named_.contains(path);
    }

    QThread thread;

public slots:
    void heard(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        if (args.size() < 4)
            return;
        const QString detail = args.at(0).toString();
        const QVariant data = qvariant_cast<QDBusVariant>(args.at(3)).variant();
        const QString from = message.service();
        const QString path = message.path();
        QString words;
        if (message.member() == u"PropertyChange") {
            if (detail == u"accessible-name") {
                QMutexLocker lock(&mutex_);
                named_ << path;
            }
            return;
        }
        if (message.member() == u"Announcement") {
            words = data.toString();
            if (args.at(1).toInt() != assertive)
                words = politely + words;
        } else if (message.member() == u"StateChanged" && detail == u"showing" && args.at(1).toInt() == 1) {
            const QDBusMessage role = bus_.call(QDBusMessage::createMethodCall(from, path, accessibleInterface,
                                                                              QStringLiteral("GetRole")));
            if (role.arguments().value(0).toUInt() != notificationRole)
                return;
            words = property(from, path, QStringLiteral("Name")).toString();
        } else {
            return;
        }
        const QString window = windowOf(from, path);
        QMutexLocker lock(&mutex_);
        said_ << saidIn(window, words);
    }

private:
    QVariant property(const QString& from, const QString& path, const QString& name) const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(from, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << accessibleInterface << name;
        const QDBusMessage reply = bus_.call(get);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QVariant();
        return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
    }

    // The name of the window the object is in: its ancestor just below the application.
    QString windowOf(const QString& from, QString path) const
    {
        for (int depth = 0; depth < 64; ++depth) {
            const auto parent = qvariant_cast<QDBusArgument>(property(from, path, QStringLiteral("Parent")));
            QString service;
            QDBusObjectPath parentPath;
            parent.beginStructure();
            parent >> service >> parentPath;
            parent.endStructure();
            if (parentPath.path() == rootPath)
                return property(from, path, QStringLiteral("Name")).toString();
            if (parentPath.path().isEmpty() || parentPath.path() == path)
                break;
            path = parentPath.path();
        }
        return QStringLiteral("(in no window)");
    }

    QDBusConnection bus_;
    mutable QMutex mutex_;
    QStringList said_;
    QSet<QString> named_; // the objects whose name changed
};

BusAnnouncements::BusAnnouncements()
{
    static int connections = 0;
    const QString name = QStringLiteral("garbivolta-ear-%1").arg(++connections);
    const QDBusMessage address = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress")));
    QDBusConnection bus = QDBusConnection::connectToBus(address.arguments().value(0).toString(), name);
    name_ = name;
    ear_ = std::make_unique<Ear>(bus);
    ear_->moveToThread(&ear_->thread);
    ear_->thread.start();
    QStringList members{QStringLiteral("StateChanged"), QStringLiteral("PropertyChange")};
    QStringList events{QStringLiteral("Object:StateChanged:Showing"), QStringLiteral("Object:PropertyChange:AccessibleName")};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.4 has no announcements, and warns of an event it is asked for and cannot send.
    members << QStringLiteral("Announcement");
    events << QStringLiteral("Object:Announcement");
#endif
    for (const QString& member : members)
        bus.connect(QString(), QString(), eventInterface, member, ear_.get(), SLOT(heard(QDBusMessage)));
    // Registered as a screen reader registers: Qt sends only what someone has asked for.
    for (const QString& event : events) {
        QDBusMessage registration = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        registration << event;
        const QDBusMessage reply = bus.call(registration);
        if (reply.type() != QDBusMessage::ReplyMessage && error_.isEmpty())
            error_ = QStringLiteral("the registry refused %1: %2").arg(event, reply.errorMessage());
    }
    if (!bus.isConnected())
        error_ = QStringLiteral("no accessibility bus: %1").arg(bus.lastError().message());
}

BusAnnouncements::~BusAnnouncements()
{
    QDBusConnection::disconnectFromBus(name_);
    ear_->thread.quit();
    ear_->thread.wait();
}

bool BusAnnouncements::probe(int attempts, int eachMs)
{
    // A name change of an object no one sees, a new one each time: it comes after
    // everything Qt sent before it. (Qt 6.4 sends no words with it, only the object.)
    for (int attempt = 0; attempt < attempts; ++attempt) {
        QWidget probe;
        const QString path = QStringLiteral("/org/a11y/atspi/accessible/%1")
                                 .arg(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&probe)));
        probe.setAccessibleName(QStringLiteral("probe"));
        const QDeadlineTimer deadline(eachMs);
        while (!ear_->named(path) && !deadline.hasExpired())
            QTest::qWait(5);
        if (ear_->named(path))
            return true;
    }
    return false;
}

bool BusAnnouncements::listening(QString* why)
{
    if (!error_.isEmpty()) {
        *why = error_;
        return false;
    }
    // Until Qt has heard of the registration, what it has to say goes nowhere.
    if (!probe(400, 50)) {
        *why = QStringLiteral("Qt sent nothing to the accessibility bus");
        return false;
    }
    clear();
    return true;
}

bool BusAnnouncements::caughtUp()
{
    return probe(1, 20000);
}

void BusAnnouncements::clear()
{
    ear_->clear();
}

QStringList BusAnnouncements::said() const
{
    return ear_->said();
}

} // namespace testing

#include "busannouncements.moc"
