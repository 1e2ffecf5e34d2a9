#include "support/testdb.h"

#include "core/app/firebird.h"
#include "core/app/home.h"
#include "core/app/schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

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

namespace {

// A new database made by the program's own creation code, once per test
// process; every fresh database is a copy of it. Creating one takes about a
// second, copying a few milliseconds.
QString templateDatabase()
{
    static QTemporaryDir folder(QDir::tempPath() + u"/vellamar-template-XXXXXX"_s);
    static QString file;
    if (file.isEmpty()) {
        if (!folder.isValid())
            throw std::runtime_error("cannot create the folder of the template database");
        const QString path = folder.path() + u"/template.fdb"_s;
        createDatabase(path);
        {
            Database db;
            db.open(path);
            createBaseSchema(db);
            // The embedded engine holds the file while attached: detach
            // before any copy is taken.
            db.close();
        }
        file = path;
    }
    return file;
}

} // namespace

std::unique_ptr<Database> freshDatabase(const TempHome &home, const QString &server)
{
    const QString path = home.databaseFile();
    if (QFile::exists(path) || !QFile::copy(templateDatabase(), path))
        throw std::runtime_error("cannot copy the template database to " + path.toStdString());
    // The server runs as its own user and must read and write the copy.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    auto db = std::make_unique<Database>();
    db->open(databaseLocation(server, path));
    return db;
}

std::unique_ptr<Database> secondConnection(const Database &first)
{
    auto db = std::make_unique<Database>();
    db->open(first.location());
    return db;
}

} // namespace vellamar::test
