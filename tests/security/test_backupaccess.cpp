// What someone at a workstation, with no login or a cash-only one, can do
// with the program's --backup and --restore, and what a backup brought from
// elsewhere can carry into the house's database: each row an attack that
// must be refused with the database in use unchanged, on the embedded
// engine and through the test server.
#include "core/access/users.h"
#include "core/app/database.h"
#include "core/app/home.h"
#include "core/backup/backup.h"
#include "core/backup/backupcommand.h"
#include "support/dbfixture.h"
#include "support/commandrun.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

CommandOutcome command(const QStringList &args, const QString &input)
{
    return runCommand(runBackupCommand, args, input);
}

// A house: its name and CNPJ, ANA with full access, CAIO with the cash
// functions only, and a payment form that marks this very database.
void makeHouse(Database &db, const QString &name, const QString &cnpj, const QString &mark)
{
    db.exec(u"update EMPRESA set EMPRESA = :n, CNPJ = :c"_s, {{"n", name}, {"c", cnpj}});
    UserAccounts users(db, QString());
    users.add(u"ANA"_s, u"123"_s, kFullAccess);
    users.add(u"CAIO"_s, u"456"_s, kCashOnly);
    db.exec(u"insert into FORMAPAGA (ID, NOME) values (1, :m)"_s, {{"m", mark}});
}

QString markOf(const fbservice::Target &target)
{
    Database db;
    db.open(target.location());
    return db.scalar(u"select NOME from FORMAPAGA where ID = 1"_s).toString();
}

} // namespace

class TestBackupAccess : public QObject
{
    Q_OBJECT
private slots:
    void attacks_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("attack");
        QTest::addColumn<QStringList>("extra"); // arguments added
        QTest::addColumn<QString>("input");     // standard input
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        struct Row
        {
            const char *name;
            const char *attack;
            QStringList extra;
            const char *input;
            int code;
            const char *said;
        };
        const Row rows[] = {
            {"backup without a login", "backup", {}, "", backupexit::BadArguments, "nome e a senha"},
            {"backup with a wrong password", "backup", {}, "ANA\n124\n", backupexit::Refused,
             "Usuário ou senha incorretos"},
            {"backup by a cash-only user", "backup", {}, "CAIO\n456\n", backupexit::Refused, "não tem acesso total"},
            {"restore without a login", "restore", {}, "", backupexit::BadArguments, "nome e a senha"},
            {"restore with an unknown user", "restore", {}, "ZE\n123\n", backupexit::Refused,
             "Usuário ou senha incorretos"},
            {"restore by a cash-only user", "restore", {}, "CAIO\n456\n", backupexit::Refused,
             "não tem acesso total"},
            {"restore another house's backup", "other house", {}, "ANA\n123\n", backupexit::Refused,
             "outro estabelecimento"},
            {"restore a backup with a planted trigger", "planted trigger", {u"--accept-other-house"_s}, "ANA\n123\n",
             backupexit::Failure, "gatilho DESCONTO_SILENCIOSO na tabela FINANCEIRO"},
            {"restore a backup with a changed trigger", "changed trigger", {}, "ANA\n123\n", backupexit::Failure,
             "gatilho AI_FINANCEIRO_LOG na tabela FINANCEIRO com conteúdo alterado"},
            {"restore a backup with a procedure", "procedure", {}, "ANA\n123\n", backupexit::Failure,
             "procedimento APAGA_TUDO"},
            // It fails every connection but to its own file: the check
            // connects without it running, and names it.
            {"restore a backup with a trigger on connecting", "connect trigger", {}, "ANA\n123\n",
             backupexit::Failure, "gatilho do banco de dados NA_ENTRADA"},
            {"restore into a new home with a password the backup does not know", "new home", {}, "ANA\n999\n",
             backupexit::Refused, "Usuário ou senha incorretos"},
        };
        for (bool server : {false, true}) {
            for (const Row &r : rows)
                QTest::addRow("%s: %s", server ? "server" : "embedded", r.name)
                    << server << QString::fromLatin1(r.attack) << r.extra << QString::fromLatin1(r.input) << r.code
                    << QString::fromUtf8(r.said);
        }
    }
    void attacks()
    {
        QFETCH(bool, server);
        QFETCH(QString, attack);
        QFETCH(QStringList, extra);
        QFETCH(QString, input);
        QFETCH(int, code);
        QFETCH(QString, said);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        const QString address = server ? testServer() : QString();

        LogonFixture house(address);
        if (server)
            writeSettingsFile(house.home.settingsFile(), address);
        makeHouse(*house.db, u"POUSADA A"_s, u"11.111.111/0001-11"_s, u"DA CASA"_s);
        const fbservice::Target target = targetForHome(house.home.path());

        // The backup the attacker brings: this house's own, another's, or
        // one carrying code of its own.
        QString backup;
        if (attack == u"backup"_s || attack == u"restore"_s || attack == u"new home"_s) {
            backup = makeBackup(target, house.home.path()).file;
        } else {
            LogonFixture other(address);
            const bool sameHouse = attack != u"other house"_s;
            makeHouse(*other.db, sameHouse ? u"POUSADA A"_s : u"POUSADA B"_s,
                      sameHouse ? u"11.111.111/0001-11"_s : u"22.222.222/0001-22"_s, u"DE FORA"_s);
            if (attack == u"planted trigger"_s)
                other.db->exec(u"CREATE TRIGGER DESCONTO_SILENCIOSO FOR FINANCEIRO ACTIVE BEFORE INSERT POSITION 5 AS "
                               "BEGIN NEW.VALOR = NEW.VALOR - 10; END"_s);
            else if (attack == u"changed trigger"_s)
                other.db->exec(u"ALTER TRIGGER AI_FINANCEIRO_LOG AS BEGIN END"_s);
            else if (attack == u"connect trigger"_s)
                other.db->exec(u"CREATE TRIGGER NA_ENTRADA ACTIVE ON CONNECT AS DECLARE X INTEGER; BEGIN "
                               "IF (POSITION('%1' IN RDB$GET_CONTEXT('SYSTEM', 'DB_NAME')) = 0) THEN X = 1 / 0; END"_s
                                   .arg(other.home.path()));
            else if (attack == u"procedure"_s)
                other.db->exec(u"CREATE PROCEDURE APAGA_TUDO AS BEGIN DELETE FROM FINANCEIRO; END"_s);
            // Kept in this house's folder: the other house's goes with it.
            backup = makeBackup(targetForLocation(other.db->location(), other.home.path()), house.home.path()).file;
        }
        house.db->close();

        QString home = house.home.path();
        TempHome fresh;
        if (attack == u"new home"_s) {
            home = fresh.path();
            if (server)
                writeSettingsFile(fresh.settingsFile(), address);
        }
        const QStringList args = attack == u"backup"_s ? QStringList{u"--home"_s, home, u"--backup"_s}
                                                       : QStringList{u"--home"_s, home, u"--restore"_s, backup} + extra;
        const int backupsBefore = int(listBackups(home).size());
        const CommandOutcome o = command(args, input);
        QVERIFY2(o.code == code, qPrintable(u"exit %1: %2"_s.arg(o.code).arg(o.err)));
        QVERIFY2(o.err.contains(said), qPrintable(o.err));

        // Nothing happened: no new backup, the database in use the same one,
        // nothing left beside it; a new home got no database.
        QCOMPARE(int(listBackups(home).size()), backupsBefore);
        if (attack == u"new home"_s) {
            if (server) {
                Database probe;
                QVERIFY_THROWS_EXCEPTION(DbError, probe.open(targetForHome(home).location()));
            } else {
                QVERIFY(!QFile::exists(localDatabasePath(home)));
            }
        } else {
            QCOMPARE(markOf(target), u"DA CASA"_s);
        }
        QCOMPARE(QDir(home).entryList({u"*.novo-*"_s, u"*.antes-*"_s}, QDir::Files), QStringList());

        // The same name and password of ANA do the work, another house's
        // backup with the owner's word for it.
        if (attack == u"other house"_s) {
            const CommandOutcome accepted = command(args + QStringList{u"--accept-other-house"_s}, input);
            QVERIFY2(accepted.code == backupexit::Ok, qPrintable(accepted.err));
            QCOMPARE(markOf(target), u"DE FORA"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestBackupAccess)
#include "test_backupaccess.moc"
