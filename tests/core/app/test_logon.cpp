// The data module's routines on a real database.
#include "core/app/logon.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"

#include <QTest>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

// Runs the same shared-row scenarios through TLogon's interface. There, amounts are doubles, cash
// opening reports "OK" or an "ERRO: " text, and statements run through named shared queries. Every
// slot runs on each ModeDatabases row.
class TestLogon : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    // Points into m_fx, like m_db, so it is invalid after cleanup().
    TLogon *m_logon = nullptr;

private slots:
    // Every routine runs on an embedded database and on one the server holds.
    void initTestCase_data() { ModeDatabases::addRows(); }
    // Seeds the same rows as the shared-rows test: a category with a null ADCIONAL and room 0003
    // pointing to the missing category 9.
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        session().operatorName = u"MARIA DA CONCEIÇÃO SILVA"_s;
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (2, 'SIMPLES', 30, null)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria) values ('0001', 'UM', 1)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria) values ('0002', 'DOIS', 2)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria) values ('0003', 'TRES', 9)"_s);
    }
    void cleanup()
    {
        m_fx.reset();
    }

    void roomRates()
    {
        // PesqQuartoTarifas returns doubles. An empty ADCIONAL, a missing category or a missing
        // room all give 0.0.
        QCOMPARE(m_logon->PesqQuartoTarifas(u"0001"_s).valor, 50.0);
        QCOMPARE(m_logon->PesqQuartoTarifas(u"0001"_s).adicional, 12.5);
        QCOMPARE(m_logon->PesqQuartoTarifas(u"0002"_s).adicional, 0.0);                // empty ADCIONAL
        QCOMPARE(m_logon->PesqQuartoTarifas(u"0003"_s).valor, 0.0);                    // deleted category
        QCOMPARE(m_logon->PesqQuartoTarifas(u"9999"_s).valor, 0.0);                    // no such room
        // The lookups run through the shared query Quartos. After the last lookup, for room 9999,
        // it holds no row, so NOME reads as an empty string.
        QCOMPARE(m_logon->query(u"quartos"_s).result().text(0, u"NOME"_s), QString()); // left on Quartos
    }

    void verPeriodo_data()
    {
        QTest::addColumn<QVariant>("tipotaxa");
        QTest::addColumn<QString>("expected");
        // periodoDe gives the period as a two-digit string. Values 9 and -1 and a null TIPOTAXA
        // all fall back to "01".
        const std::pair<int, const char *> table[] = {{0, "01"}, {1, "02"}, {2, "03"}, {3, "04"},
                                                      {4, "06"}, {5, "24"}, {9, "01"}, {-1, "01"}};
        for (const auto &[v, e] : table)
            QTest::addRow("%d", v) << QVariant(v) << QString::fromLatin1(e);
        QTest::newRow("empty") << QVariant() << u"01"_s;
    }
    void verPeriodo()
    {
        QFETCH(QVariant, tipotaxa);
        QFETCH(QString, expected);
        m_db->exec(u"update empresa set tipotaxa = :t"_s, {{"t", tipotaxa}});
        QCOMPARE(TLogon::periodoDe(m_logon->VerEmpresa()), expected);
    }

    void cashOpensOnceUntilClosed()
    {
        // Success is reported as the string "OK", not as a number. The new cash number is then
        // read back from the company row's CAIXA.
        QCOMPARE(m_logon->AbrirCaixa(50, session().operatorName), u"OK"_s);
        ResultSet e = m_logon->VerEmpresa();
        const int first = e.integer(0, u"CAIXA"_s);
        QVERIFY(first > 0);
        QCOMPARE(e.number(0, u"VALOR"_s), 50.0);
        QVERIFY(!e.isNull(0, u"DATA"_s));

        // A second opening without closing: refused, nothing written.
        const QString second = m_logon->AbrirCaixa(10, session().operatorName);
        // A refused opening returns a text starting with "ERRO: " instead of throwing.
        QVERIFY2(second.startsWith(u"ERRO: "_s), qPrintable(second));
        QCOMPARE(m_db->select(u"select * from caixa"_s).rowCount(), 1);
        QCOMPARE(m_logon->VerEmpresa().integer(0, u"CAIXA"_s), first);

        const ResultSet caixa =
            m_db->select(u"select ATEND, VALOR from CAIXA where ID = :id"_s, {{"id", first}});
        QCOMPARE(caixa.text(0, u"ATEND"_s), u"MARIA DA CONCEI"_s); // first 15 characters
        QCOMPARE(caixa.number(0, u"VALOR"_s), 50.0);

        m_logon->FecharCaixa();
        e = m_logon->VerEmpresa();
        QCOMPARE(e.integer(0, u"CAIXA"_s), 0);
        QVERIFY(e.isNull(0, u"DATA"_s));
        QVERIFY(e.isNull(0, u"HORA"_s));
        QCOMPARE(m_db->select(u"select * from caixa"_s).rowCount(), 1); // the movement stays

        // FecharCaixa takes no number, and the reopening must still draw first + 1. ListarCaixa
        // lists newest first.
        QCOMPARE(m_logon->AbrirCaixa(0, session().operatorName), u"OK"_s);
        QCOMPARE(m_logon->VerEmpresa().integer(0, u"CAIXA"_s), first + 1);
        QCOMPARE(m_logon->ListarCaixa().integer(0, u"ID"_s), first + 1); // newest first
    }

    void cashWithoutGeneratorChangesNothing()
    {
        m_db->exec(u"drop generator caixa"_s);
        const QString r = m_logon->AbrirCaixa(50, session().operatorName);
        // The size check requires some message text after the six-character "ERRO: " prefix, so a
        // bare prefix fails the test.
        QVERIFY2(r.startsWith(u"ERRO: "_s) && r.size() > 6, qPrintable(r));
        QCOMPARE(m_logon->VerEmpresa().integer(0, u"CAIXA"_s), 0);
        QCOMPARE(m_db->select(u"select * from caixa"_s).rowCount(), 0);
    }

    void twoWorkstationsOpenTheCashAtOnce()
    {
        auto otherDb = secondConnection(*m_db);
        // A TLogon over the second connection stands for another workstation.
        TLogon other(*otherDb);
        const QString a = m_logon->AbrirCaixa(10, session().operatorName);
        const QString b = other.AbrirCaixa(20, session().operatorName);
        // Exactly one of the two openings may report "OK", and only one CAIXA row may be written.
        QCOMPARE(int(a == u"OK"_s) + int(b == u"OK"_s), 1);
        QCOMPARE(m_db->select(u"select * from caixa"_s).rowCount(), 1);
        // Closed on the workstation that opened it, the cash opens on the other.
        m_logon->FecharCaixa();
        QCOMPARE(other.AbrirCaixa(5, session().operatorName), u"OK"_s);
    }

    void noteNumbersAreConsecutive()
    {
        const int a = m_logon->GeraNota();
        const int b = m_logon->GeraNota();
        QCOMPARE(b, a + 1);
    }

    void financialRecords()
    {
        QCOMPARE(m_logon->AbrirCaixa(0, session().operatorName), u"OK"_s);
        const int caixa = m_logon->VerEmpresa().integer(0, u"CAIXA"_s);
        // No cash number is passed, so the row's CAIXA is compared with the company row's. A
        // non-numeric note like "abc" is stored as 0, and "13" as 13.
        m_logon->GravarFinanceiro(u"N:12 APTO:0001"_s, u"abc"_s, u"MARIA"_s, u"02:10 h"_s, 75.5);
        m_logon->GravarFinanceiro(u"N:13 APTO:0002"_s, u"13"_s, u"MARIA"_s, u"01:00 h"_s, 30);
        const ResultSet f =
            m_db->select(u"select * from FINANCEIRO where CAIXA = :caixa order by ID"_s, {{"caixa", caixa}});
        QCOMPARE(f.rowCount(), 2);
        QCOMPARE(f.integer(0, u"NOTA"_s), 0);
        QCOMPARE(f.integer(1, u"NOTA"_s), 13);
        QCOMPARE(f.number(0, u"VALOR"_s), 75.5);
        QCOMPARE(f.text(0, u"PERMANENCIA"_s), u"02:10 h"_s);
        QCOMPARE(f.integer(0, u"CAIXA"_s), caixa);
        QVERIFY(!f.isNull(0, u"HORA"_s));

        // A failing insert is an error, not a silent loss.
        QVERIFY_THROWS_EXCEPTION(DbError, m_logon->GravarFinanceiro(QString(41, u'X'), u"1"_s, u"M"_s, {}, 1));
    }

    // Names are matched to shared queries regardless of case, and a name with no match goes to
    // Atualiza. For example, "estfic" resolves to ESTFIC and "Navegar" to Atualiza.
    void runner_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::newRow("pesquisa lower case") << u"pesquisa"_s << u"Pesquisa"_s;
        QTest::newRow("Atualiza2") << u"Atualiza2"_s << u"Atualiza2"_s;
        QTest::newRow("unknown goes to Atualiza") << u"Navegar"_s << u"Atualiza"_s;
        QTest::newRow("ESTFIC") << u"estfic"_s << u"ESTFIC"_s;
        QTest::newRow("Quartos") << u"QUARTOS"_s << u"Quartos"_s;
    }
    void runner()
    {
        QFETCH(QString, name);
        QFETCH(QString, query);
        const QString sql = u"select codigo from quartos order by codigo"_s;
        // The action "Open" runs the select and returns its rows. The resolved query keeps the
        // statement and stays open on the result.
        const ResultSet rs = m_logon->ExecutaSQL(name, sql, u"Open"_s);
        QCOMPARE(rs.rowCount(), 3);
        SharedQuery &q = m_logon->query(query);
        QCOMPARE(q.name(), query);
        QCOMPARE(q.statement(), sql);
        QVERIFY(q.isOpen());
        QCOMPARE(q.result().text(2, u"CODIGO"_s), u"0003"_s);

        m_logon->ExecutaSQL(name, sql, u"run"_s); // any other action: set, not run
        // The other action closes the query but leaves the new statement set on it.
        QVERIFY(!q.isOpen());
        QCOMPARE(q.statement(), sql);
    }

    void runnerExecutes()
    {
        // With "exec", a non-select statement is executed, here through Atualiza, since "Navegar"
        // matches no name.
        m_logon->ExecutaSQL(u"Navegar"_s, u"update quartos set bloqueado = 3 where codigo = '0001'"_s, u"exec"_s);
        QCOMPARE(
            m_db->select(u"select bloqueado from quartos where codigo = '0001'"_s).integer(0, u"BLOQUEADO"_s),
            3);
    }

    void readsSeeOtherWorkstations()
    {
        // A query read again must see what another connection committed.
        auto otherDb = secondConnection(*m_db);
        const QString sql = u"select bloqueado from quartos where codigo = '0002'"_s;
        // Opening Pesquisa again re-runs the statement, so the second read must show the other
        // connection's committed update.
        QCOMPARE(m_logon->ExecutaSQL(u"Pesquisa"_s, sql, u"open"_s).integer(0, u"BLOQUEADO"_s), 0);
        otherDb->exec(u"update quartos set bloqueado = 1 where codigo = '0002'"_s);
        QCOMPARE(m_logon->ExecutaSQL(u"Pesquisa"_s, sql, u"open"_s).integer(0, u"BLOQUEADO"_s), 1);
    }

    void transactionIsAllOrNothing()
    {
        try {
            // The duplicate-key exception skips commit(), and the check below expects the first
            // update to be rolled back.
            Transaction tx(*m_db);
            m_db->exec(u"update quartos set bloqueado = 2 where codigo = '0001'"_s);
            m_db->exec(u"insert into quartos (id, codigo) values (1, 'DUP')"_s); // duplicate key
            tx.commit();
            QFAIL("the duplicate key must fail");
        } catch (const DbError &e) {
            QVERIFY(e.isDuplicateKey());
        }
        QCOMPARE(m_db->select(u"select bloqueado from quartos where codigo = '0001'"_s).integer(0, u"BLOQUEADO"_s), 0);
        {
            Transaction tx(*m_db);
            m_db->exec(u"update quartos set bloqueado = 2 where codigo = '0001'"_s);
            tx.commit();
        }
        // A new connection must see the committed value 2.
        auto otherDb = secondConnection(*m_db);
        QCOMPARE(otherDb->select(u"select bloqueado from quartos where codigo = '0001'"_s).integer(0, u"BLOQUEADO"_s), 2);
    }
};

QTEST_GUILESS_MAIN(TestLogon)
#include "test_logon.moc"
