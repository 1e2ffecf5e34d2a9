// The login rule on a table of users, and on a real users table: only the
// rows of the name typed are read, passwords open by their hash (or plain,
// for a house that keeps them for older workstations), failures count per
// user in the database and make the user wait, and every try is logged.
#include "core/access/login.h"
#include "core/access/passwordhash.h"
#include "core/access/passwords.h"
#include "core/access/users.h"
#include "core/app/clock.h"
#include "core/app/database.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Rows of (NOME, SENHA, SISTEMA[, SENHAHASH]); a null QVariant is a null
// column.
ResultSet users(const QList<QList<QVariant>> &rows)
{
    QVector<QVector<QVariant>> data;
    for (QList<QVariant> r : rows) {
        while (r.size() < 4)
            r.append(QVariant());
        data.append(QVector<QVariant>(r.begin(), r.end()));
    }
    return ResultSet({u"NOME"_s, u"SENHA"_s, u"SISTEMA"_s, u"SENHAHASH"_s}, data);
}

int count(Database &db, const QString &where)
{
    return db.scalar(u"select count(*) from "_s + where).toInt();
}

int failuresOf(Database &db, const QString &name)
{
    return db.scalar(u"select coalesce(FALHAS, 0) from QUILLON where NOME = :n"_s, {{"n", name}}).toInt();
}

QString senhaOf(Database &db, const QString &name)
{
    return db.scalar(u"select SENHA from QUILLON where NOME = :n"_s, {{"n", name}}).toString();
}

QString hashOf(Database &db, const QString &name)
{
    return db.scalar(u"select SENHAHASH from QUILLON where NOME = :n"_s, {{"n", name}}).toString();
}

} // namespace

Q_DECLARE_METATYPE(ResultSet)

class TestLogin : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;

    // The mode's database with no user and no log; keepPlain: the house
    // writes plain passwords for older workstations (an upgraded house).
    Database &prepare(bool server, bool keepPlain)
    {
        Database &db = *m_dbs.get(server);
        db.exec(u"DELETE FROM QUILLON"_s);
        db.exec(u"DELETE FROM HISTORICO"_s);
        db.exec(u"UPDATE EMPRESA SET SENHACOMPAT = :c"_s, {{"c", keepPlain ? QVariant() : QVariant(u"N"_s)}});
        return db;
    }

private slots:
    void initTestCase() { m_dbs.open(); }
    void cleanupTestCase() { m_dbs.close(); }

    void matching_data()
    {
        QTest::addColumn<ResultSet>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("keepPlain");

        const ResultSet basic = users({{u"maria"_s, u"abc"_s, 0}, {u"  JOSE "_s, u" x1 "_s, 1}});
        QTest::newRow("lower-case stored, typed in capitals") << basic << u"MARIA"_s << u"ABC"_s << true << u"maria"_s << 0 << true;
        QTest::newRow("blanks around") << basic << u" JOSE  "_s << u"X1"_s << true << u"  JOSE "_s << 1 << true;
        QTest::newRow("wrong password") << basic << u"MARIA"_s << u"ABD"_s << false << QString() << 0 << true;
        QTest::newRow("password of another user") << basic << u"MARIA"_s << u"X1"_s << false << QString() << 0 << true;
        QTest::newRow("control characters trimmed") << basic << u"\tMARIA\n"_s << u"ABC\r"_s << true << u"maria"_s << 0 << true;

        const ResultSet accented = users({{u"joão"_s, u"ç1"_s, 0}});
        QTest::newRow("accented lower-case never matches") << accented << u"JOÃO"_s << u"Ç1"_s << false << QString() << 0 << true;
        QTest::newRow("accented same case matches") << accented << u"JOãO"_s << u"ç1"_s << true << u"joão"_s << 0 << true;

        const ResultSet twice = users({{u"ANA"_s, u"1"_s, 1}, {u"BIA"_s, u"2"_s, 0}, {u"ana"_s, u"1"_s, 2}});
        QTest::newRow("last matching row wins") << twice << u"ANA"_s << u"1"_s << true << u"ana"_s << 2 << true;

        const ResultSet blank = users({{QVariant(), QVariant(), QVariant()}});
        QTest::newRow("user with neither name nor password never matches")
            << blank << QString() << u"  "_s << false << QString() << 0 << true;
        const ResultSet nameless = users({{u"  "_s, u"77"_s, 0}, {QVariant(), QVariant(), 1}});
        QTest::newRow("nameless user with a password still matches")
            << nameless << QString() << u"77"_s << true << u"  "_s << 0 << true;

        QTest::newRow("empty table") << users({}) << u"A"_s << u"B"_s << false << QString() << 0 << true;

        const QString closed = closedPlainValue();
        const QString hash = hashPassword(u"SEGREDO"_s);
        const ResultSet hashed = users({{u"ANA"_s, closed, 1, hash}});
        QTest::newRow("hash opens") << hashed << u"ana"_s << u"segredo"_s << true << u"ANA"_s << 1 << true;
        QTest::newRow("hash, wrong password") << hashed << u"ANA"_s << u"SEGREDA"_s << false << QString() << 0 << true;
        QTest::newRow("closed value typed never opens") << hashed << u"ANA"_s << closed << false << QString() << 0 << true;
        const ResultSet closedOnly = users({{u"ANA"_s, closed, 0}});
        QTest::newRow("closed without hash opens nothing") << closedOnly << u"ANA"_s << QString() << false
                                                           << QString() << 0 << true;
        const ResultSet noPassword = users({{u"ANA"_s, QVariant(), 0}});
        QTest::newRow("a name without any password opens with none") << noPassword << u"ANA"_s << QString()
                                                                     << true << u"ANA"_s << 0 << true;

        // An older workstation changed SENHA alone: while the house keeps
        // plain passwords, SENHA is what counts; once it does not, the hash.
        const ResultSet stale = users({{u"ANA"_s, u"NOVA"_s, 0, hashPassword(u"VELHA"_s)}});
        QTest::newRow("plain kept: plain wins over a stale hash") << stale << u"ANA"_s << u"NOVA"_s << true
                                                                  << u"ANA"_s << 0 << true;
        QTest::newRow("plain kept: the stale hash opens nothing") << stale << u"ANA"_s << u"VELHA"_s << false
                                                                  << QString() << 0 << true;
        QTest::newRow("plain given up: the hash wins") << stale << u"ANA"_s << u"VELHA"_s << true << u"ANA"_s
                                                       << 0 << false;
        QTest::newRow("plain given up: the plain opens nothing") << stale << u"ANA"_s << u"NOVA"_s << false
                                                                 << QString() << 0 << false;
        QTest::newRow("plain given up, no hash yet: the plain opens") << users({{u"ANA"_s, u"X"_s, 0}})
                                                                      << u"ANA"_s << u"X"_s << true << u"ANA"_s
                                                                      << 0 << false;
    }
    void matching()
    {
        QFETCH(ResultSet, table);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, ok);
        QFETCH(QString, operatorName);
        QFETCH(int, level);
        QFETCH(bool, keepPlain);
        const LoginMatch m = matchLogin(table, name, password, keepPlain);
        QCOMPARE(m.ok, ok);
        QCOMPARE(m.name, operatorName);
        QCOMPARE(m.level, level);
    }

    void gateOnDatabase()
    {
        LogonFixture fx;
        Database *db = fx.db.get();
        Database &logon = fx.logon;
        QVERIFY(!hasUsers(*db));

        // An empty users table: every confirmation fails, the fourth ends it.
        LoginGate empty;
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(empty.confirm(logon, u"A"_s, u"B"_s, nullptr), LoginGate::Failed);
        QCOMPARE(empty.confirm(logon, u"A"_s, u"B"_s, nullptr), LoginGate::Exhausted);

        // A row left with neither name nor password is no user: the house
        // still gets its first-run questions, and empty fields open nothing.
        db->exec(u"insert into quillon (id) values (9)"_s);
        QVERIFY(!hasUsers(*db));
        LoginGate blank;
        QCOMPARE(blank.confirm(logon, QString(), QString(), nullptr), LoginGate::Failed);

        db->exec(u"insert into quillon (id, nome, senha, sistema) values (1, 'caixa', 'um', 1)"_s);
        db->exec(u"insert into quillon (id, nome, senha, sistema) values (2, 'GERENTE', 'dois', null)"_s);
        QVERIFY(hasUsers(*db));

        LoginGate gate;
        LoginMatch m;
        QCOMPARE(gate.confirm(logon, u"CAIXA"_s, u"DOIS"_s, &m), LoginGate::Failed);
        QCOMPARE(gate.confirm(logon, u"CAIXA"_s, u"X"_s, &m), LoginGate::Failed);
        QCOMPARE(gate.confirm(logon, u"CAIXA"_s, u"UM"_s, &m), LoginGate::Success);
        QCOMPARE(m.name, u"caixa"_s);
        QCOMPARE(m.level, 1);
        // The connection now refuses what needs full access.
        QCOMPARE(logon.operatorLevel(), 1);
        QCOMPARE(gate.failures(), 2);
        QCOMPARE(gate.confirm(logon, u"GERENTE"_s, u"DOIS"_s, &m), LoginGate::Success);
        QCOMPARE(m.level, 0); // null reads as 0
        QCOMPARE(logon.operatorLevel(), 0);
    }

    void waitAfterFailures_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("secondsSince");
        QTest::addColumn<int>("wait");
        QTest::newRow("three failures: no wait") << 3 << 0 << 0;
        QTest::newRow("fourth: 5 s") << 4 << 0 << 5;
        QTest::newRow("fourth, 2 s gone") << 4 << 2 << 3;
        QTest::newRow("fourth, 5 s gone") << 4 << 5 << 0;
        QTest::newRow("fifth: 10 s") << 5 << 0 << 10;
        QTest::newRow("eighth: 80 s") << 8 << 0 << 80;
        QTest::newRow("tenth: 5 min at most") << 10 << 0 << 300;
        QTest::newRow("thousandth: still 5 min") << 1000 << 0 << 300;
        QTest::newRow("last failure in the future (another clock)") << 4 << -3600 << 5;
    }
    void waitAfterFailures()
    {
        QFETCH(int, failures);
        QFETCH(int, secondsSince);
        QFETCH(int, wait);
        const QDateTime last(QDate(2026, 3, 1), QTime(10, 0));
        QCOMPARE(loginWaitSeconds(failures, last, last.addSecs(secondsSince)), wait);
        QCOMPARE(loginWaitSeconds(failures, QDateTime(), last), 0);
    }

    // The count is kept in the users table: a new run (a new gate), another
    // workstation, starts where the last failure left it; a success clears
    // it; every try is in the activity log.
    void failuresSurviveARestart_data() { ModeDatabases::addRows(); }
    void failuresSurviveARestart()
    {
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server, false);
        UserAccounts(db, QString()).add(u"ANA"_s, u"CERTA"_s, kFullAccess);
        UserAccounts(db, QString()).add(u"BIA"_s, u"B"_s, kFullAccess);
        clock::ScopedClock clock(QDateTime(QDate(2026, 5, 10), QTime(22, 0)));

        // Three runs of the program, each ended after failures.
        for (int i = 1; i <= 3; ++i) {
            LoginGate run;
            QCOMPARE(run.confirm(db, u"ana"_s, u"ERRADA"_s, nullptr), LoginGate::Failed);
            QCOMPARE(run.waitSeconds(), 0);
            QCOMPARE(failuresOf(db, u"ANA"_s), i);
        }
        // The fourth, on another workstation: the waits begin.
        auto other = secondConnection(db);
        LoginGate elsewhere;
        QCOMPARE(elsewhere.confirm(*other, u"ANA"_s, u"ERRADA"_s, nullptr), LoginGate::Failed);
        QCOMPARE(elsewhere.waitSeconds(), 5);
        QCOMPARE(failuresOf(db, u"ANA"_s), 4);
        // Another user is not held up by ANA's failures.
        LoginGate bia;
        QCOMPARE(bia.confirm(db, u"BIA"_s, u"B"_s, nullptr), LoginGate::Success);

        // A new run 2 s later: even the right password is not checked yet,
        // and the wait does not grow.
        clock.advance(2);
        LoginGate next;
        QCOMPARE(next.confirm(db, u"ANA"_s, u"CERTA"_s, nullptr), LoginGate::Failed);
        QCOMPARE(next.waitSeconds(), 3);
        QCOMPARE(failuresOf(db, u"ANA"_s), 4);
        // Once the wait is over the right password opens and clears it.
        clock.advance(3);
        LoginMatch m;
        QCOMPARE(next.confirm(db, u"ANA"_s, u"CERTA"_s, &m), LoginGate::Success);
        QCOMPARE(m.name, u"ANA"_s);
        QCOMPARE(failuresOf(db, u"ANA"_s), 0);
        QCOMPARE(next.confirm(*other, u"NINGUEM"_s, u"X"_s, nullptr), LoginGate::Failed);
        other.reset();

        QCOMPARE(count(db, u"HISTORICO where ACAO = 'LOGIN RECUSADO: SENHA INCORRETA' and OPERADOR = 'ANA'"_s), 4);
        QCOMPARE(count(db, u"HISTORICO where ACAO = 'LOGIN RECUSADO: EM ESPERA' and OPERADOR = 'ANA'"_s), 1);
        QCOMPARE(count(db, u"HISTORICO where ACAO = 'LOGIN' and OPERADOR = 'ANA'"_s), 1);
        QCOMPARE(count(db, u"HISTORICO where ACAO = 'LOGIN' and OPERADOR = 'BIA'"_s), 1);
        QCOMPARE(count(db, u"HISTORICO where ACAO = 'LOGIN RECUSADO: USUARIO DESCONHECIDO' and OPERADOR = 'NINGUEM'"_s),
                 1);
        // The password typed never reaches the log.
        QCOMPARE(count(db, u"HISTORICO where ACAO containing 'ERRADA' or ACAO containing 'CERTA'"_s), 0);
    }

    // An upgraded house keeps SENHA for its older workstations (which also
    // change it there) until the owner turns that off; then SENHA opens
    // nothing and the hash alone counts; turned on again, SENHA comes back
    // at each user's next login.
    void plainPasswordsFollowTheHouse_data() { ModeDatabases::addRows(); }
    void plainPasswordsFollowTheHouse()
    {
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server, true);
        // As an older workstation writes a user: plain, no hash.
        db.exec(u"insert into QUILLON (ID, NOME, SENHA, MASTER, SISTEMA) values (1, 'ANA', 'VELHA', 'N', 0)"_s);
        LoginGate gate;
        QCOMPARE(gate.confirm(db, u"ANA"_s, u"VELHA"_s, nullptr), LoginGate::Success);
        QCOMPARE(senhaOf(db, u"ANA"_s), u"VELHA"_s);
        QVERIFY(verifyPassword(u"VELHA"_s, hashOf(db, u"ANA"_s)));

        // An older workstation changes the password in SENHA alone.
        db.exec(u"update QUILLON set SENHA = 'NOVA' where ID = 1"_s);
        QCOMPARE(gate.confirm(db, u"ANA"_s, u"VELHA"_s, nullptr), LoginGate::Failed);
        QCOMPARE(gate.confirm(db, u"ANA"_s, u"NOVA"_s, nullptr), LoginGate::Success);
        QVERIFY(verifyPassword(u"NOVA"_s, hashOf(db, u"ANA"_s)));

        // A user added now is written for the older workstations too.
        UserAccounts accounts(db, u"ANA"_s);
        QVERIFY(accounts.keepsPlainPasswords());
        accounts.add(u"BIA"_s, u"bb"_s, kFullAccess);
        QCOMPARE(senhaOf(db, u"BIA"_s), u"BB"_s);
        db.exec(u"insert into QUILLON (ID, NOME, SENHA, MASTER, SISTEMA) values (9, 'CAIO', NULL, 'N', 0)"_s);

        // The owner turns it off: no SENHA opens anything any more, an
        // older workstation's compare included; the hashes do.
        accounts.setKeepPlainPasswords(false);
        QVERIFY(!accounts.keepsPlainPasswords());
        for (const QString &name : {u"ANA"_s, u"BIA"_s, u"CAIO"_s}) {
            QVERIFY2(isClosedPlainValue(senhaOf(db, name)), qPrintable(name));
            QVERIFY(!hashOf(db, name).isEmpty());
        }
        QCOMPARE(count(db, u"QUILLON where SENHA in ('NOVA', 'BB', '')"_s), 0);
        QCOMPARE(gate.confirm(db, u"ANA"_s, u"NOVA"_s, nullptr), LoginGate::Success);
        QCOMPARE(gate.confirm(db, u"BIA"_s, u"BB"_s, nullptr), LoginGate::Success);
        QCOMPARE(gate.confirm(db, u"CAIO"_s, QString(), nullptr), LoginGate::Success);
        QVERIFY(isClosedPlainValue(senhaOf(db, u"ANA"_s)));
        // A SENHA written meanwhile by an older workstation opens nothing.
        db.exec(u"update QUILLON set SENHA = 'VOLTA' where ID = 1"_s);
        QCOMPARE(gate.confirm(db, u"ANA"_s, u"VOLTA"_s, nullptr), LoginGate::Failed);

        // Turned on again: SENHA comes back as each user logs in.
        accounts.setKeepPlainPasswords(true);
        QCOMPARE(gate.confirm(db, u"BIA"_s, u"BB"_s, nullptr), LoginGate::Success);
        QCOMPARE(senhaOf(db, u"BIA"_s), u"BB"_s);
    }
};

QTEST_GUILESS_MAIN(TestLogin)
#include "test_login.moc"
