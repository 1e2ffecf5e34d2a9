// Reading and saving the billing and printing settings of the company row.
#include "core/app/database.h"
#include "core/stays/billingconfig.h"
#include "support/dbfixture.h"

#include <QTest>
#include "core/app/refusal.h"

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;

// Lets BillingConfig be a column of the data-driven refusal test.
Q_DECLARE_METATYPE(vellamar::BillingConfig)

class TestBillingConfig : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::LogonFixture> fx;
    Database *db = nullptr;
    Database *logon = nullptr;

    // Reads the five billing columns of one company row; rows are ordered by CAIXA, so row 0 is
    // the lowest cashier number.
    QVariantList stored(int row = 0)
    {
        const ResultSet rs = db->select(u"select TIPOTAXA, TOLERANCA, OPCAO, TIPO, IMPRESSORA from EMPRESA order by CAIXA"_s);
        QVariantList out;
        for (int c = 0; c < 5; ++c)
            out.append(rs.value(row, c));
        return out;
    }

    QVariantList storedOvernight(int row = 0)
    {
        const ResultSet rs =
            db->select(u"select PERNOITE, PERNOITEINICIO, PERNOITEFIM from EMPRESA order by CAIXA"_s);
        return {rs.value(row, 0), rs.value(row, 1), rs.value(row, 2)};
    }

private slots:
    // A new fixture is built before each test function and dropped after it; db and logon point
    // into it and must not be used after cleanup.
    void init()
    {
        fx = std::make_unique<test::LogonFixture>();
        db = fx->db.get();
        logon = &fx->logon;
    }
    void cleanup()
    {
        fx.reset();
    }

    void allNullReadsAsFirstChoices()
    {
        // Null columns read as the first choices, 0 and Visualizar, and the save that follows
        // writes those values over the nulls.
        db->exec(u"update EMPRESA set TIPOTAXA = null, TOLERANCA = null, OPCAO = null, TIPO = null, IMPRESSORA = null"_s);
        const BillingConfig c = loadBillingConfig(*logon);
        QCOMPARE(c.periodoMinimo, 0);
        QCOMPARE(c.tolerancia, 0);
        QCOMPARE(c.opcao, 0);
        QCOMPARE(c.tipo, 0);
        QCOMPARE(c.impressora, u"Visualizar"_s);
        saveBillingConfig(*logon, c);
        QCOMPARE(stored(), QVariantList({0, 0, 0, 0, u"Visualizar"_s}));
    }

    void valuesRead_data()
    {
        QTest::addColumn<int>("tipotaxa");
        QTest::addColumn<int>("toleranca");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("daily, 30 min, printer, 80 mm") << 5 << 2 << 1 << 1 << QList<int>{5, 2, 1, 1};
        QTest::newRow("2 hours, 15 min") << 1 << 1 << 0 << 0 << QList<int>{1, 1, 0, 0};
        // Values outside the choices read as the choice that means the same.
        QTest::newRow("out of range") << 9 << 7 << 3 << 2 << QList<int>{0, 0, 0, 0};
        QTest::newRow("negative") << -1 << -1 << -1 << -1 << QList<int>{0, 0, 0, 0};
    }
    void valuesRead()
    {
        QFETCH(int, tipotaxa);
        QFETCH(int, toleranca);
        QFETCH(int, opcao);
        QFETCH(int, tipo);
        QFETCH(QList<int>, expected);
        db->exec(u"update EMPRESA set TIPOTAXA = :a, TOLERANCA = :b, OPCAO = :c, TIPO = :d, IMPRESSORA = 'EPSON'"_s,
                 {{"a", tipotaxa}, {"b", toleranca}, {"c", opcao}, {"d", tipo}});
        const BillingConfig c = loadBillingConfig(*logon);
        QCOMPARE(QList<int>({c.periodoMinimo, c.tolerancia, c.opcao, c.tipo}), expected);
        // The printer name is read back as stored, without a change of case.
        QCOMPARE(c.impressora, u"EPSON"_s);
    }

    void savesEveryRowAndQuotesIntact()
    {
        // A second row with CAIXA 1 shows that a save writes every company row, not only the
        // first.
        db->exec(u"insert into EMPRESA (CAIXA, TIPOTAXA) values (1, 3)"_s);
        BillingConfig c;
        c.periodoMinimo = 4;
        c.tolerancia = 1;
        c.opcao = 1;
        c.tipo = 1;
        c.impressora = u"Impressora d'Água 'balcão'"_s;
        saveBillingConfig(*logon, c);
        for (int row : {0, 1})
            QCOMPARE(stored(row), QVariantList({4, 1, 1, 1, u"Impressora d'Água 'balcão'"_s}));
        QCOMPARE(loadBillingConfig(*logon).impressora, c.impressora);
    }

    void refusesBadValuesAndSavesNothing_data()
    {
        QTest::addColumn<BillingConfig>("config");
        QTest::addColumn<QString>("reason");
        BillingConfig longName;
        longName.periodoMinimo = 3;
        longName.impressora = QString(51, u'X');
        QTest::newRow("printer name of 51 characters") << longName << u"50 caracteres"_s;
        BillingConfig none;
        none.periodoMinimo = 2;
        none.tolerancia = -1;
        QTest::newRow("no tolerance chosen") << none << u"Tolerância"_s;
        BillingConfig sameHours;
        sameHours.pernoite = true;
        sameHours.pernoiteInicio = QTime(12, 0);
        // The end is 30 seconds after the start; times are kept to the minute, so the two hours
        // count as equal.
        sameHours.pernoiteFim = QTime(12, 0, 30);
        QTest::newRow("overnight on, start equal to end") << sameHours << u"não pode ser igual"_s;
        BillingConfig noHour;
        // An end that is not a valid time is refused before anything is written.
        noHour.pernoiteFim = QTime();
        QTest::newRow("overnight end not a time") << noHour << u"horários do pernoite"_s;
    }
    void refusesBadValuesAndSavesNothing()
    {
        QFETCH(BillingConfig, config);
        QFETCH(QString, reason);
        const QVariantList before = stored();
        const QVariantList overnightBefore = storedOvernight();
        try {
            saveBillingConfig(*logon, config);
            QFAIL("saved a bad configuration");
        } catch (const Refusal &e) {
            // e.what() gives the failing message when the reason is not found.
            QVERIFY2(e.message().contains(reason), e.what());
        }
        // Both groups of columns must be unchanged after a refusal, not only those the bad value
        // belongs to.
        QCOMPARE(stored(), before);
        QCOMPARE(storedOvernight(), overnightBefore);
    }

    void fiftyCharactersAreAccepted()
    {
        BillingConfig c;
        // Ç takes two bytes in UTF-8, so 50 of them being accepted shows that the limit counts
        // characters.
        c.impressora = QString(50, u'Ç');
        saveBillingConfig(*logon, c);
        QCOMPARE(stored().at(4).toString(), c.impressora);
    }

    // The overnight rate: off with 20:00 and 12:00 until the house sets it;
    // what is saved reads back the same, on every company row.
    void overnightRoundTrip()
    {
        db->exec(u"update EMPRESA set PERNOITE = null, PERNOITEINICIO = null, PERNOITEFIM = null"_s);
        BillingConfig c = loadBillingConfig(*logon);
        QVERIFY(!c.pernoite);
        QCOMPARE(c.pernoiteInicio, QTime(20, 0));
        QCOMPARE(c.pernoiteFim, QTime(12, 0));

        db->exec(u"insert into EMPRESA (CAIXA, TIPOTAXA) values (1, 3)"_s);
        c.pernoite = true;
        // The seconds are dropped: 21:30:45 is stored and read back as 21:30.
        c.pernoiteInicio = QTime(21, 30, 45); // kept to the minute
        c.pernoiteFim = QTime(11, 0);
        saveBillingConfig(*logon, c);
        for (int row : {0, 1})
            QCOMPARE(storedOvernight(row), QVariantList({1, QTime(21, 30), QTime(11, 0)}));
        const BillingConfig back = loadBillingConfig(*logon);
        QVERIFY(back.pernoite);
        QCOMPARE(back.pernoiteInicio, QTime(21, 30));
        QCOMPARE(back.pernoiteFim, QTime(11, 0));

        // Turned off, the hours stay as the house set them, and equal hours
        // are no fault while the rate is off.
        c.pernoite = false;
        c.pernoiteFim = QTime(21, 30);
        saveBillingConfig(*logon, c);
        // PERNOITE is stored as 0 or 1, and turning it off leaves the hours in place.
        QCOMPARE(storedOvernight(), QVariantList({0, QTime(21, 30), QTime(21, 30)}));
        QVERIFY(!loadBillingConfig(*logon).pernoite);
    }

    // Every statement is one unit: the overnight settings failing leave the
    // others as they were.
    void overnightFailureRollsBackTheRest()
    {
        db->exec(u"create exception E_TESTE 'falha de teste'"_s);
        // The trigger fails any update that would set PERNOITEINICIO to 03:03, so only the
        // overnight part of the save can fail.
        db->exec(u"create trigger T_TESTE for EMPRESA before update as begin "
                 "if (new.PERNOITEINICIO = '03:03') then exception E_TESTE; end"_s);
        const QVariantList before = stored();
        const QVariantList overnightBefore = storedOvernight();
        BillingConfig c;
        c.periodoMinimo = 5;
        c.impressora = u"OUTRA"_s;
        c.pernoite = true;
        c.pernoiteInicio = QTime(3, 3);
        // A database failure comes out as DbError, not as a Refusal, and the billing columns
        // written with it must also be rolled back.
        QVERIFY_THROWS_EXCEPTION(DbError, saveBillingConfig(*logon, c));
        QCOMPARE(stored(), before);
        QCOMPARE(storedOvernight(), overnightBefore);
    }

    // Both statements are one unit: a failure of the second leaves the
    // minimum period as it was too.
    void secondStatementFailureRollsBackTheFirst()
    {
        db->exec(u"create exception E_TESTE 'falha de teste'"_s);
        // This trigger fails only when IMPRESSORA is FALHA, so the statement carrying the printer
        // fails after the other one has run.
        db->exec(u"create trigger T_TESTE for EMPRESA before update as begin "
                 "if (new.IMPRESSORA = 'FALHA') then exception E_TESTE; end"_s);
        const QVariantList before = stored();
        BillingConfig c;
        c.periodoMinimo = 5;
        c.impressora = u"FALHA"_s;
        QVERIFY_THROWS_EXCEPTION(DbError, saveBillingConfig(*logon, c));
        QCOMPARE(stored(), before);
        // After the failure a valid save still goes through, and the minimum period 5 lands in
        // TIPOTAXA, column 0 of stored.
        c.impressora = u"Visualizar"_s;
        saveBillingConfig(*logon, c);
        QCOMPARE(stored().at(0), QVariant(5));
    }
};


QTEST_GUILESS_MAIN(TestBillingConfig)
#include "test_billingconfig.moc"
