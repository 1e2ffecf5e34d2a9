// The financial movement by date on a real database: the range with both
// ends, the order, the day and period totals from VALOR as stored, an empty
// and a reversed range, and the roll templates laying the rows out.
#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/cash/financialreport.h"
#include "report/output.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/moneycompare.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

// Each test function gets its own logon fixture, built in init and dropped in cleanup, so the rows
// that june() inserts start from an empty FINANCEIRO every time and their fixed IDs never collide.
class TestFinancialReport : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from m_fx and valid only between init and cleanup; it dangles once cleanup resets
    // the fixture.
    Database *m_db = nullptr;

    // Inserts one FINANCEIRO row at 10:00 by MARIA on box 1, with NOTA equal to the ID; the
    // PERMANENCIA text is there so the column check below has a filled value to find.
    void record(int id, const QDate &data, const QString &historico, double valor)
    {
        m_db->exec(u"insert into FINANCEIRO (ID, DATA, HORA, HISTORICO, ATENDENTE, VALOR, NOTA, CAIXA, PERMANENCIA) "
                   "values (:id, :data, '10:00:00', :historico, 'MARIA', :valor, :id, 1, 'Permanencia : 10:00 a 12:00')"_s,
                   {{"id", id}, {"data", data}, {"historico", historico}, {"valor", valor}});
    }

    // Around June 2026: a record the day before, four inside (two on the
    // first day, written out of history order), one the day after.
    void june()
    {
        // The day before the range; it must not appear, which proves the lower end is a date bound
        // and not an ID or insertion order.
        record(1, QDate(2026, 5, 31), u"N:0001 FORA ANTES"_s, 1000.0);
        // Inserted before ID 3, yet "N:0003 B" sorts after "N:0002 A", so the expected order comes
        // from the history column and not from insertion order; the third decimal makes the cent
        // rounding visible.
        record(2, QDate(2026, 6, 1), u"N:0003 B"_s, 1234.567);
        record(3, QDate(2026, 6, 1), u"N:0002 A"_s, 0.1);
        record(4, QDate(2026, 6, 15), u"N:0004"_s, 0.2);
        // On the last day, so the upper end must be inclusive for this amount to count.
        record(5, QDate(2026, 6, 30), u"N:0005"_s, 20000.0);
        record(6, QDate(2026, 7, 1), u"N:0006 FORA DEPOIS"_s, 7.0);
    }

private slots:
    // Every row added here runs each test function once more, against another database mode.
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        // The macro fills m_fx, so m_db is read from it only afterwards.
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
    }
    void cleanup()
    {
        // Releasing the fixture closes the database before the next data row or the next function
        // builds a fresh one.
        m_fx.reset();
    }

    void currentMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("mid month") << QDate(2026, 6, 17) << QDate(2026, 6, 1) << QDate(2026, 6, 30);
        QTest::newRow("first day") << QDate(2026, 1, 1) << QDate(2026, 1, 1) << QDate(2026, 1, 31);
        QTest::newRow("february") << QDate(2026, 2, 28) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        // 2028 is a leap year, so the last day is the 29th, where 2026 gives the 28th.
        QTest::newRow("leap february") << QDate(2028, 2, 10) << QDate(2028, 2, 1) << QDate(2028, 2, 29);
        QTest::newRow("december") << QDate(2026, 12, 31) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    }
    void currentMonth()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const auto month = cash::currentMonth(today);
        QCOMPARE(month.first, first);
        QCOMPARE(month.second, last);
    }

    void rangeEndsOrderAndTotals()
    {
        june();
        const qint64 before = m_db->statementCount();
        const cash::FinancialMovement m = cash::financialMovement(*m_db, QDate(2026, 6, 1), QDate(2026, 6, 30));
        // The rows, the day groups and both totals all come from a single statement, so the
        // grouping is done over the rows already read.
        QCOMPARE(m_db->statementCount() - before, 1);

        QStringList histories;
        for (int r = 0; r < m.records.rowCount(); ++r)
            histories << m.records.text(r, u"HISTORICO"_s);
        // Both ends included, by date and then history.
        QCOMPARE(histories, (QStringList{u"N:0002 A"_s, u"N:0003 B"_s, u"N:0004"_s, u"N:0005"_s}));
        QVERIFY(m.records.hasColumn(u"PERMANENCIA"_s));

        // Three distinct dates inside the range: 1, 15 and 30 June.
        QCOMPARE(m.days.size(), 3);
        QCOMPARE(m.days.at(0).data, QDate(2026, 6, 1));
        // first is the index of the day's first row in records; June 1 holds rows 0 and 1.
        QCOMPARE(m.days.at(0).first, 0);
        QCOMPARE(m.days.at(0).count, 2);
        // As stored, summed as they are, then rounded to the cent once.
        QCOMPARE(m.days.at(0).total, Money::fromReais(0.1 + 1234.567));
        // 0.1 + 1234.567 = 1234.667, rounded once to 1234.67.
        QCOMPARE(m.days.at(0).total, 1234.67_reais);
        QCOMPARE(m.days.at(1).data, QDate(2026, 6, 15));
        QCOMPARE(m.days.at(1).total, 0.2_reais);
        QCOMPARE(m.days.at(2).data, QDate(2026, 6, 30));
        // Rows 0 and 1 are June 1 and row 2 is June 15, so June 30 begins at row 3.
        QCOMPARE(m.days.at(2).first, 3);
        // 0.1 + 1234.567 + 0.2 + 20000.0 = 21234.867, which the templates show as 21.234,87.
        QCOMPARE(m.total, Money::fromReais(0.1 + 1234.567 + 0.2 + 20000.0));

        // One day alone: the same day as both ends.
        const cash::FinancialMovement one = cash::financialMovement(*m_db, QDate(2026, 6, 30), QDate(2026, 6, 30));
        // Only the 20000 record is dated June 30.
        QCOMPARE(one.records.rowCount(), 1);
        QCOMPARE(one.total, 20000_reais);
    }

    void emptyAndReversedRanges_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // A range between two stored dates, with no record inside it.
        QTest::newRow("no record in range") << QDate(2026, 6, 2) << QDate(2026, 6, 14);
        // When from is later than to, the dates are not swapped; the result is simply empty.
        QTest::newRow("reversed") << QDate(2026, 6, 30) << QDate(2026, 6, 1);
    }
    void emptyAndReversedRanges()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        june();
        const cash::FinancialMovement m = cash::financialMovement(*m_db, from, to);
        QCOMPARE(m.records.rowCount(), 0);
        QVERIFY(m.days.isEmpty());
        // A default Money is the expected zero total when there are no rows.
        QCOMPARE(m.total, Money());
        // The columns are there all the same, for the template's bands.
        QVERIFY(m.records.hasColumn(u"VALOR"_s));
        QVERIFY(m.records.hasColumn(u"HISTORICO"_s));
    }

    // The roll templates over those rows: day headers, day totals and the
    // period total with thousands separators.
    void templatesLayRowsOut_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("width");
        // The expected page width equals the roll width named in the file.
        QTest::newRow("80 mm") << u"Financeiro_bobina80.fr3"_s << 80.0;
        QTest::newRow("58 mm") << u"Financeiro_bobina58.fr3"_s << 58.0;
    }
    void templatesLayRowsOut()
    {
        QFETCH(QString, file);
        QFETCH(double, width);
        june();
        const cash::FinancialMovement m = cash::financialMovement(*m_db, QDate(2026, 6, 1), QDate(2026, 6, 30));
        // The two tables are named so the template's bands can bind to them: the movement rows and
        // the company row of the logon.
        const report::DataSources data{report::DataTable::fromResultSet(u"frxDBFinanceiro"_s, m.records),
                                       report::DataTable::fromResultSet(u"frxDBEmpresa"_s, companyRow(m_fx->logon))};
        QString error;
        const report::Document doc = report::prepareReport(file, data, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!doc.pages.isEmpty());
        // The prepared page takes the roll's width, 80 or 58.
        QCOMPARE(doc.pages.first().size.width(), width);
        const QStringList texts = doc.texts();
        // One day total for each of the three dates.
        QCOMPARE(texts.count(u"TOTAL DO DIA"_s), 3);
        QVERIFY(texts.contains(u"TOTAL PERIODO"_s));
        // The day total of June 1 is printed with a dot for thousands and a comma for decimals.
        QVERIFY2(texts.contains(u"1.234,67"_s), qPrintable(texts.join(u" | "_s))); // 01/06's day total
        // A single record is printed without a thousands separator: 1234.567 becomes 1234,57.
        QVERIFY(texts.contains(u"1234,57"_s));                                      // a record, "%2.2f"
        QVERIFY(texts.contains(u"21.234,87"_s));                                    // the period
        QVERIFY(texts.contains(u"N:0002 A"_s));
        // The record from the day before the range stays out of the printout.
        QVERIFY(!texts.contains(u"N:0001 FORA ANTES"_s));

        // An empty range: headers and totals of 0,00.
        const cash::FinancialMovement none = cash::financialMovement(*m_db, QDate(2026, 6, 30), QDate(2026, 6, 1));
        const report::Document empty = report::prepareReport(
            file,
            {report::DataTable::fromResultSet(u"frxDBFinanceiro"_s, none.records),
             report::DataTable::fromResultSet(u"frxDBEmpresa"_s, companyRow(m_fx->logon))},
            &error);
        const QStringList emptyTexts = empty.texts();
        // The title band still prints with no rows.
        QVERIFY(emptyTexts.contains(u"RELATÓRIO FINANCEIRA"_s));
        QVERIFY(emptyTexts.contains(u"TOTAL PERIODO"_s));
        // With no rows, the totals print as 0,00.
        QVERIFY2(emptyTexts.contains(u"0,00"_s), qPrintable(emptyTexts.join(u" | "_s)));
    }
};

QTEST_MAIN(TestFinancialReport)
#include "test_financialreport.moc"
