// Tests that run each case on the embedded engine and through the test
// server, as rows of a `server` data column: one database of each kind made
// once for the test case, and the records the registry stores take.
#pragma once

#include "core/registries/tablespec.h"
#include "support/testdb.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

namespace vellamar::test {

class ModeDatabases
{
public:
    // Makes the embedded database, and the server's when a server is set
    // (initTestCase).
    void open();
    // Drops both (cleanupTestCase).
    void close();
    // The database of that mode; null when that mode was not opened.
    Database *get(bool server) const { return m_dbs[server ? 1 : 0].get(); }

    // Adds the `server` column with an "embedded" and a "server" row.
    static void addRows();

private:
    std::unique_ptr<TempHome> m_homes[2];
    std::unique_ptr<Database> m_dbs[2]; // [0] embedded, [1] server
};

// A record of column values, written as {{"NOME", "x"}, {"ID", 1}}.
registries::Record rec(std::initializer_list<std::pair<const char *, QVariant>> values);

} // namespace vellamar::test

// Reads this row's `server` column into `server` and skips (or fails) the
// server row when there is no server.
#define VELLAMAR_FETCH_MODE()                                                                                \
    QFETCH(bool, server);                                                                                    \
    if (server)                                                                                              \
    VELLAMAR_REQUIRE_SERVER()
