// One workstation's set-up for a test: a temporary home, a fresh database
// in it (embedded, or through the test server) and the data module on it.
#pragma once

#include "core/app/logon.h"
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
    TLogon logon;
};

} // namespace vellamar::test
