// Amounts in whole cents: the one rounding rule, arithmetic that stays
// exact where doubles drift, and the way amounts cross the database.
#include "core/app/money.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

// Each `*_data` slot fills a table of named rows, and QtTest runs the slot of the same name
// without the suffix once per row, fetching each column by its name.
class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix how a reais double becomes cents. Halves go away from zero on both signs. NaN
    // and infinity give 0. Finite values beyond the qint64 range clamp to its limits instead of
    // wrapping.
    void rounding_data()
    {
        QTest::addColumn<double>("reais");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("whole") << 64.5 << qint64(6450);
        QTest::newRow("half cent up") << 0.005 << qint64(1);
        QTest::newRow("half cent typed as 0,285") << 0.285 << qint64(29); // 28,4999… as a double
        QTest::newRow("just under a half") << 0.0049 << qint64(0);
        QTest::newRow("negative half away from zero") << -0.005 << qint64(-1);
        // 3 * 0.333 is 0.999 reais, which is 99.9 cents, so it rounds up to 100 cents.
        QTest::newRow("three thirds") << 3 * 0.333 << qint64(100);
        // 9999999.99 is the amount bound used elsewhere; it must still land on exactly 999999999
        // cents.
        QTest::newRow("largest amount") << 9999999.99 << qint64(999999999);
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("beyond whole cents") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("beyond whole cents, negative") << -1e300 << std::numeric_limits<qint64>::min();
    }
    void rounding()
    {
        QFETCH(double, reais);
        QFETCH(qint64, cents);
        QCOMPARE(Money::fromReais(reais).cents(), cents);
    }

    // Ten payments of 0,10 are exactly 1,00 (as doubles they are not).
    void sumsAreExact()
    {
        Money sum;
        // The same ten additions done in plain doubles act as a control: the QVERIFY below
        // confirms that double addition really misses 1.0, so the Money comparison shows
        // something.
        double drift = 0;
        for (int i = 0; i < 10; ++i) {
            sum += 0.10_reais;
            drift += 0.10;
        }
        QVERIFY(drift != 1.0);
        QCOMPARE(sum, 1_reais);
        QCOMPARE(sum - 0.30_reais, 0.70_reais);
        // Multiplying by a count keeps whole cents: 1250 * 3 = 3750.
        QCOMPARE(12.5_reais * 3, 37.5_reais);
        QVERIFY(0.01_reais > Money());
        QVERIFY((50_reais - 64.5_reais).isNegative());
        // 5000 - 6450 = -1450 cents; negated it is 1450, shown with a decimal comma and two
        // places.
        QCOMPARE((-(50_reais - 64.5_reais)).text(), u"14,50"_s);
        // 123456 cents shows as "1234,56", with no thousands separator.
        QCOMPARE(Money::fromCents(123456).text(), u"1234,56"_s);
    }

    void fromVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("cents");
        // A typed-but-null double and an invalid QVariant both read as zero cents, and so does
        // text that is not a number.
        QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << qint64(0);
        QTest::newRow("invalid") << QVariant() << qint64(0);
        QTest::newRow("double") << QVariant(20.5) << qint64(2050);
        QTest::newRow("text") << QVariant(u"abc"_s) << qint64(0);
    }
    void fromVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, cents);
        QCOMPARE(Money::fromVariant(value).cents(), cents);
    }

    // Written to a NUMERIC(15,2) column and read back, an amount is the same
    // number of cents, on both engines.
    void roundTripThroughTheDatabase_data() { ModeDatabases::addRows(); }
    // Each row from ModeDatabases::addRows gives a server flag; server rows first go through
    // VELLAMAR_REQUIRE_SERVER, and the fixture logs on to testServer() instead of an embedded
    // file.
    void roundTripThroughTheDatabase()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        LogonFixture fx(server ? testServer() : QString());
        const Money amounts[] = {0.01_reais, 0.29_reais, 1234.56_reais, 9999999.99_reais, -14.5_reais};
        int id = 0;
        // IDs run from 1 to 5 in array order, so "order by ID" returns row r for amounts[r].
        for (const Money m : amounts)
            fx.db->exec(u"insert into FINANCEIRO (ID, VALOR) values (:id, :v)"_s, {{"id", ++id}, {"v", m.toVariant()}});
        const ResultSet rs = fx.db->select(u"select VALOR from FINANCEIRO order by ID"_s);
        QCOMPARE(rs.rowCount(), int(std::size(amounts)));
        for (int r = 0; r < rs.rowCount(); ++r)
            QCOMPARE(Money::fromVariant(rs.value(r, 0)).cents(), amounts[r].cents());
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication and runs every private slot of
// TestMoney.
QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
