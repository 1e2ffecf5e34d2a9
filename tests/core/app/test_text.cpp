/*
 * Exercises the plain-text helpers: short dates read against a fixed reference day, right and left
 * alignment with pt-BR number formatting, repetition, a-z upper-casing and control trimming,
 * decimal-comma parsing, money text and SQL quoting. The alignment rows are computed in the data
 * function, and the test function only compares them.
 */
#include "core/app/text.h"
#include "core/app/refusal.h"

#include <QDate>
#include <QTest>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;

class TestText : public QObject
{
    Q_OBJECT
private slots:
    void shortDates_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("two-digit year") << u"05/03/26"_s << QDate(2026, 3, 5);
        QTest::newRow("four-digit year") << u"31/12/1999"_s << QDate(1999, 12, 31);
        QTest::newRow("year 80 is last century") << u"01/02/80"_s << QDate(1980, 2, 1);
        QTest::newRow("no such day") << u"31/02/26"_s << QDate();
        QTest::newRow("not a date") << u"hoje"_s << QDate();
    }
    void shortDates()
    {
        QFETCH(QString, input);
        QFETCH(QDate, expected);
        // The reference day is fixed so the two-digit-year rows stay stable: per the rows, "26"
        // becomes 2026 and "80" becomes 1980, while impossible or non-date text gives a null
        // QDate.
        QCOMPARE(parseShortDate(input, QDate(2026, 12, 13)), expected);
    }

    void alinha_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // "0.00" formats with a decimal comma, so 3.5 becomes "3,50" (4 characters), and width 10
        // pads it with 6 leading spaces. A width of 30 still gives only 19 spaces, and a value
        // wider than the width comes back unpadded.
        QTest::newRow("direita 10") << AlinhaDireita(u"0.00"_s, 10, 3.5) << (QString(6, u' ') + u"3,50"_s);
        QTest::newRow("direita 30 caps at 19") << AlinhaDireita(u"0.00"_s, 30, 3.5) << (QString(19, u' ') + u"3,50"_s);
        QTest::newRow("direita too narrow") << AlinhaDireita(u"0.00"_s, 2, 1234.5) << u"1234,50"_s;
        QTest::newRow("direita grouped") << AlinhaDireita(u"#,##0.00"_s, 10, 1234.5) << u"  1.234,50"_s;
        // Left alignment cuts to the width or pads on the right with spaces.
        QTest::newRow("esquerda cut") << AlinhaEsquerda(u"CERVEJA"_s, 4) << u"CERV"_s;
        QTest::newRow("esquerda pad") << AlinhaEsquerda(u"CERVEJA"_s, 10) << u"CERVEJA   "_s;
        QTest::newRow("replica") << Replica(u"-="_s, 3) << u"-=-=-="_s;
        // A zero or negative count gives an empty string.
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
        // upperAZ folds only a to z, so "ç" and "ã" stay lower-case.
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
        // A dot is not taken as the decimal separator, and a second comma fails too, both reported
        // through ok.
        parseDecimalComma(u"1.5"_s, &ok);
        QVERIFY(!ok);
        parseDecimalComma(u"1,2,3"_s, &ok);
        QVERIFY(!ok);
        QCOMPARE(money(1234.5), u"1234,50"_s);
        // The apostrophe is doubled and the whole text wrapped in single quotes.
        QCOMPARE(sqlQuote(u"D'Ávila"_s), u"'D''Ávila'"_s);
    }
};

QTEST_APPLESS_MAIN(TestText)
#include "test_text.moc"
