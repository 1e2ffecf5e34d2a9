// The stay charge, hourly and daily, as one table of stays.
#include "core/stays/staycharge.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar::stays;

namespace {

QString line(const QString &description, const QString &amount)
{
    return description.leftJustified(29, u' ', true) + amount.rightJustified(9, u' ');
}

QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), Qt::UTC);
}

} // namespace

class TestStayCharge : public QObject
{
    Q_OBJECT

private slots:
    void charge_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QDateTime>("entry");
        QTest::addColumn<QDateTime>("exit");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("additional");
        QTest::addColumn<QString>("stayLine");
        QTest::addColumn<QString>("excessLine");
        QTest::addColumn<QString>("estadia");
        QTest::addColumn<QString>("excedente");
        QTest::addColumn<double>("excedenteValor");
        QTest::addColumn<double>("total");

        // V = 50,00 and A = 12,50 throughout.
        const QString stay2 = line(u"Estadia mínima (até 02h)"_s, u"50,00"_s);
        const QString rec2 = u"ESTADIA MÍNIMA (ATÉ 02H) "_s;
        QTest::newRow("2h10 min 2h tol 15") << u"02"_s << 15 << at(10, 10, 0) << at(10, 12, 10)
            << u"02:10"_s << u"02"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        QTest::newRow("2h15 is within tolerance 15") << u"02"_s << 15 << at(10, 10, 0) << at(10, 12, 15)
            << u"02:15"_s << u"02"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        QTest::newRow("2h16 beyond tolerance 15") << u"02"_s << 15 << at(10, 10, 0) << at(10, 12, 16)
            << u"02:16"_s << u"03"_s << u"02"_s << u"01"_s << stay2
            << line(u"Excedente (01h adicionais)"_s, u"12,50"_s) << rec2 << u"EXCEDENTE (01H )         "_s
            << 12.5 << 62.5;
        QTest::newRow("0h40 is one hour, minimum V") << u"02"_s << 15 << at(10, 10, 0) << at(10, 10, 40)
            << u"00:40"_s << u"01"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        QTest::newRow("2h00m59s tol 0 counts 120 minutes") << u"02"_s << 0 << at(10, 10, 0) << at(10, 12, 0, 59)
            << u"02:00"_s << u"02"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        QTest::newRow("2h01 tol 0 is three hours") << u"02"_s << 0 << at(10, 10, 0) << at(10, 12, 1)
            << u"02:01"_s << u"03"_s << u"02"_s << u"01"_s << stay2
            << line(u"Excedente (01h adicionais)"_s, u"12,50"_s) << rec2 << u"EXCEDENTE (01H )         "_s
            << 12.5 << 62.5;
        QTest::newRow("2h30 within tolerance 30") << u"02"_s << 30 << at(10, 10, 0) << at(10, 12, 30)
            << u"02:30"_s << u"02"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        QTest::newRow("0 minutes pays the minimum") << u"01"_s << 0 << at(10, 10, 0) << at(10, 10, 0)
            << u"00:00"_s << u"00"_s << u"01"_s << u"00"_s << line(u"Estadia mínima (até 01h)"_s, u"50,00"_s)
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << u"ESTADIA MÍNIMA (ATÉ 01H) "_s
            << u"EXCEDENTE (00H )         "_s << 0.0 << 50.0;
        QTest::newRow("26h05 min 4h tol 0") << u"04"_s << 0 << at(10, 8, 0) << at(11, 10, 5)
            << u"26:05"_s << u"27"_s << u"04"_s << u"23"_s << line(u"Estadia mínima (até 04h)"_s, u"50,00"_s)
            << line(u"Excedente (23h adicionais)"_s, u"287,50"_s) << u"ESTADIA MÍNIMA (ATÉ 04H) "_s
            << u"EXCEDENTE (23H )         "_s << 287.5 << 337.5;
        QTest::newRow("exit before entry counts the distance") << u"01"_s << 0 << at(10, 12, 30) << at(10, 10, 0)
            << u"02:30"_s << u"03"_s << u"01"_s << u"02"_s << line(u"Estadia mínima (até 01h)"_s, u"50,00"_s)
            << line(u"Excedente (02h adicionais)"_s, u"25,00"_s) << u"ESTADIA MÍNIMA (ATÉ 01H) "_s
            << u"EXCEDENTE (02H )         "_s << 25.0 << 75.0;

        const QString stayD = line(u"Estadia mínima (1 diária)"_s, u"50,00"_s);
        const QString recD = u"ESTADIA MÍNIMA 1 DIÁRIA  "_s;
        QTest::newRow("daily 23:50 to 00:10 is one day") << u"24"_s << 30 << at(10, 23, 50) << at(11, 0, 10)
            << QString() << u"01"_s << u"1"_s << u"00"_s << stayD
            << line(u"Excedente (0 diária adicional)"_s, u"0,00"_s) << recD << u"EXCEDENTE (00 DIÁRIA(S) )"_s
            << 0.0 << 50.0;
        QTest::newRow("daily 14:00 to two days later 11:00") << u"24"_s << 0 << at(10, 14, 0) << at(12, 11, 0)
            << QString() << u"02"_s << u"1"_s << u"01"_s << stayD
            << line(u"Excedente (01 diária(s) adicionais)"_s, u"12,50"_s) << recD
            << u"EXCEDENTE (01 DIÁRIA(S) )"_s << 12.5 << 62.5;
        QTest::newRow("daily same date is one day") << u"24"_s << 0 << at(10, 8, 0) << at(10, 23, 59)
            << QString() << u"01"_s << u"1"_s << u"00"_s << stayD
            << line(u"Excedente (0 diária adicional)"_s, u"0,00"_s) << recD << u"EXCEDENTE (00 DIÁRIA(S) )"_s
            << 0.0 << 50.0;
    }

    void charge()
    {
        QFETCH(QString, period);
        QFETCH(int, tolerance);
        QFETCH(QDateTime, entry);
        QFETCH(QDateTime, exit);
        StayChargeInput in;
        in.entry = entry;
        in.exit = exit;
        in.period = period;
        in.toleranceMinutes = tolerance;
        in.valor = 50.0;
        in.adicional = 12.5;
        const StayCharge c = computeStayCharge(in);

        QCOMPARE(c.daily, period == u"24"_s);
        QTEST(c.duration, "duration");
        QTEST(c.chargedText, "charged");
        QTEST(c.minimumText, "minimum");
        QTEST(c.additionalText, "additional");
        QTEST(c.stayLine, "stayLine");
        QTEST(c.excessLine, "excessLine");
        QTEST(c.estadia, "estadia");
        QTEST(c.excedente, "excedente");
        QCOMPARE(c.estadiaValor, 50.0);
        QTEST(c.excedenteValor, "excedenteValor");
        QTEST(c.stayTotal, "total");
        // What the lines show is what is charged: total = V + E x A.
        QCOMPARE(c.stayTotal, c.estadiaValor + c.excedenteValor);
        QCOMPARE(c.stayLine.size(), 38);
        if (c.daily) {
            // A receipt for days carries the dates, which the times alone do not tell.
            QCOMPARE(c.entradaText, entry.toString(u"dd/MM/yyyy HH:mm"_s));
            QCOMPARE(c.saidaText, exit.toString(u"dd/MM/yyyy HH:mm"_s));
        } else {
            QCOMPARE(c.entradaText, entry.time().toString(u"HH:mm:ss"_s));
            QCOMPARE(c.saidaText, exit.time().toString(u"HH:mm:ss"_s));
        }
    }

    void toleranceSetting()
    {
        QCOMPARE(toleranceMinutes(0), 0);
        QCOMPARE(toleranceMinutes(1), 15);
        QCOMPARE(toleranceMinutes(2), 30);
        QCOMPARE(toleranceMinutes(7), 0);
    }

    void stayTextOfPayment()
    {
        QCOMPARE(stayText(QTime(14, 5, 33), QTime(16, 20, 1)), u"Permanencia : 14:05 a 16:20"_s);
    }
};

QTEST_GUILESS_MAIN(TestStayCharge)
#include "test_staycharge.moc"
