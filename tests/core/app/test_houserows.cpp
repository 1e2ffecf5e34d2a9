// The routines that read and write the house's shared rows (the company
// row, the cash movement, note numbers, financial records, room rates) on
// an embedded database and on one the server holds.
#include "core/app/money.h"
#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/cash/cash.h"
#include "core/cash/cashreport.h"
#include "core/stays/checkout.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/moneycompare.h"

#include <QTest>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

// Tests the shared-row routines through the Money-typed interface. Each slot runs once per
// ModeDatabases row, that is, on an embedded database and on a server one.
class TestHouseRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from m_fx and not owned. It dangles once cleanup() resets the fixture.
    Database *m_db = nullptr;

private slots:
    // Every routine runs on an embedded database and on one the server holds.
    void initTestCase_data() { ModeDatabases::addRows(); }
    // A fresh fixture per test seeds two categories and three rooms. Category 2 has a null
    // ADCIONAL, and room 0003 points to category 9, which does not exist, to cover a missing
    // category.
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        session().operatorName = u"MARIA DA CONCEIÇÃO SILVA"_s;
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (2, 'SIMPLES', 30, null)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria) values ('0001', 'UM', 1)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria) values ('0002', 'DOIS', 2)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria) values ('0003', 'TRES', 9)"_s);
    }
    void cleanup()
    {
        // Dropping the fixture after each test closes the database, so no test sees rows another
        // one wrote.
        m_fx.reset();
    }

    void roomRates()
    {
        // Rates come from the room's category row: category 1 gives VALOR 50 and ADCIONAL 12.5.
        // Each missing case below reads as a zero Money.
        QCOMPARE(stays::roomRates(*m_db, u"0001"_s).valor, 50_reais);
        QCOMPARE(stays::roomRates(*m_db, u"0001"_s).adicional, 12.5_reais);
        QCOMPARE(stays::roomRates(*m_db, u"0002"_s).adicional, Money()); // empty ADCIONAL
        QCOMPARE(stays::roomRates(*m_db, u"0003"_s).valor, Money());     // deleted category
        QCOMPARE(stays::roomRates(*m_db, u"9999"_s).valor, Money());     // no such room
    }

    // The billing rules as the company row keeps them, read once for every
    // reader (check-out, board, transfer).
    void billingRules_data()
    {
        QTest::addColumn<QVariant>("tipotaxa");
        QTest::addColumn<QVariant>("toleranca");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("tolerance");
        // Each pair maps a TIPOTAXA value to period hours, and 9 and -1 fall back to 1. TOLERANCA
        // is set to v % 3, where 1 gives 15 minutes, 2 gives 30 and anything else gives 0. For v =
        // 4, that is 6 hours with TOLERANCA 1, so 15 minutes. For v = -1, C++ gives -1 % 3 == -1,
        // so 0 minutes is expected.
        const std::pair<int, int> table[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 24}, {9, 1}, {-1, 1}};
        for (const auto &[v, h] : table)
            QTest::addRow("%d", v) << QVariant(v) << QVariant(v % 3) << h << (v % 3 == 1 ? 15 : v % 3 == 2 ? 30 : 0);
        QTest::newRow("empty") << QVariant() << QVariant() << 1 << 0;
    }
    void billingRules()
    {
        QFETCH(QVariant, tipotaxa);
        QFETCH(QVariant, toleranca);
        QFETCH(int, hours);
        QFETCH(int, tolerance);
        m_db->exec(u"update empresa set tipotaxa = :t, toleranca = :o"_s, {{"t", tipotaxa}, {"o", toleranca}});
        const stays::BillingRules r = stays::billingRules(companyRow(*m_db));
        QCOMPARE(r.periodHours, hours);
        // Only the 24-hour period counts as daily.
        QCOMPARE(r.daily(), hours == 24);
        QCOMPARE(r.toleranceMinutes, tolerance);
        // None of these rows turns the overnight rule on.
        QVERIFY(!r.overnight.on);
    }

    void cashOpensOnceUntilClosed()
    {
        // openCash returns the new cash number and writes it into the company row's CAIXA,
        // together with the opening VALOR and DATA.
        const int first = openCash(*m_db, 50_reais, session().operatorName);
        ResultSet e = companyRow(*m_db);
        QCOMPARE(e.integer(0, u"CAIXA"_s), first);
        QVERIFY(first > 0);
        QCOMPARE(e.number(0, u"VALOR"_s), 50.0);
        QVERIFY(!e.isNull(0, u"DATA"_s));
        QCOMPARE(openCashNumber(*m_db), first);

        // A second opening without closing: refused, nothing written.
        try {
            // While CAIXA is non-zero, a second opening is refused with a Refusal whose first line
            // is fixed. The checks below show it writes no CAIXA row and leaves the number
            // unchanged.
            openCash(*m_db, 10_reais, session().operatorName);
            QFAIL("a second opening went through");
        } catch (const Refusal &r) {
            QVERIFY2(r.message().startsWith(u"O caixa não foi aberto.\n"_s), qPrintable(r.message()));
        }
        QCOMPARE(m_db->select(u"select * from caixa"_s).rowCount(), 1);
        QCOMPARE(openCashNumber(*m_db), first);

        const ResultSet caixa =
            m_db->select(u"select ATEND, VALOR from CAIXA where ID = :id"_s, {{"id", first}});
        // "MARIA DA CONCEI" is exactly 15 characters of the operator name; the rest is cut off.
        QCOMPARE(caixa.text(0, u"ATEND"_s), u"MARIA DA CONCEI"_s); // first 15 characters
        QCOMPARE(caixa.number(0, u"VALOR"_s), 50.0);

        // Closing zeroes CAIXA and clears DATA and HORA, but keeps the movement row in CAIXA.
        closeCash(*m_db, first);
        e = companyRow(*m_db);
        QCOMPARE(e.integer(0, u"CAIXA"_s), 0);
        QVERIFY(e.isNull(0, u"DATA"_s));
        QVERIFY(e.isNull(0, u"HORA"_s));
        QCOMPARE(m_db->select(u"select * from caixa"_s).rowCount(), 1); // the movement stays

        // The next number is first + 1, and cashMovementChoices lists it first, with its number in
        // the first five characters of the entry.
        QCOMPARE(openCash(*m_db, 0_reais, session().operatorName), first + 1);
        QCOMPARE(cashMovementChoices(*m_db).value(0).left(5).toInt(), first + 1); // newest first
    }

    void cashWithoutGeneratorChangesNothing()
    {
        // Without the generator, no number can be drawn. The resulting DbError must leave both the
        // company row and the CAIXA table untouched.
        m_db->exec(u"drop generator caixa"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, openCash(*m_db, 50_reais, session().operatorName));
        QCOMPARE(openCashNumber(*m_db), 0);
        QCOMPARE(m_db->select(u"select * from caixa"_s).rowCount(), 0);
    }

    void twoWorkstationsOpenTheCashAtOnce()
    {
        // A second connection stands for another workstation. The lambda maps a Refusal to 0, so
        // exactly one of the two openings must return a number; a DbError would still propagate.
        auto otherDb = secondConnection(*m_db);
        Database &other = *otherDb;
        auto opens = [](Database &db, Money amount) {
            try {
                return openCash(db, amount, session().operatorName);
            } catch (const Refusal &) {
                return 0;
            }
        };
        const int a = opens(*m_db, 10_reais);
        const int b = opens(other, 20_reais);
        QCOMPARE(int(a > 0) + int(b > 0), 1);
        QCOMPARE(m_db->select(u"select * from caixa"_s).rowCount(), 1);
        // Closed on the workstation that opened it, the cash opens on the other.
        closeCash(*m_db, a);
        QVERIFY(opens(other, 5_reais) > 0);
    }

    void noteNumbersAreConsecutive()
    {
        // Two draws in a row give consecutive numbers.
        const int a = stays::drawNoteNumber(*m_db);
        const int b = stays::drawNoteNumber(*m_db);
        QCOMPARE(b, a + 1);
    }

    void financialRecords()
    {
        const int caixa = openCash(*m_db, 0_reais, session().operatorName);
        // The fields are description, note number, operator, stay duration, value and cash number.
        // A note of 0 is stored as 0, not as null.
        writeFinancial(*m_db, {u"N:12 APTO:0001"_s, 0, u"MARIA"_s, u"02:10 h"_s, 75.5_reais, caixa});
        writeFinancial(*m_db, {u"N:13 APTO:0002"_s, 13, u"MARIA"_s, u"01:00 h"_s, 30_reais, caixa});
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
        QVERIFY_THROWS_EXCEPTION(DbError, writeFinancial(*m_db, {QString(41, u'X'), 1, u"M"_s, {}, 1_reais, caixa}));
    }

    void readsSeeOtherWorkstations()
    {
        // A query read again must see what another connection committed.
        auto otherDb = secondConnection(*m_db);
        // The same statement is run again after the other connection commits, so no earlier result
        // may be reused.
        const QString sql = u"select bloqueado from quartos where codigo = '0002'"_s;
        QCOMPARE(m_db->select(sql).integer(0, u"BLOQUEADO"_s), 0);
        otherDb->exec(u"update quartos set bloqueado = 1 where codigo = '0002'"_s);
        QCOMPARE(m_db->select(sql).integer(0, u"BLOQUEADO"_s), 1);
    }

    // The exception leaves the scope before commit(). The later check expects the first update to
    // be undone when tx is destroyed uncommitted.
    void transactionIsAllOrNothing()
    {
        try {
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
        // A commit must be visible from a separate connection, not just from the one that wrote
        // it.
        auto otherDb = secondConnection(*m_db);
        QCOMPARE(otherDb->select(u"select bloqueado from quartos where codigo = '0001'"_s).integer(0, u"BLOQUEADO"_s), 2);
    }
};

QTEST_GUILESS_MAIN(TestHouseRows)
#include "test_houserows.moc"
