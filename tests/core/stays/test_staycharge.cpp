// The stay charge, hourly and daily, as one table of stays.
#include "core/stays/staycharge.h"
#include "support/moneycompare.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::stays;

namespace {

// Pads the description to 29 characters, cutting off anything longer, and right-aligns the amount
// in 9 characters without cutting it. A line is therefore 38 characters whenever the amount fits
// in 9, which is the width the tests assert for each stay line.
QString line(const QString &description, const QString &amount)
{
    return description.leftJustified(29, u' ', true) + amount.rightJustified(9, u' ');
}

// Builds every moment in one fixed month and year, in UTC, so no daylight-saving shift can change
// the distance between entry and exit. Seconds default to zero so most rows fall on whole minutes.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), Qt::UTC);
}

} // namespace

// Data-driven Qt test: each `_data` slot fills a table of rows, and its matching slot runs once
// per row, reading the columns with QFETCH and comparing them with QTEST.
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
        // The money columns are plain doubles here; the test slot turns them into Money with
        // fromReais before comparing.
        QTest::addColumn<double>("excedenteValor");
        QTest::addColumn<double>("total");

        // V = 50,00 and A = 12,50 throughout.
        const QString stay2 = line(u"Estadia mínima (até 02h)"_s, u"50,00"_s);
        // Receipt fields are 25 characters wide, so this label keeps its trailing space to fill
        // the width.
        const QString rec2 = u"ESTADIA MÍNIMA (ATÉ 02H) "_s;
        // 130 minutes against a 2-hour minimum: the 10 minutes over fall inside the 15-minute
        // tolerance, so 2 hours are charged, with no excess and a total of V = 50,00.
        QTest::newRow("2h10 min 2h tol 15") << u"02"_s << 15 << at(10, 10, 0) << at(10, 12, 10)
            << u"02:10"_s << u"02"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        // Exactly 15 minutes over still counts as within tolerance, so the tolerance bound is
        // inclusive.
        QTest::newRow("2h15 is within tolerance 15") << u"02"_s << 15 << at(10, 10, 0) << at(10, 12, 15)
            << u"02:15"_s << u"02"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        // 16 minutes over exceeds the tolerance, so the stay rounds up to 3 hours. That is 1 hour
        // past the minimum, so E = 1, A = 12,50 and the total is 62,50.
        QTest::newRow("2h16 beyond tolerance 15") << u"02"_s << 15 << at(10, 10, 0) << at(10, 12, 16)
            << u"02:16"_s << u"03"_s << u"02"_s << u"01"_s << stay2
            << line(u"Excedente (01h adicionais)"_s, u"12,50"_s) << rec2 << u"EXCEDENTE (01H )         "_s
            << 12.5 << 62.5;
        // 40 minutes rounds up to 1 charged hour, which is below the 2-hour minimum. The excess
        // stays at 00 instead of going negative, and V is still paid.
        QTest::newRow("0h40 is one hour, minimum V") << u"02"_s << 15 << at(10, 10, 0) << at(10, 10, 40)
            << u"00:40"_s << u"01"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        // With tolerance 0, the 59 seconds after two hours are dropped. The stay counts as 120
        // minutes, shows as 02:00 and is not rounded up to a third hour.
        QTest::newRow("2h00m59s tol 0 counts 120 minutes") << u"02"_s << 0 << at(10, 10, 0) << at(10, 12, 0, 59)
            << u"02:00"_s << u"02"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        // With tolerance 0, a single minute past the minimum already adds a whole hour.
        QTest::newRow("2h01 tol 0 is three hours") << u"02"_s << 0 << at(10, 10, 0) << at(10, 12, 1)
            << u"02:01"_s << u"03"_s << u"02"_s << u"01"_s << stay2
            << line(u"Excedente (01h adicionais)"_s, u"12,50"_s) << rec2 << u"EXCEDENTE (01H )         "_s
            << 12.5 << 62.5;
        QTest::newRow("2h30 within tolerance 30") << u"02"_s << 30 << at(10, 10, 0) << at(10, 12, 30)
            << u"02:30"_s << u"02"_s << u"02"_s << u"00"_s << stay2
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << rec2 << u"EXCEDENTE (00H )         "_s
            << 0.0 << 50.0;
        // A stay of zero length is charged as 00 hours but still pays the minimum V.
        QTest::newRow("0 minutes pays the minimum") << u"01"_s << 0 << at(10, 10, 0) << at(10, 10, 0)
            << u"00:00"_s << u"00"_s << u"01"_s << u"00"_s << line(u"Estadia mínima (até 01h)"_s, u"50,00"_s)
            << line(u"Excedente (00h adicionais)"_s, u"0,00"_s) << u"ESTADIA MÍNIMA (ATÉ 01H) "_s
            << u"EXCEDENTE (00H )         "_s << 0.0 << 50.0;
        // From 08:00 to 10:05 the next day is 26h05, shown without wrapping at 24. It rounds up to
        // 27 hours; minus the 4-hour minimum that leaves 23 × 12,50 = 287,50, for a total of
        // 337,50.
        QTest::newRow("26h05 min 4h tol 0") << u"04"_s << 0 << at(10, 8, 0) << at(11, 10, 5)
            << u"26:05"_s << u"27"_s << u"04"_s << u"23"_s << line(u"Estadia mínima (até 04h)"_s, u"50,00"_s)
            << line(u"Excedente (23h adicionais)"_s, u"287,50"_s) << u"ESTADIA MÍNIMA (ATÉ 04H) "_s
            << u"EXCEDENTE (23H )         "_s << 287.5 << 337.5;
        // When exit is before entry, the absolute distance is used: 2h30 rounds to 3 hours, minus
        // the 1-hour minimum leaves 2 × 12,50 = 25,00, for a total of 75,00.
        QTest::newRow("exit before entry counts the distance") << u"01"_s << 0 << at(10, 12, 30) << at(10, 10, 0)
            << u"02:30"_s << u"03"_s << u"01"_s << u"02"_s << line(u"Estadia mínima (até 01h)"_s, u"50,00"_s)
            << line(u"Excedente (02h adicionais)"_s, u"25,00"_s) << u"ESTADIA MÍNIMA (ATÉ 01H) "_s
            << u"EXCEDENTE (02H )         "_s << 25.0 << 75.0;

        // Period "24" selects daily mode. Its duration text is empty, and its minimum text is the
        // single digit "1" rather than a two-digit hour count.
        const QString stayD = line(u"Estadia mínima (1 diária)"_s, u"50,00"_s);
        const QString recD = u"ESTADIA MÍNIMA 1 DIÁRIA  "_s;
        // Twenty minutes across midnight is charged as one day, not two. With no excess, the line
        // reads "0 diária adicional", unlike the "(01 diária(s))" form used when there is an
        // excess.
        QTest::newRow("daily 23:50 to 00:10 is one day") << u"24"_s << 30 << at(10, 23, 50) << at(11, 0, 10)
            << QString() << u"01"_s << u"1"_s << u"00"_s << stayD
            << line(u"Excedente (0 diária adicional)"_s, u"0,00"_s) << recD << u"EXCEDENTE (00 DIÁRIA(S) )"_s
            << 0.0 << 50.0;
        // Forty-five hours across two dates is charged as 2 days. Minus the 1-day minimum, that
        // leaves 1 excess day at A, for 62,50.
        QTest::newRow("daily 14:00 to two days later 11:00") << u"24"_s << 0 << at(10, 14, 0) << at(12, 11, 0)
            << QString() << u"02"_s << u"1"_s << u"01"_s << stayD
            << line(u"Excedente (01 diária(s))"_s, u"12,50"_s) << recD
            << u"EXCEDENTE (01 DIÁRIA(S) )"_s << 12.5 << 62.5;
        // Almost a full day on one date is still one day.
        QTest::newRow("daily same date is one day") << u"24"_s << 0 << at(10, 8, 0) << at(10, 23, 59)
            << QString() << u"01"_s << u"1"_s << u"00"_s << stayD
            << line(u"Excedente (0 diária adicional)"_s, u"0,00"_s) << recD << u"EXCEDENTE (00 DIÁRIA(S) )"_s
            << 0.0 << 50.0;
    }

    // Every row uses V = 50,00 and A = 12,50. Only the period, tolerance and the two moments vary
    // from row to row.
    void charge()
    {
        QFETCH(QString, period);
        QFETCH(int, tolerance);
        QFETCH(QDateTime, entry);
        QFETCH(QDateTime, exit);
        StayChargeInput in;
        in.entry = entry;
        in.exit = exit;
        // The period column is text so that rows read like the stored setting; "24" becomes
        // periodHours 24.
        in.rules.periodHours = period.toInt();
        in.rules.toleranceMinutes = tolerance;
        in.valor = 50_reais;
        in.adicional = 12.5_reais;
        const StayCharge c = computeStayCharge(in);

        // Daily mode is expected exactly when the period is 24 hours.
        QCOMPARE(c.daily, period == u"24"_s);
        QTEST(c.duration, "duration");
        QTEST(c.chargedText, "charged");
        QTEST(c.minimumText, "minimum");
        QTEST(c.additionalText, "additional");
        QTEST(c.stayLine, "stayLine");
        QTEST(c.excessLine, "excessLine");
        QTEST(c.estadia, "estadia");
        QTEST(c.excedente, "excedente");
        QFETCH(double, excedenteValor);
        QFETCH(double, total);
        // In every row of this table the minimum charge is V itself, whatever the length of the
        // stay.
        QCOMPARE(c.estadiaValor, 50_reais);
        QCOMPARE(c.excedenteValor, Money::fromReais(excedenteValor));
        QCOMPARE(c.stayTotal, Money::fromReais(total));
        // What the lines show is what is charged: total = V + E x A.
        QCOMPARE(c.stayTotal, c.estadiaValor + c.excedenteValor);
        // The fixed 29 + 9 layout from line() must hold for every stay line the code produces.
        QCOMPARE(c.stayLine.size(), 38);
        if (c.daily) {
            // A receipt for days carries the dates, which the times alone do not tell.
            QCOMPARE(c.entradaText, entry.toString(u"dd/MM/yyyy HH:mm"_s));
            QCOMPARE(c.saidaText, exit.toString(u"dd/MM/yyyy HH:mm"_s));
        } else {
            // Hourly receipts show only the clock time, with seconds, of each moment.
            QCOMPARE(c.entradaText, entry.time().toString(u"HH:mm:ss"_s));
            QCOMPARE(c.saidaText, exit.time().toString(u"HH:mm:ss"_s));
        }
    }

    // The overnight rate. V = 50,00, A = 12,50, minimum 2 hours; the
    // night from 20:00 to 12:00 unless a row says otherwise.
    void overnight_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QDateTime>("entry");
        QTest::addColumn<QDateTime>("exit");
        QTest::addColumn<bool>("overnight");
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QString>("additional");
        QTest::addColumn<QString>("stayLine");
        QTest::addColumn<QString>("excessLine");
        QTest::addColumn<QString>("estadia");
        QTest::addColumn<QString>("excedente");
        QTest::addColumn<double>("total");

        // The default night window is 20:00 to 12:00. It crosses midnight, so it ends on the day
        // after it starts.
        const QTime s20(20, 0), e12(12, 0);
        const QString night = line(u"Pernoite (20:00 às 12:00)"_s, u"80,00"_s);
        const QString nightRec = u"PERNOITE (20:00 ÀS 12:00)"_s;
        const QString none = line(u"Excedente (00h adicionais)"_s, u"0,00"_s);
        const QString noneRec = u"EXCEDENTE (00H )         "_s;
        const QString stay2 = line(u"Estadia mínima (até 02h)"_s, u"50,00"_s);
        const QString stay2Rec = u"ESTADIA MÍNIMA (ATÉ 02H) "_s;

        // 15h59 rounds to 16 hours, which would cost 50 + 14 × 12,50 = 225,00 by the hour. The
        // stay falls inside the window, so the night price of 80,00 is charged instead, with no
        // excess.
        QTest::newRow("entry 20:00 leaving 11:59 next day") << true << s20 << e12 << 80.0 << u"02"_s << 0
            << at(10, 20, 0) << at(11, 11, 59) << true << u"16"_s << u"00"_s << night << none << nightRec
            << noneRec << 80.0;
        // An entry one minute before the window opens does not qualify, so the hourly charge of
        // 225,00 applies.
        QTest::newRow("entry 19:59 is before the window") << true << s20 << e12 << 80.0 << u"02"_s << 0
            << at(10, 19, 59) << at(11, 11, 59) << false << u"16"_s << u"14"_s << stay2
            << line(u"Excedente (14h adicionais)"_s, u"175,00"_s) << stay2Rec << u"EXCEDENTE (14H )         "_s
            << 225.0;
        // One minute past the window's end with tolerance 0 adds one excess hour at A: 80,00 +
        // 12,50 = 92,50. The charged hours also rise to 17.
        QTest::newRow("leaving 12:01 tolerance 0 adds an hour") << true << s20 << e12 << 80.0 << u"02"_s << 0
            << at(10, 20, 0) << at(11, 12, 1) << true << u"17"_s << u"01"_s << night
            << line(u"Excedente (01h adicionais)"_s, u"12,50"_s) << nightRec << u"EXCEDENTE (01H )         "_s
            << 92.5;
        // The 15-minute tolerance also covers the time past the window's end, so 12:01 adds
        // nothing.
        QTest::newRow("leaving 12:01 tolerance 15 is within it") << true << s20 << e12 << 80.0 << u"02"_s << 15
            << at(10, 20, 0) << at(11, 12, 1) << true << u"16"_s << u"00"_s << night << none << nightRec
            << noneRec << 80.0;
        QTest::newRow("leaving 11:59 tolerance 15") << true << s20 << e12 << 80.0 << u"02"_s << 15
            << at(10, 20, 0) << at(11, 11, 59) << true << u"16"_s << u"00"_s << night << none << nightRec
            << noneRec << 80.0;
        // Leaving 2h16 after the window closes, with tolerance 15, rounds to 3 excess hours: 3 ×
        // 12,50 = 37,50 on top of 80,00 gives 117,50.
        QTest::newRow("leaving 14:16 tolerance 15 adds three hours") << true << s20 << e12 << 80.0 << u"02"_s << 15
            << at(10, 20, 0) << at(11, 14, 16) << true << u"19"_s << u"03"_s << night
            << line(u"Excedente (03h adicionais)"_s, u"37,50"_s) << nightRec << u"EXCEDENTE (03H )         "_s
            << 117.5;
        // The entry is inside the window, but 2 hours by the hour cost 50,00, which is less than
        // the night price. The hours are kept and overnight is false.
        QTest::newRow("short stay after 20:00 pays the hours") << true << s20 << e12 << 80.0 << u"02"_s << 0
            << at(10, 21, 0) << at(10, 23, 0) << false << u"02"_s << u"00"_s << stay2 << none << stay2Rec
            << noneRec << 50.0;
        // Four hours cost 50 + 2 × 12,50 = 75,00, exactly the night price. A tie keeps the hourly
        // charge, so the night is used only when strictly cheaper.
        QTest::newRow("night price equal to the hours keeps the hours") << true << s20 << e12 << 75.0 << u"02"_s
            << 0 << at(10, 21, 0) << at(11, 1, 0) << false << u"04"_s << u"02"_s << stay2
            << line(u"Excedente (02h adicionais)"_s, u"25,00"_s) << stay2Rec << u"EXCEDENTE (02H )         "_s
            << 75.0;
        // With the rule switched off, a stay that would otherwise qualify is charged by the hour.
        QTest::newRow("rule off charges the hours") << false << s20 << e12 << 80.0 << u"02"_s << 0
            << at(10, 20, 0) << at(11, 11, 59) << false << u"16"_s << u"14"_s << stay2
            << line(u"Excedente (14h adicionais)"_s, u"175,00"_s) << stay2Rec << u"EXCEDENTE (14H )         "_s
            << 225.0;
        // A night price of zero, or a negative one as in the next row, never selects the night.
        QTest::newRow("category without a night price") << true << s20 << e12 << 0.0 << u"02"_s << 0
            << at(10, 20, 0) << at(11, 11, 59) << false << u"16"_s << u"14"_s << stay2
            << line(u"Excedente (14h adicionais)"_s, u"175,00"_s) << stay2Rec << u"EXCEDENTE (14H )         "_s
            << 225.0;
        QTest::newRow("negative night price sells no night") << true << s20 << e12 << -10.0 << u"02"_s << 0
            << at(10, 20, 0) << at(11, 11, 59) << false << u"16"_s << u"14"_s << stay2
            << line(u"Excedente (14h adicionais)"_s, u"175,00"_s) << stay2Rec << u"EXCEDENTE (14H )         "_s
            << 225.0;
        // In daily mode the night window is ignored, even with a price below the daily rate.
        QTest::newRow("daily mode is unaffected") << true << s20 << e12 << 30.0 << u"24"_s << 0
            << at(10, 20, 0) << at(11, 11, 59) << false << u"01"_s << u"00"_s
            << line(u"Estadia mínima (1 diária)"_s, u"50,00"_s) << line(u"Excedente (0 diária adicional)"_s, u"0,00"_s)
            << u"ESTADIA MÍNIMA 1 DIÁRIA  "_s << u"EXCEDENTE (00 DIÁRIA(S) )"_s << 50.0;
        // An entry at 02:00 is inside a window that began the evening before. The night ends at
        // 12:00 that same day, so leaving at 13:00 adds 1 excess hour, for 92,50.
        QTest::newRow("entry 02:00 ends at 12:00 the same day") << true << s20 << e12 << 80.0 << u"02"_s << 0
            << at(10, 2, 0) << at(10, 13, 0) << true << u"11"_s << u"01"_s << night
            << line(u"Excedente (01h adicionais)"_s, u"12,50"_s) << nightRec << u"EXCEDENTE (01H )         "_s
            << 92.5;
        // The window's end is exclusive, so an entry at exactly 12:00 is outside it and pays by
        // the hour: 23 − 2 = 21 × 12,50 + 50,00 = 312,50.
        QTest::newRow("entry 12:00 is past the window") << true << s20 << e12 << 80.0 << u"02"_s << 0
            << at(10, 12, 0) << at(11, 11, 0) << false << u"23"_s << u"21"_s << stay2
            << line(u"Excedente (21h adicionais)"_s, u"262,50"_s) << stay2Rec << u"EXCEDENTE (21H )         "_s
            << 312.5;
        // Only one night is sold. It ends at 12:00 on the first morning, and the 24 hours after
        // that are excess: 80,00 + 24 × 12,50 = 380,00, against 50 + 38 × 12,50 = 525,00 by the
        // hour.
        QTest::newRow("two nights: one night and the hours after it") << true << s20 << e12 << 80.0 << u"02"_s << 0
            << at(10, 20, 0) << at(12, 12, 0) << true << u"40"_s << u"24"_s << night
            << line(u"Excedente (24h adicionais)"_s, u"300,00"_s) << nightRec << u"EXCEDENTE (24H )         "_s
            << 380.0;
        // The labels print the window actually configured. A stay of 10h30 ends inside the 22:00
        // to 10:00 window, so there is no excess.
        QTest::newRow("the window's own hours on the lines") << true << QTime(22, 0) << QTime(10, 0) << 80.0
            << u"02"_s << 0 << at(10, 23, 0) << at(11, 9, 30) << true << u"11"_s << u"00"_s
            << line(u"Pernoite (22:00 às 10:00)"_s, u"80,00"_s) << none << u"PERNOITE (22:00 ÀS 10:00)"_s << noneRec
            << 80.0;
        // The window 00:00 to 06:00 does not cross midnight. Entering at 00:30 and leaving at
        // 07:00 is one hour past the end: 40,00 + 12,50 = 52,50, against 50 + 6 × 12,50 = 125,00
        // by the hour.
        QTest::newRow("a window within one day") << true << QTime(0, 0) << QTime(6, 0) << 40.0 << u"01"_s << 0
            << at(10, 0, 30) << at(10, 7, 0) << true << u"07"_s << u"01"_s
            << line(u"Pernoite (00:00 às 06:00)"_s, u"40,00"_s) << line(u"Excedente (01h adicionais)"_s, u"12,50"_s)
            << u"PERNOITE (00:00 ÀS 06:00)"_s << u"EXCEDENTE (01H )         "_s << 52.5;
        // A window whose start equals its end contains no time, so even a price of 10,00 is never
        // used.
        QTest::newRow("start equal to end is no window") << true << QTime(12, 0) << QTime(12, 0) << 10.0 << u"02"_s
            << 0 << at(10, 20, 0) << at(11, 11, 59) << false << u"16"_s << u"14"_s << stay2
            << line(u"Excedente (14h adicionais)"_s, u"175,00"_s) << stay2Rec << u"EXCEDENTE (14H )         "_s
            << 225.0;
    }

    // Runs each overnight row, then reruns the same input with the rule off to check that the
    // night only ever lowers the price.
    void overnight()
    {
        QFETCH(bool, on);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(double, price);
        QFETCH(QString, period);
        QFETCH(int, tolerance);
        QFETCH(QDateTime, entry);
        QFETCH(QDateTime, exit);
        QFETCH(bool, overnight);
        StayChargeInput in;
        in.entry = entry;
        in.exit = exit;
        in.rules.periodHours = period.toInt();
        in.rules.toleranceMinutes = tolerance;
        in.valor = 50_reais;
        in.adicional = 12.5_reais;
        // The rule lives in the same rules structure as the period and tolerance; the night price
        // is a separate input beside V and A.
        in.rules.overnight = OvernightRule{on, start, end};
        in.pernoite = Money::fromReais(price);
        const StayCharge c = computeStayCharge(in);

        QCOMPARE(c.overnight, overnight);
        QTEST(c.chargedText, "charged");
        QTEST(c.additionalText, "additional");
        QTEST(c.stayLine, "stayLine");
        QTEST(c.excessLine, "excessLine");
        QTEST(c.estadia, "estadia");
        QTEST(c.excedente, "excedente");
        QFETCH(double, total);
        QCOMPARE(c.stayTotal, Money::fromReais(total));
        QCOMPARE(c.stayTotal, c.estadiaValor + c.excedenteValor);
        QCOMPARE(c.stayLine.size(), 38);
        // The night label fills the 25-character receipt field exactly, with no padding.
        QCOMPARE(c.estadia.size(), 25);

        // Without the rule the same stay costs what it costs today; the
        // night is only ever the cheaper charge, and never changes the
        // duration or the record's moments.
        StayChargeInput plain = in;
        // The copy differs only in the on flag, so any difference in the result comes from the
        // night rule alone.
        plain.rules.overnight.on = false;
        const StayCharge today = computeStayCharge(plain);
        QCOMPARE(c.duration, today.duration);
        QCOMPARE(c.chargedText, today.chargedText);
        QCOMPARE(c.entradaText, today.entradaText);
        QCOMPARE(c.saidaText, today.saidaText);
        // When the night applies, its price replaces V as the stay value, and the total must be
        // strictly below the hourly total. Otherwise every line and the total must match the
        // hourly result exactly.
        if (overnight) {
            QVERIFY(c.stayTotal < today.stayTotal);
            QCOMPARE(c.estadiaValor, Money::fromReais(price));
        } else {
            QCOMPARE(c.stayLine, today.stayLine);
            QCOMPARE(c.excessLine, today.excessLine);
            QCOMPARE(c.stayTotal, today.stayTotal);
        }
    }

    void overnightWindow_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QTime>("t");
        QTest::addColumn<bool>("inside");
        // The window is half-open: the start is inside and the end is outside. When start is later
        // than end, the window wraps past midnight.
        QTest::newRow("across midnight: at the start") << QTime(20, 0) << QTime(12, 0) << QTime(20, 0) << true;
        QTest::newRow("across midnight: a second before") << QTime(20, 0) << QTime(12, 0) << QTime(19, 59, 59) << false;
        QTest::newRow("across midnight: after midnight") << QTime(20, 0) << QTime(12, 0) << QTime(0, 0) << true;
        QTest::newRow("across midnight: before the end") << QTime(20, 0) << QTime(12, 0) << QTime(11, 59) << true;
        QTest::newRow("across midnight: at the end") << QTime(20, 0) << QTime(12, 0) << QTime(12, 0) << false;
        QTest::newRow("within a day: at the start") << QTime(1, 0) << QTime(6, 0) << QTime(1, 0) << true;
        QTest::newRow("within a day: at the end") << QTime(1, 0) << QTime(6, 0) << QTime(6, 0) << false;
        QTest::newRow("within a day: before") << QTime(1, 0) << QTime(6, 0) << QTime(0, 59) << false;
        // Equal start and end gives an empty window, so even the shared moment is outside it.
        QTest::newRow("start equal to end") << QTime(12, 0) << QTime(12, 0) << QTime(12, 0) << false;
    }
    void overnightWindow()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QTime, t);
        // The on flag is passed as true here, so only the times decide the result.
        QTEST(inOvernightWindow(OvernightRule{true, start, end}, t), "inside");
    }

    void overnightRuleFromTheCompanyRow_data()
    {
        QTest::addColumn<QVariant>("pernoite");
        QTest::addColumn<QVariant>("inicio");
        QTest::addColumn<QVariant>("fim");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        // A QVariant of type QTime holding no value, as a database null would give. This is
        // different from the fully invalid QVariant used in the "not given at all" row.
        const QVariant nullTime(QMetaType::fromType<QTime>());
        // Null or missing values switch the rule off and fall back to 20:00 to 12:00.
        QTest::newRow("nulls: off, 20:00 to 12:00") << QVariant(QMetaType::fromType<int>()) << nullTime << nullTime
                                                     << false << QTime(20, 0) << QTime(12, 0);
        QTest::newRow("not given at all") << QVariant() << QVariant() << QVariant() << false << QTime(20, 0)
                                          << QTime(12, 0);
        QTest::newRow("1 is on") << QVariant(1) << QVariant(QTime(21, 30)) << QVariant(QTime(11, 0)) << true
                                 << QTime(21, 30) << QTime(11, 0);
        QTest::newRow("0 is off") << QVariant(0) << nullTime << nullTime << false << QTime(20, 0) << QTime(12, 0);
        // Only the value 1 switches the rule on; 0 and 2 both leave it off.
        QTest::newRow("2 is off") << QVariant(2) << nullTime << nullTime << false << QTime(20, 0) << QTime(12, 0);
        // Seconds are cut from the stored times, not rounded: 10:00:59 becomes 10:00.
        QTest::newRow("seconds dropped") << QVariant(1) << QVariant(QTime(19, 45, 30)) << QVariant(QTime(10, 0, 59))
                                         << true << QTime(19, 45) << QTime(10, 0);
    }
    void overnightRuleFromTheCompanyRow()
    {
        QFETCH(QVariant, pernoite);
        QFETCH(QVariant, inicio);
        QFETCH(QVariant, fim);
        const OvernightRule r = overnightRule(pernoite, inicio, fim);
        QTEST(r.on, "on");
        QTEST(r.start, "start");
        QTEST(r.end, "end");
    }

    // Setting codes 0, 1 and 2 map to 0, 15 and 30 minutes; any other code, such as 7, gives no
    // tolerance.
    void toleranceSetting()
    {
        QCOMPARE(toleranceMinutes(0), 0);
        QCOMPARE(toleranceMinutes(1), 15);
        QCOMPARE(toleranceMinutes(2), 30);
        QCOMPARE(toleranceMinutes(7), 0);
    }

    void stayTextOfPayment()
    {
        // Seconds are dropped rather than rounded, so 14:05:33 prints as 14:05 and not 14:06.
        QCOMPARE(stayText(QTime(14, 5, 33), QTime(16, 20, 1)), u"Permanencia : 14:05 a 16:20"_s);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The generated moc file must be included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestStayCharge)
#include "test_staycharge.moc"
