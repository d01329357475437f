// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A library the program loads when it needs it (libcanberra, GIO) gives all the functions
// asked for, or none: a missing library, or one that lacks any of them, leaves every
// pointer as it was, so that the program goes on as it does without the library.
#include "forms/sharedlibrary.h"

#include <QTest>

#include <sys/types.h>
#include <unistd.h>

#include <cstring>

class TestSharedLibrary : public QObject {
    Q_OBJECT

private slots:
    void allOrNothing_data()
    {
        QTest::addColumn<QByteArray>("soname");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("found");
        QTest::newRow("a library the system has") << QByteArray("libc.so.6") << QByteArray("strlen") << true;
        QTest::newRow("no such library") << QByteArray("libgarbivolta-missing.so.0") << QByteArray("strlen") << false;
        QTest::newRow("one function missing")
            << QByteArray("libc.so.6") << QByteArray("garbivolta_no_such_function") << false;
    }
    void allOrNothing()
    {
        QFETCH(QByteArray, soname);
        QFETCH(QByteArray, second);
        QFETCH(bool, found);
        using Getpid = pid_t (*)();
        using Strlen = size_t (*)(const char*);
        Getpid getpid = nullptr;
        Strlen strlen = nullptr;
        QCOMPARE(forms::loadLibrary(soname.constData(), {forms::librarySymbol("getpid", getpid),
                                                         forms::librarySymbol(second.constData(), strlen)}),
                 found);
        if (found) {
            QVERIFY(getpid && strlen);
            QCOMPARE(getpid(), ::getpid());
            QCOMPARE(strlen("Orvalleda"), std::strlen("Orvalleda"));
        } else {
            QVERIFY(!getpid); // not half a table
            QVERIFY(!strlen);
        }
    }
};

QTEST_APPLESS_MAIN(TestSharedLibrary)
#include "test_shared_library.moc"
