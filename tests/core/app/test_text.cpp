#include "core/app/text.h"
#include "core/app/refusal.h"

#include <QTest>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;

class TestText : public QObject
{
    Q_OBJECT
private slots:
    void valorSql_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two") << 2.0 << u"2.000"_s;
        QTest::newRow("negative quarter") << -0.25 << u"-0.250"_s;
        QTest::newRow("thousands not grouped") << 1234.5 << u"1234.500"_s;
        QTest::newRow("rounds half up") << 3.4565 << u"3.457"_s;
        QTest::newRow("zero") << 0.0 << u"0.000"_s;
    }
    void valorSql()
    {
        QFETCH(double, x);
        QFETCH(QString, expected);
        QCOMPARE(ValorSQL(x), expected);
    }

    void dataSql_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two-digit year") << u"05/03/26"_s << u"'03/05/2026'"_s;
        QTest::newRow("four-digit year") << u"31/12/1999"_s << u"'12/31/1999'"_s;
        QTest::newRow("year 80 is last century") << u"01/02/80"_s << u"'02/01/1980'"_s;
    }
    void dataSql()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(DataSQL(input), expected);
    }

    void dataSqlRejectsNonDates()
    {
        QVERIFY_THROWS_EXCEPTION(Refusal, DataSQL(u"31/02/26"_s));
        QVERIFY_THROWS_EXCEPTION(Refusal, DataSQL(u"hoje"_s));
    }

    void alinha_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("direita 10") << AlinhaDireita(u"0.00"_s, 10, 3.5) << (QString(6, u' ') + u"3,50"_s);
        QTest::newRow("direita 30 caps at 19") << AlinhaDireita(u"0.00"_s, 30, 3.5) << (QString(19, u' ') + u"3,50"_s);
        QTest::newRow("direita too narrow") << AlinhaDireita(u"0.00"_s, 2, 1234.5) << u"1234,50"_s;
        QTest::newRow("direita grouped") << AlinhaDireita(u"#,##0.00"_s, 10, 1234.5) << u"  1.234,50"_s;
        QTest::newRow("esquerda cut") << AlinhaEsquerda(u"CERVEJA"_s, 4) << u"CERV"_s;
        QTest::newRow("esquerda pad") << AlinhaEsquerda(u"CERVEJA"_s, 10) << u"CERVEJA   "_s;
        QTest::newRow("replica") << Replica(u"-="_s, 3) << u"-=-=-="_s;
        QTest::newRow("replica zero") << Replica(u"-"_s, 0) << QString();
        QTest::newRow("replica negative") << Replica(u"-"_s, -2) << QString();
    }
    void alinha()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void foldingAndTrimming()
    {
        QCOMPARE(upperAZ(u"aviso ção"_s), u"AVISO çãO"_s);
        QCOMPARE(trimCtl(u"\t  aviso \r\n"_s), u"aviso"_s);
        QCOMPARE(upperAZ(trimCtl(u"  mínima "_s)), u"MíNIMA"_s);
    }

    void decimalComma()
    {
        bool ok = false;
        QCOMPARE(parseDecimalComma(u"12,5"_s, &ok), 12.5);
        QVERIFY(ok);
        QCOMPARE(parseDecimalComma(u"0"_s, &ok), 0.0);
        QVERIFY(ok);
        parseDecimalComma(u"1.5"_s, &ok);
        QVERIFY(!ok);
        parseDecimalComma(u"1,2,3"_s, &ok);
        QVERIFY(!ok);
        QCOMPARE(money(1234.5), u"1234,50"_s);
        QCOMPARE(sqlQuote(u"D'Ávila"_s), u"'D''Ávila'"_s);
    }
};

QTEST_APPLESS_MAIN(TestText)
#include "test_text.moc"
