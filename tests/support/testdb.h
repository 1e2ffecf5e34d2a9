// Real Firebird databases for tests: embedded files in a temporary folder,
// or the same file served by the test server on 127.0.0.1.
#pragma once

#include "core/app/database.h"

#include <QString>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace vellamar::test {

// A temporary home folder any local user (the server's too) can use.
class TempHome
{
public:
    TempHome();
    QString path() const { return m_dir.path(); }
    QString databaseFile() const;
    QString settingsFile() const;

private:
    QTemporaryDir m_dir;
};

// The address of the test server ("127.0.0.1") when one is expected to be
// running, else empty. VELLAMAR_TEST_SERVER names it.
QString testServer();
// True when the run must not skip server tests (CI sets it).
bool serverRequired();

// Puts a new database with the base schema in home and opens it
// (embedded, or through the server when server is not empty). The file is a
// copy of one database per test process made by createDatabase and
// createBaseSchema, so it is what the program itself creates.
std::unique_ptr<Database> freshDatabase(const TempHome &home, const QString &server = {});

// Opens another connection to the same database (a second workstation).
std::unique_ptr<Database> secondConnection(const Database &first);

// Waits, watching from a connection of its own, until another connection's
// statement has been running for a while: in a test's quiet database that is
// a workstation blocked on a lock the holder keeps. Returns false after
// timeoutMs without one. The holder is not counted.
bool waitForLockWaiter(Database &holder, int timeoutMs = 10000);

} // namespace vellamar::test

// Skips a server test when no server is around, unless the run requires one.
#define VELLAMAR_REQUIRE_SERVER()                                                                  \
    do {                                                                                           \
        if (vellamar::test::testServer().isEmpty()) {                                              \
            if (vellamar::test::serverRequired())                                                  \
                QFAIL("VELLAMAR_TEST_SERVER is not set but a server is required");                 \
            QSKIP("no Firebird server for this run (set VELLAMAR_TEST_SERVER)");                   \
        }                                                                                          \
    } while (0)
