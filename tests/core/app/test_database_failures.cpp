// Failures of the connection itself, made real: another connection ends
// ours on the server (MON$ATTACHMENTS) at a chosen moment. A statement that
// fails is always a DbError, never a row count that reads as "nothing to
// change"; a commit cut off is an outcome-unknown DbError, and reading back
// on a reopened connection tells what the database holds.
#include "core/app/money.h"
#include "core/app/database.h"
#include "core/app/indoubt.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/cash/cash.h"
#include "core/stays/closing.h"
#include "core/stays/roomstate.h"
#include "support/modedatabases.h"
#include "support/staydata.h"
#include "support/testdb.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::stays;
using namespace vellamar::test;

namespace {

qlonglong attachmentOf(Database &db)
{
    return db.scalar(u"select CURRENT_CONNECTION from RDB$DATABASE"_s).toLongLong();
}

// Ends the attachment id on the server, as an administrator would.
void cut(Database &killer, qlonglong id)
{
    killer.exec(u"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :id"_s, {{"id", id}});
}

} // namespace

class TestDatabaseFailures : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Database> m_other;
    Database *m_logon = nullptr;

    int count(const QString &sql) { return variantInt(m_other->scalar(sql)); }

    // Opens the database embedded or through the server (the data column)
    // with room 0005 free, room 0007 occupied with two lines, a payment
    // form and the cash open.
    void prepare()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        m_home = std::make_unique<TempHome>();
        m_db = freshDatabase(*m_home, server ? testServer() : QString());
        m_other = secondConnection(*m_db);
        m_logon = m_db.get();
        session().operatorName = u"MARIA"_s;
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0005', 'CINCO', 1, 0)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado, nota) values ('0007', 'SETE', 1, 1, 31)"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        chargeLine(*m_db, u"0007"_s, u"AGUA"_s, 8, 2.5_reais, 2);
        QVERIFY(openCash(*m_logon, 100_reais, u"MARIA"_s) > 0);
    }

    ClosingInput closingOf7()
    {
        ClosingInput in;
        in.code = u"0007"_s;
        in.stayText = u"Permanencia : 14:05 a 16:20"_s;
        in.noteText = u"0031"_s;
        in.amount = 55_reais;
        in.form = paymentForms(*m_logon).value(0);
        in.operatorName = u"MARIA"_s;
        return in;
    }

private slots:
    void cleanup()
    {
        m_logon = nullptr;
        m_db.reset();
        m_other.reset();
        m_home.reset();
    }

    // An insert or update that returns its row gives that one row back (the
    // driver would repeat it without end), and the row is written.
    void returningGivesOneRow_data() { ModeDatabases::addRows(); }
    void returningGivesOneRow()
    {
        prepare();
        const ResultSet ins = m_db->select(
            u"insert into formapaga (id, nome) values (2, 'PIX') returning id, nome"_s);
        QCOMPARE(ins.rowCount(), 1);
        QCOMPARE(ins.text(0, u"NOME"_s), u"PIX"_s);
        const ResultSet upd =
            m_db->select(u"update quartos set nome = 'CINCO A' where codigo = '0005' returning nome"_s);
        QCOMPARE(upd.rowCount(), 1);
        QCOMPARE(upd.text(0, u"NOME"_s), u"CINCO A"_s);
        QCOMPARE(count(u"select count(*) from formapaga where nome = 'PIX'"_s), 1);
        // A query keeps reading every row.
        QCOMPARE(m_db->select(u"select * from formapaga"_s).rowCount(), 2);
    }

    void failedStatementIsADbError_data() { ModeDatabases::addRows(); }
    void failedStatementIsADbError()
    {
        prepare();
        // A statement the engine refuses.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->exec(u"update NAO_EXISTE set X = 1"_s));

        // The connection cut: every kind of work says so, none reads as
        // "already closed" or "opened by another workstation".
        cut(*m_other, attachmentOf(*m_db));
        try {
            m_db->exec(u"update QUARTOS set BLOQUEADO = 0 where CODIGO = '0005'"_s);
            QFAIL("an update on a cut connection gave a row count");
        } catch (const DbError &e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.engineText()));
            QCOMPARE(e.userMessage(), u"A conexão com o banco de dados foi perdida."_s);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->select(u"select * from QUARTOS"_s));
        try {
            closeAccount(*m_logon, closingOf7());
            QFAIL("a closing on a cut connection went through");
        } catch (const Refusal &r) {
            QFAIL(qPrintable(u"told as a refusal: "_s + r.message()));
        } catch (const DbError &e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.engineText()));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, checkIn(*m_logon, u"0005"_s, QDate::currentDate(), QTime(10, 0)));
        try {
            openCash(*m_logon, 10_reais, u"MARIA"_s);
            QFAIL("a cash opening on a cut connection went through");
        } catch (const Refusal &r) {
            QFAIL(qPrintable(u"told as a refusal: "_s + r.message()));
        } catch (const DbError &e) {
            QVERIFY2(e.userMessage().startsWith(u"A conexão com o banco de dados foi perdida."_s),
                     qPrintable(e.userMessage()));
        }

        // Nothing was written, and the connection comes back.
        QCOMPARE(count(u"select count(*) from FINANCEIRO"_s), 0);
        QCOMPARE(count(u"select BLOQUEADO from QUARTOS where CODIGO = '0007'"_s), 1);
        const int opensBefore = m_db->openCount();
        m_db->reconnect();
        QCOMPARE(m_db->openCount(), opensBefore + 1);
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from QUARTOS"_s)), 2);
    }

    void cutBeforeTheRowCountIsADbError_data() { ModeDatabases::addRows(); }
    void cutBeforeTheRowCountIsADbError()
    {
        // The statement ran on the server, then the connection went before
        // the count of rows it touched came back. That is a failure, not
        // "no row matched" (which a closing would tell as "already closed").
        prepare();
        const qlonglong mine = attachmentOf(*m_db);
        m_db->setTestHook([&](Database::Step step) {
            if (step == Database::Step::StatementRan)
                cut(*m_other, mine);
        });
        try {
            Transaction tx(*m_db);
            const int n = m_db->exec(u"update QUARTOS set NOME = 'NOVO' where CODIGO = '0005'"_s);
            QFAIL(qPrintable(u"a row count came back: %1"_s.arg(n)));
        } catch (const DbError &e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.engineText()));
        }
        m_db->setTestHook({});
        m_db->reconnect();
        // Closing and cash opening on such a cut tell the failure.
        m_db->setTestHook([&, mine = attachmentOf(*m_db)](Database::Step step) {
            if (step == Database::Step::StatementRan)
                cut(*m_other, mine);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, checkIn(*m_logon, u"0005"_s, QDate::currentDate(), QTime(10, 0)));
        m_db->setTestHook({});
        QCOMPARE(count(u"select BLOQUEADO from QUARTOS where CODIGO = '0005'"_s), 0);
    }

    void autocommitCutIsADbError_data() { ModeDatabases::addRows(); }
    void autocommitCutIsADbError()
    {
        // A statement outside a transaction commits on its own; cut before
        // it, the failure must still come out as a DbError.
        prepare();
        cut(*m_other, attachmentOf(*m_db));
        QVERIFY_THROWS_EXCEPTION(DbError, releaseRoom(*m_logon, u"0007"_s));
        QCOMPARE(count(u"select BLOQUEADO from QUARTOS where CODIGO = '0007'"_s), 1);
    }

    void commitCutIsOutcomeUnknown_data() { ModeDatabases::addRows(); }
    void commitCutIsOutcomeUnknown()
    {
        prepare();
        const qlonglong mine = attachmentOf(*m_db);
        m_db->setTestHook([&](Database::Step step) {
            if (step == Database::Step::BeforeCommit)
                cut(*m_other, mine);
        });
        try {
            Transaction tx(*m_db);
            m_db->exec(u"update QUARTOS set NOME = 'NOVO' where CODIGO = '0005'"_s);
            tx.commit();
            QFAIL("a commit on a cut connection went through");
        } catch (const DbError &e) {
            QVERIFY2(e.isOutcomeUnknown(), qPrintable(e.code() + u" "_s + e.engineText()));
        }
        m_db->setTestHook({});
        // The server never got the commit: the work is not there.
        QCOMPARE(m_other->scalar(u"select NOME from QUARTOS where CODIGO = '0005'"_s).toString(), u"CINCO"_s);
    }

    // The in-doubt path of each write: cut before the commit (the server
    // rolls back) or after the server committed (the answer is lost). The
    // read-back must tell which.
    void inDoubtReadBack_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("afterCommit");
        for (const bool server : {false, true}) {
            for (const char *write : {"check-in", "closing", "cash open", "cash close"}) {
                for (const bool after : {false, true}) {
                    QTest::addRow("%s %s %s", server ? "server" : "embedded", write,
                                  after ? "cut after the server committed" : "cut before commit")
                        << server << QString::fromLatin1(write) << after;
                }
            }
        }
    }
    void inDoubtReadBack()
    {
        QFETCH(QString, write);
        QFETCH(bool, afterCommit);
        prepare();
        if (write == u"cash open"_s)
            closeCash(*m_logon, readCashState(*m_logon).numero);
        const int numero = readCashState(*m_logon).numero;
        const qlonglong mine = attachmentOf(*m_db);
        m_db->setTestHook([&](Database::Step step) {
            if (step == Database::Step::BeforeCommit && !afterCommit)
                cut(*m_other, mine);
            if (step == Database::Step::AfterCommit && afterCommit) {
                cut(*m_other, mine);
                throw DbError(u"A conexão com o banco de dados foi perdida."_s,
                              u"Error reading data from the connection."_s, u"-902"_s);
            }
        });
        const QDate date = QDate::currentDate();
        const QTime time(9, 30, 15);
        InDoubtWrite doubt;
        try {
            if (write == u"check-in"_s) {
                doubt = checkInInDoubt(*m_logon, u"0005"_s, date, time);
                checkIn(*m_logon, u"0005"_s, date, time);
            } else if (write == u"closing"_s) {
                doubt = closingInDoubt(*m_logon, closingOf7());
                closeAccount(*m_logon, closingOf7());
            } else if (write == u"cash open"_s) {
                doubt = cashInDoubt(*m_logon, true, 0);
                openCash(*m_logon, 20_reais, u"MARIA"_s);
            } else {
                doubt = cashInDoubt(*m_logon, false, numero);
                closeCash(*m_logon, numero);
            }
            QFAIL("the write went through");
        } catch (const DbError &e) {
            QVERIFY2(e.isOutcomeUnknown(), qPrintable(e.code() + u" "_s + e.engineText()));
        }
        m_db->setTestHook({});
        QVERIFY(doubt.unknown.startsWith(u"Não foi possível saber se "_s));

        const Settled s = settleInDoubt(*m_db, doubt);
        QVERIFY(s.reconnected);
        QCOMPARE(s.recorded, afterCommit);
        QVERIFY2(s.message.startsWith(u"A conexão voltou. "_s), qPrintable(s.message));
        const QString expected = write == u"check-in"_s
            ? (afterCommit ? u"O check-in do apartamento 0005 foi gravado."_s
                           : u"O check-in do apartamento 0005 não foi gravado."_s)
            : write == u"closing"_s
            ? (afterCommit ? u"A conta do apartamento 0007 foi fechada"_s
                           : u"A conta do apartamento 0007 não foi fechada"_s)
            : write == u"cash open"_s
            ? (afterCommit ? u"O caixa está aberto"_s : u"O caixa não foi aberto"_s)
            : (afterCommit ? u"foi fechado."_s : u"não foi fechado: continua aberto."_s);
        QVERIFY2(s.message.contains(expected), qPrintable(s.message));

        // And what was said is what the other workstation sees.
        if (write == u"check-in"_s)
            QCOMPARE(count(u"select BLOQUEADO from QUARTOS where CODIGO = '0005'"_s), afterCommit ? 1 : 0);
        else if (write == u"closing"_s)
            QCOMPARE(count(u"select count(*) from FINANCEIRO"_s), afterCommit ? 1 : 0);
        else if (write == u"cash open"_s)
            QCOMPARE(count(u"select CAIXA from EMPRESA"_s) != 0, afterCommit);
        else
            QCOMPARE(count(u"select CAIXA from EMPRESA"_s) == 0, afterCommit);
    }

    void settleWithTheDatabaseGone()
    {
        // The database cannot be reached: said, with the write's advice.
        m_home = std::make_unique<TempHome>();
        m_db = freshDatabase(*m_home);
        m_logon = m_db.get();
        m_db->close();
        QVERIFY(QFile::rename(m_home->databaseFile(), m_home->databaseFile() + u".fora"_s));
        const Settled s = settleInDoubt(*m_db, checkInInDoubt(*m_logon, u"0005"_s, QDate::currentDate(), QTime(9, 0)), 2000);
        QVERIFY(!s.reconnected);
        QVERIFY2(s.message.startsWith(u"A conexão com o banco de dados não voltou"_s), qPrintable(s.message));
        QVERIFY(s.message.contains(u"antes de repetir o check-in"_s));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFailures)
#include "test_database_failures.moc"
