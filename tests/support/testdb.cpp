#include "support/testdb.h"

#include "core/app/firebird.h"
#include "core/app/home.h"
#include "core/app/schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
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

bool waitForLockWaiter(Database &holder, int timeoutMs)
{
    const qlonglong holderId = holder.scalar(u"select CURRENT_CONNECTION from RDB$DATABASE"_s).toLongLong();
    Database watcher(u"lock_watch"_s);
    watcher.open(holder.location());
    // A statement seen running on two looks 30 ms apart: each look is a new
    // transaction, so a new snapshot of the monitoring tables.
    const QString running = u"select list(s.MON$STATEMENT_ID) from MON$STATEMENTS s join MON$ATTACHMENTS a "
                            "on a.MON$ATTACHMENT_ID = s.MON$ATTACHMENT_ID where s.MON$STATE = 1 "
                            "and a.MON$SYSTEM_FLAG = 0 and s.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                            "and s.MON$ATTACHMENT_ID <> :holder"_s;
    QElapsedTimer clock;
    clock.start();
    QStringList before;
    while (clock.elapsed() < timeoutMs) {
        const QStringList now =
            watcher.scalar(running, {{"holder", holderId}}).toString().split(u',', Qt::SkipEmptyParts);
        for (const QString &id : now)
            if (before.contains(id))
                return true;
        before = now;
        QThread::msleep(30);
    }
    return false;
}

} // namespace vellamar::test
