#include "support/testdb.h"

#include "core/app/firebird.h"
#include "core/app/home.h"
#include "core/app/schema.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::test {

TempHome::TempHome() : m_dir(QDir::tempPath() + u"/vellamar-test-XXXXXX"_s)
{
    // The test server runs as its own user and must reach the file.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

QString TempHome::databaseFile() const
{
    return localDatabasePath(path());
}

QString TempHome::settingsFile() const
{
    return settingsFilePath(path());
}

QString testServer()
{
    return qEnvironmentVariable("VELLAMAR_TEST_SERVER");
}

bool serverRequired()
{
    return qEnvironmentVariable("VELLAMAR_REQUIRE_SERVER") == u"1"_s;
}

std::unique_ptr<Database> freshDatabase(const TempHome &home, const QString &server)
{
    const QString location = databaseLocation(server, home.databaseFile());
    createDatabase(location);
    auto db = std::make_unique<Database>();
    db->open(location);
    createBaseSchema(*db);
    return db;
}

std::unique_ptr<Database> secondConnection(const Database &first)
{
    auto db = std::make_unique<Database>();
    db->open(first.location());
    return db;
}

} // namespace vellamar::test
