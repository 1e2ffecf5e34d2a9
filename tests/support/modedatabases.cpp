/*
 * Keeps one database per mode, each in its own temporary home, for a whole test case, and supplies
 * the matching data rows.
 */
#include "support/modedatabases.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::test {

void ModeDatabases::open()
{
    for (int i = 0; i < 2; ++i) {
        // Index 1 is the server mode; without a server its slots stay null, so get(true) returns
        // null.
        if (i == 1 && testServer().isEmpty())
            continue;
        m_homes[i] = std::make_unique<TempHome>();
        m_dbs[i] = freshDatabase(*m_homes[i], i == 1 ? testServer() : QString());
    }
}

void ModeDatabases::close()
{
    for (int i = 0; i < 2; ++i) {
        // Each database goes before its home, whose folder holds the file.
        m_dbs[i].reset();
        m_homes[i].reset();
    }
}

void ModeDatabases::addRows()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("embedded") << false;
    QTest::newRow("server") << true;
}

registries::Record rec(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    registries::Record r;
    for (const auto &[k, v] : values)
        r.insert(QString::fromLatin1(k), v);
    return r;
}

} // namespace vellamar::test
