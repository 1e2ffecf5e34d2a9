// Someone on the house's network with a copy of the program knows the
// default SYSDBA password every older house shares. Once the owner protects
// the server and closes the default password, that password opens nothing,
// the house's own login reaches this house's database only, and each step
// refuses while it would lock a workstation out. Run against a private
// server (its own security database), so the shared test server keeps its
// password.
#include "core/access/servercommand.h"
#include "core/access/serverlogin.h"
#include "core/app/database.h"
#include "core/app/firebird.h"
#include "core/app/home.h"
#include "core/backup/backup.h"
#include "core/backup/backupservice.h"
#include "reliability/reliability.h"
#include "support/commandrun.h"
#include "support/testdb.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTest>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

CommandOutcome command(const QStringList &args, const QString &input)
{
    return runCommand(runServerCommand, args, input);
}

// The engine refused the login itself (not a missing file or server).
bool loginRefused(const QString &location, const DbLogin &login)
{
    Database db;
    try {
        db.open(location, login);
    } catch (const DbError &e) {
        return isLoginRefusal(e.engineText());
    }
    return false;
}

} // namespace

class TestServerLogin : public QObject
{
    Q_OBJECT

    reliability::PrivateServer m_server;
    TempHome m_home;
    QString m_location;
    QString m_code;

    QString homeArg() const { return u"--home="_s + m_home.path(); }

    int houseUsers()
    {
        Database admin;
        admin.open(m_location, defaultDbLogin());
        return admin.scalar(u"select count(*) from SEC$USERS where SEC$USER_NAME starting with 'VELLAMAR_'"_s)
            .toInt();
    }

private slots:
    void initTestCase()
    {
        if (!m_server.start()) {
            if (serverRequired())
                QFAIL(qPrintable(m_server.why()));
            QSKIP(qPrintable(m_server.why()));
        }
        writeSettingsFile(m_home.settingsFile(), m_server.address());
        freshDatabase(m_home, m_server.address());
        m_location = databaseLocation(m_server.address(), m_home.databaseFile());
        setHouseDbLogin(std::nullopt);
    }

    void cleanup() { setHouseDbLogin(std::nullopt); }

    void codes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("isCode");
        const QString real = newServerCode();
        QTest::newRow("as written") << real << true;
        QTest::newRow("lower case, no dashes") << real.toLower().remove(u'-') << true;
        QTest::newRow("blanks between groups") << QString(real).replace(u'-', u' ') << true;
        QString typo = real;
        typo.back() = typo.back() == u'A' ? u'B' : u'A';
        QTest::newRow("check letter mistyped") << typo << false;
        QTest::newRow("one letter short") << real.left(real.size() - 1) << false;
        QTest::newRow("a letter outside the alphabet") << QString(real).replace(0, 1, u"U"_s) << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("the default password") << defaultDbLogin().password << false;
    }

    // A code is typed at another workstation: read-aloud mistakes (O for 0,
    // I or L for 1, case, blanks) are forgiven, anything else refused.
    void codes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, isCode);
        const QString written = normalisedServerCode(typed);
        QCOMPARE(!written.isEmpty(), isCode);
        QCOMPARE(loginFromServerCode(typed).has_value(), isCode);
        if (isCode) {
            const DbLogin login = *loginFromServerCode(typed);
            QVERIFY(login.user.startsWith(u"VELLAMAR_"_s));
            QCOMPARE(login.role, u"RDB$ADMIN"_s);
            QCOMPARE(login.password.size(), 15);
            QCOMPARE(normalisedServerCode(written), written);
        }
    }

    void readAloudLettersAreForgiven()
    {
        // Codes hold no O, I or L: one read as 0 or 1 is the same code.
        QString code;
        do
            code = newServerCode();
        while (!code.contains(u'0') || !code.contains(u'1'));
        QString spoken = code;
        spoken.replace(u'0', u'O').replace(u'1', u'l');
        QCOMPARE(normalisedServerCode(spoken), code);
    }

    // Each row an attempt that must be refused with the server unchanged.
    void refusedBeforeProtection_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("a wrong SYSDBA password") << QString() << u"adivinhada"_s
                                                 << u"não aceitou a senha do SYSDBA"_s << serverexit::Refused;
        QTest::newRow("a local home") << u"local"_s << defaultDbLogin().password << u"banco de dados local"_s
                                      << serverexit::Refused;
        QTest::newRow("no password") << QString() << QString() << u"senha atual do SYSDBA"_s
                                     << serverexit::BadArguments;
        QTest::newRow("closing the default before protecting")
            << u"close"_s << defaultDbLogin().password << u"ainda não foi protegido"_s << serverexit::Refused;
    }

    void refusedBeforeProtection()
    {
        QFETCH(QString, home);
        QFETCH(QString, password);
        QFETCH(QString, reason);
        QFETCH(int, exitCode);
        TempHome local;
        const QString where = home == u"local"_s ? u"--home="_s + local.path() : homeArg();
        const QString action = home == u"close"_s ? u"--close-default-password"_s : u"--protect-server"_s;
        const CommandOutcome o = command({where, action}, password.isEmpty() ? QString() : password + u"\n"_s);
        QCOMPARE(o.code, exitCode);
        QVERIFY2(o.err.contains(reason), qPrintable(o.err));
        QVERIFY(!QFile::exists(serverLoginFilePath(m_home.path())));
        QVERIFY(!QFile::exists(serverLoginFilePath(local.path())));
        QCOMPARE(houseUsers(), 0);
        QVERIFY(!loginRefused(m_location, defaultDbLogin()));
    }

    void protectMakesTheHouseLogin()
    {
        const CommandOutcome o = command({homeArg(), u"--protect-server"_s}, defaultDbLogin().password + u"\n"_s);
        QVERIFY2(o.code == serverexit::Ok, qPrintable(o.err));
        m_code = storedServerCode(m_home.path());
        QVERIFY(!m_code.isEmpty());
        QVERIFY2(o.out.contains(m_code), qPrintable(o.out));
        QCOMPARE(QFileInfo(serverLoginFilePath(m_home.path())).permissions(), PrivateFile);
        QCOMPARE(houseUsers(), 1);

        // The program's connections now use it, with its role in force.
        const DbLogin login = *loginFromServerCode(m_code);
        QCOMPARE(dbLoginFor(m_location).user, login.user);
        Database db;
        db.open(m_location);
        QCOMPARE(db.scalar(u"select trim(current_user) from rdb$database"_s).toString(), login.user);
        QCOMPARE(db.scalar(u"select trim(current_role) from rdb$database"_s).toString(), u"RDB$ADMIN"_s);
        db.exec(u"insert into FORMAPAGA (ID, NOME) values (71, 'PELO USUARIO DA CASA')"_s);
        QCOMPARE(db.scalar(u"select count(*) from HISTORICO where ACAO starting with 'SERVIDOR PROTEGIDO'"_s).toInt(),
                 1);
        // A local database is never opened with it.
        QCOMPARE(dbLoginFor(m_home.databaseFile()).user, defaultDbLogin().user);

        // The services (backup, restore) go through the same login.
        QBuffer backup;
        backup.open(QIODevice::WriteOnly);
        fbservice::backup({m_server.address(), m_home.databaseFile()}, backup);
        QVERIFY(backup.size() > 10000);

        // Asked again: nothing new on the server, the same code shown.
        const CommandOutcome again = command({homeArg(), u"--protect-server"_s}, defaultDbLogin().password + u"\n"_s);
        QCOMPARE(again.code, serverexit::Ok);
        QVERIFY2(again.out.contains(u"já estava protegido"_s) && again.out.contains(m_code), qPrintable(again.out));
        QCOMPARE(houseUsers(), 1);
    }

    // What the house's login may do ends at the house's database.
    void houseLoginReachesThisDatabaseOnly()
    {
        QVERIFY(!m_code.isEmpty());
        TempHome other;
        const QString otherLocation = databaseLocation(m_server.address(), other.databaseFile());
        setHouseDbLogin(std::nullopt);
        createDatabase(otherLocation);
        {
            Database admin;
            admin.open(otherLocation, defaultDbLogin());
            admin.exec(u"create table SEGREDO (X integer)"_s);
        }
        Database intruder;
        intruder.open(otherLocation, *loginFromServerCode(m_code));
        QCOMPARE(intruder.scalar(u"select trim(current_role) from rdb$database"_s).toString(), u"NONE"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, intruder.select(u"select * from SEGREDO"_s));
        QVERIFY_THROWS_EXCEPTION(DbError, intruder.exec(u"drop table SEGREDO"_s));
    }

    void anotherWorkstationTakesTheCode()
    {
        QVERIFY(!m_code.isEmpty());
        TempHome terminal;
        writeSettingsFile(terminal.settingsFile(), m_server.address());
        QVERIFY_THROWS_EXCEPTION(Refusal, writeServerCode(terminal.path(), QString(m_code).replace(0, 1, u"U"_s)));
        QVERIFY(!QFile::exists(serverLoginFilePath(terminal.path())));
        writeServerCode(terminal.path(), m_code.toLower());
        useHomeServerLogin(terminal.path());
        Database db;
        db.open(databaseLocation(m_server.address(), m_home.databaseFile()));
        QCOMPARE(db.engineUser(), loginFromServerCode(m_code)->user);

        // A damaged file is told, not taken for no file.
        writeSettingsFile(serverLoginFilePath(terminal.path()), u"ABC"_s);
        QVERIFY_THROWS_EXCEPTION(Refusal, useHomeServerLogin(terminal.path()));
    }

    void closingTheDefaultPassword()
    {
        QVERIFY(!m_code.isEmpty());
        const QString sysdba = defaultDbLogin().password + u"\n"_s;
        {
            // A workstation still on the default password: refused, it
            // would be locked out.
            Database old;
            old.open(m_location, defaultDbLogin());
            const CommandOutcome o = command({homeArg(), u"--close-default-password"_s}, sysdba);
            QCOMPARE(o.code, serverexit::Refused);
            QVERIFY2(o.err.contains(u"Ainda há 1 conexão"_s), qPrintable(o.err));
            QVERIFY(!loginRefused(m_location, defaultDbLogin()));
        }
        const CommandOutcome o = command({homeArg(), u"--close-default-password"_s}, sysdba);
        QVERIFY2(o.code == serverexit::Ok, qPrintable(o.err));
        const QStringList lines = o.out.split(u'\n');
        QVERIFY(lines.size() > 2);
        const QString newPassword = lines.at(1).trimmed();
        QCOMPARE(newPassword.size(), 20);
        QCOMPARE(storedServerCode(m_home.path()), m_code); // the new password is kept nowhere

        // The password every copy of the program knows opens nothing now.
        QVERIFY(loginRefused(m_location, defaultDbLogin()));
        // The house goes on; SYSDBA answers to the password shown once.
        Database house;
        house.open(m_location, *loginFromServerCode(m_code));
        QCOMPARE(house.scalar(u"select count(*) from FORMAPAGA where ID = 71"_s).toInt(), 1);
        Database admin;
        admin.open(m_location, {u"SYSDBA"_s, newPassword, {}});
        QCOMPARE(admin.scalar(u"select count(*) from HISTORICO where ACAO = 'SENHA PADRAO DO SERVIDOR ENCERRADA'"_s)
                     .toInt(),
                 1);
    }

    // With SYSDBA closed, the house's login alone keeps and brings back
    // its backups: the restore's new database, the shutdown and the swap.
    void backupAndRestoreWithoutSysdba()
    {
        QVERIFY(!m_code.isEmpty());
        useHomeServerLogin(m_home.path());
        const fbservice::Target target{m_server.address(), m_home.databaseFile()};
        const BackupResult backup = makeBackup(target, m_home.path());
        {
            Database db;
            db.open(m_location);
            db.exec(u"insert into FORMAPAGA (ID, NOME) values (72, 'DEPOIS DO BACKUP')"_s);
        }
        restoreBackup(target, backup.file);
        Database db;
        db.open(m_location);
        QCOMPARE(db.scalar(u"select count(*) from FORMAPAGA where ID in (71, 72)"_s).toInt(), 1);
        QCOMPARE(db.scalar(u"select trim(current_role) from rdb$database"_s).toString(), u"RDB$ADMIN"_s);
    }
};

QTEST_GUILESS_MAIN(TestServerLogin)
#include "test_serverlogin.moc"
