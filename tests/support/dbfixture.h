// One workstation's set-up for a test: a temporary home, a fresh database
// in it (embedded, or through the test server) and the data module on it.
#pragma once

#include "core/app/database.h"
#include "support/testdb.h"

#include <QString>
#include <memory>

namespace vellamar::test {

struct LogonFixture
{
    // server: the server's address (testServer()), or empty for the
    // embedded engine.
    explicit LogonFixture(const QString &server = {});
    LogonFixture(const LogonFixture &) = delete;
    LogonFixture &operator=(const LogonFixture &) = delete;

    // Declared in the order they are made; destroyed the other way round.
    TempHome home;
    std::unique_ptr<Database> db;
    Database &logon; // *db, under the name the tests have always used
};

} // namespace vellamar::test

// In init() of a test whose rows come from ModeDatabases::addRows() as
// global data: makes this row's fixture, embedded or through the test
// server, into `fixture` (the server row is skipped or failed, as
// VELLAMAR_REQUIRE_SERVER decides, when there is no server). Leaves the
// row's `server` value in scope.
#define VELLAMAR_LOGON_FIXTURE(fixture)                                                                      \
    QFETCH_GLOBAL(bool, server);                                                                             \
    if (server)                                                                                              \
        VELLAMAR_REQUIRE_SERVER();                                                                           \
    fixture = std::make_unique<vellamar::test::LogonFixture>(server ? vellamar::test::testServer() : QString())
