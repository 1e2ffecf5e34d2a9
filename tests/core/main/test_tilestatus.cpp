// What a live tile says: the time since entry and the amount due so far for
// an occupied room, the wait of a room in cleaning, all from a fixed clock;
// and the one board read that brings what those texts need.
#include "core/app/database.h"
#include "core/main/board.h"
#include "core/main/tilestatus.h"
#include "core/stays/staycharge.h"
#include "support/dbfixture.h"
#include "support/moneycompare.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Reads local time in a fixed format and returns an invalid QDateTime when the text does not match
// it.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace

// Most checks call tileTexts with an explicit now, so no check depends on the machine's clock.
// Only boardRead and overnightOnTheTile use a database.
class TestTileStatus : public QObject
{
    Q_OBJECT
private slots:
    void elapsed_data()
    {
        // The minutes become hours and minutes. Hours are not limited to two digits (7540 minutes
        // is 125:40), and negative values are clamped to 00:00.
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << u"00:00"_s;
        QTest::newRow("2h15") << qint64(135) << u"02:15"_s;
        QTest::newRow("125h40") << qint64(7540) << u"125:40"_s;
        QTest::newRow("negative") << qint64(-5) << u"00:00"_s;
    }
    void elapsed()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(elapsedText(minutes), text);
    }

    void texts_data()
    {
        // State 0 is a free room, 1 occupied, 2 in cleaning and 3 in maintenance, as the row names
        // show.
        QTest::addColumn<int>("state");
        QTest::addColumn<QDateTime>("entry");    // invalid: no entry moment
        QTest::addColumn<QDateTime>("cleaning"); // LIMPEZADESDE
        QTest::addColumn<int>("tipotaxa");
        QTest::addColumn<int>("toleranca");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("amount"); // -1: no amount
        QTest::addColumn<QStringList>("tip"); // lines the tooltip must hold

        const QDateTime none;
        const QDateTime entry = at(u"2026-03-10 10:00:00"_s);
        // V = 40, A = 10, note 77, guest "ABC1D23" on every occupied row.
        QTest::newRow("hourly within tolerance") << 1 << entry << none << 1 << 1 << at(u"2026-03-10 12:15:30"_s)
            << u"02:15"_s << 40.0
            << QStringList{u"Entrada: 10/03/26 10:00"_s, u"Valor até agora: R$ 40,00 (02 hora(s))"_s,
                           u"Nota: 0077"_s, u"Hóspede/placa: ABC1D23"_s};
        // 12:16:00 is 136 minutes, one past the tolerance of 2 hours plus 15 minutes. That makes 3
        // hours: 40 plus one extra hour at 10, 50.
        QTest::newRow("hourly past tolerance") << 1 << entry << none << 1 << 1 << at(u"2026-03-10 12:16:00"_s)
            << u"02:16"_s << 50.0 << QStringList{u"Valor até agora: R$ 50,00 (03 hora(s))"_s};
        // 61 minutes with no tolerance already costs one extra hour, 50.
        QTest::newRow("tolerance 0, one minute over") << 1 << entry << none << 0 << 0
            << at(u"2026-03-10 11:01:00"_s) << u"01:01"_s << 50.0 << QStringList{u"Permanência: 01:01"_s};
        // 40 minutes are charged the full 40, shown as one hour.
        QTest::newRow("under the minimum") << 1 << entry << none << 3 << 2 << at(u"2026-03-10 10:40:00"_s)
            << u"00:40"_s << 40.0 << QStringList{u"Valor até agora: R$ 40,00 (01 hora(s))"_s};
        // 26h05 with no tolerance is 27 hours. 270 is 40 plus 23 extra hours at 10.
        QTest::newRow("long stay across days") << 1 << entry << none << 3 << 0 << at(u"2026-03-11 12:05:00"_s)
            << u"26:05"_s << 270.0 << QStringList{u"Valor até agora: R$ 270,00 (27 hora(s))"_s};
        // 14:00 on the 10th to 11:00 on the 12th is 45 hours, charged as two daily periods.
        QTest::newRow("daily mode") << 1 << at(u"2026-03-10 14:00:00"_s) << none << 5 << 2
            << at(u"2026-03-12 11:00:00"_s) << u"45:00"_s << 50.0
            << QStringList{u"Valor até agora: R$ 50,00 (2 diária(s))"_s};
        QTest::newRow("daily, same day") << 1 << at(u"2026-03-10 14:00:00"_s) << none << 5 << 0
            << at(u"2026-03-10 23:59:00"_s) << u"09:59"_s << 40.0 << QStringList{u"(1 diária(s))"_s};
        QTest::newRow("clock behind the entry") << 1 << entry << none << 0 << 0 << at(u"2026-03-10 09:58:00"_s)
            << u"00:00"_s << 40.0 << QStringList{u"Permanência: 00:00"_s};
        QTest::newRow("missing entry moment") << 1 << none << none << 0 << 0 << at(u"2026-03-10 12:00:00"_s)
            << u"--:--"_s << -1.0 << QStringList{u"Entrada não registrada"_s, u"Nota: 0077"_s};
        // 11:35:10 to 12:00:00 is 24 minutes 50 seconds. The seconds are dropped, giving 00:24.
        QTest::newRow("cleaning wait") << 2 << none << at(u"2026-03-10 11:35:10"_s) << 0 << 0
            << at(u"2026-03-10 12:00:00"_s) << u"00:24"_s << -1.0
            << QStringList{u"Aguardando limpeza há 00:24"_s, u"Desde: 10/03/26 11:35"_s};
        QTest::newRow("cleaning, moment unknown") << 2 << none << none << 0 << 0 << at(u"2026-03-10 12:00:00"_s)
            << QString() << -1.0 << QStringList();
        // The entry moment is set but ignored, because a free room shows no texts.
        QTest::newRow("free") << 0 << entry << none << 0 << 0 << at(u"2026-03-10 12:00:00"_s) << QString() << -1.0
            << QStringList();
        // The cleaning moment is ignored in maintenance.
        QTest::newRow("maintenance") << 3 << none << at(u"2026-03-10 11:00:00"_s) << 0 << 0
            << at(u"2026-03-10 12:00:00"_s) << QString() << -1.0 << QStringList();
    }
    void texts()
    {
        QFETCH(int, state);
        QFETCH(QDateTime, entry);
        QFETCH(QDateTime, cleaning);
        QFETCH(int, tipotaxa);
        QFETCH(int, toleranca);
        QFETCH(QDateTime, now);
        QFETCH(QString, time);
        QFETCH(double, amount);
        QFETCH(QStringList, tip);

        BoardRoom room;
        // A code of "5" is expected back as "Quarto 0005", so the texts pad the code to four
        // digits.
        room.codigo = u"5"_s;
        room.bloqueado = state;
        if (entry.isValid()) {
            room.entryDate = entry.date();
            room.entryTime = entry.time();
        }
        room.limpezaDesde = cleaning;
        room.nota = 77;
        room.hospede = u"ABC1D23 "_s;
        room.valor = 40_reais;
        room.adicional = 10_reais;
        // The same builder that the billing test checks: tipotaxa 1 with toleranca 1 gives 2 hours
        // and 15 minutes.
        const stays::BillingRules billing = stays::billingRules(tipotaxa, toleranca);
        const TileTexts t = tileTexts(room, billing, now);

        QCOMPARE(t.time, time);
        // An expected amount of -1 means no amount is shown, so charged must be false.
        QCOMPARE(t.charged, amount >= 0);
        if (amount >= 0) {
            QCOMPARE(t.amountDue, Money::fromReais(amount));
            // The amount is the check-out's own charge with now as the exit.
            stays::StayChargeInput in;
            // Entry and exit are rebuilt as UTC so that no change in the local zone's offset
            // alters the stay's length.
            in.entry = QDateTime(entry.date(), entry.time(), Qt::UTC);
            // Clamps the exit to the entry, as in the "clock behind the entry" row, so the charge
            // never sees a negative stay.
            in.exit = qMax(in.entry, QDateTime(now.date(), now.time(), Qt::UTC));
            in.rules = billing;
            in.valor = 40_reais;
            in.adicional = 10_reais;
            QCOMPARE(t.amountDue, stays::computeStayCharge(in).stayTotal);
            QVERIFY2(t.accessibleDescription.contains(u"há "_s + time), qPrintable(t.accessibleDescription));
        }
        const QStringList lines = t.toolTip.split(u'\n');
        for (const QString &want : tip)
            QVERIFY2(t.toolTip.contains(want), qPrintable(t.toolTip));
        // No expected lines means the tooltip must be empty. Otherwise its first line is the room
        // heading.
        if (tip.isEmpty())
            QVERIFY2(t.toolTip.isEmpty(), qPrintable(t.toolTip));
        else
            QVERIFY(lines.first().startsWith(u"Quarto 0005 — "_s));
        // The accessible name is the padded room code followed by the word for the state's
        // picture.
        QCOMPARE(t.accessibleName, u"Quarto 0005 "_s + statePictureWord(statePicture(state)));
        if (!time.isEmpty())
            QVERIFY2(t.accessibleDescription.contains(time) || time == u"--:--"_s, qPrintable(t.accessibleDescription));
    }

    // No note and no guest: those lines are left out.
    void withoutNoteOrGuest()
    {
        BoardRoom room;
        room.codigo = u"0007"_s;
        room.bloqueado = 1;
        room.entryDate = QDate(2026, 3, 10);
        room.entryTime = QTime(10, 0);
        // Default billing rules and no category price. Only the time and the missing lines are
        // checked.
        const TileTexts t = tileTexts(room, stays::BillingRules{}, at(u"2026-03-10 10:30:00"_s));
        QCOMPARE(t.time, u"00:30"_s);
        QVERIFY(!t.toolTip.contains(u"Nota"_s));
        QVERIFY(!t.toolTip.contains(u"Hóspede"_s));
        QCOMPARE(t.amountDue, Money()); // a room without a category is priced at 0
    }

    void billing_data()
    {
        QTest::addColumn<QVariant>("tipotaxa");
        QTest::addColumn<QVariant>("toleranca");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("tolerance");
        // Null settings fall back to a 1-hour period with no tolerance.
        QTest::newRow("nulls") << QVariant() << QVariant() << 1 << 0;
        QTest::newRow("2h, 15") << QVariant(1) << QVariant(1) << 2 << 15;
        QTest::newRow("6h, 30") << QVariant(4) << QVariant(2) << 6 << 30;
        QTest::newRow("daily") << QVariant(5) << QVariant(0) << 24 << 0;
        // Unknown codes fall back to the same 1 hour and 0 minutes as nulls.
        QTest::newRow("other") << QVariant(9) << QVariant(7) << 1 << 0;
    }
    void billing()
    {
        QFETCH(QVariant, tipotaxa);
        QFETCH(QVariant, toleranca);
        QFETCH(int, period);
        QFETCH(int, tolerance);
        const stays::BillingRules b = stays::billingRules(tipotaxa, toleranca);
        QCOMPARE(b.periodHours, period);
        QCOMPARE(b.toleranceMinutes, tolerance);
    }

    // The board's one statement brings the rows the texts need and the
    // house's billing settings, on both engines.
    void boardRead_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void boardRead()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        LogonFixture fx(server ? testServer() : QString());
        Database &db = *fx.db;
        // Gives a 2-hour period with a 15-minute tolerance, as checked just below.
        db.exec(u"update empresa set tipotaxa = 1, toleranca = 1"_s);
        db.exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 40, 10)"_s);
        db.exec(u"insert into quartos (id, codigo, nome, categoria, bloqueado, iniciadata, iniciahora, nota, hospede) "
                "values (1, '0001', 'UM', 1, 1, '2026-03-10', '10:00:00', 77, 'ABC1D23')"_s);
        db.exec(u"insert into quartos (id, codigo, nome, categoria, bloqueado, limpezadesde) "
                "values (2, '0002', 'DOIS', 1, 2, '2026-03-10 11:35:10')"_s);
        // Category 9 does not exist, so this room must still be read, with no price and no guest.
        db.exec(u"insert into quartos (id, codigo, nome, categoria, bloqueado) values (3, '0003', 'TRES', 9, 0)"_s);

        const qint64 before = db.statementCount();
        stays::BillingRules billing;
        // The billing settings come back through the pointer from the same single statement that
        // reads the rooms.
        const QVector<BoardRoom> rooms = readBoardRooms(fx.logon, &billing);
        QCOMPARE(db.statementCount() - before, qint64(1));
        QCOMPARE(billing.periodHours, 2);
        QCOMPARE(billing.toleranceMinutes, 15);
        QCOMPARE(rooms.size(), 3);
        // The room whose category is gone comes first, under its own heading.
        const BoardRoom &bare = rooms[0];
        const BoardRoom &occupied = rooms[1];
        const BoardRoom &cleaning = rooms[2];
        QCOMPARE(occupied.entryDate, QDate(2026, 3, 10));
        QCOMPARE(occupied.entryTime, QTime(10, 0));
        QCOMPARE(occupied.nota, 77);
        QCOMPARE(occupied.hospede, u"ABC1D23"_s);
        QCOMPARE(occupied.valor, 40_reais);
        QCOMPARE(occupied.adicional, 10_reais);
        QVERIFY(!occupied.limpezaDesde.isValid());
        QCOMPARE(cleaning.limpezaDesde, at(u"2026-03-10 11:35:10"_s));
        QVERIFY(!cleaning.entryDate.isValid());
        QCOMPARE(bare.codigo, u"0003"_s);
        QCOMPARE(bare.valor, Money()); // its category does not exist
        QCOMPARE(bare.hospede, QString());

        // 12:16 is one minute past 2h15, so 3 hours are charged: 50. This matches the "hourly past
        // tolerance" row.
        const QDateTime now = at(u"2026-03-10 12:16:00"_s);
        TileTexts t = tileTexts(occupied, billing, now);
        QCOMPARE(t.time, u"02:16"_s);
        QCOMPARE(t.amountDue, 50_reais);
        // 11:35:10 to 12:16:00 is 40 minutes 50 seconds, shown as 00:40.
        QCOMPARE(tileTexts(cleaning, billing, now).time, u"00:40"_s);

        // The refresh after a tile's window reads the same facts by code.
        const QVector<BoardRoom> states = readRoomStates(fx.logon, &billing);
        QCOMPARE(states.size(), 3);
        QCOMPARE(states[0].nota, 77);
        QCOMPARE(states[1].limpezaDesde, at(u"2026-03-10 11:35:10"_s));

        // Without a company row the defaults hold: minimum 1 hour, no tolerance.
        db.exec(u"delete from empresa"_s);
        // The returned rooms are ignored; only the billing settings are checked.
        readBoardRooms(fx.logon, &billing);
        QCOMPARE(billing.periodHours, 1);
        QCOMPARE(billing.toleranceMinutes, 0);
    }
    // With the overnight rate on, the tile's amount is the check-out's
    // charge with the night price, and the tooltip says the night was
    // charged instead of the hours; the board's one statement brings the
    // rule and the category's night price.
    void overnightOnTheTile_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void overnightOnTheTile()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        LogonFixture fx(server ? testServer() : QString());
        Database &db = *fx.db;
        // The overnight rule is on with both of its times null, and the read returns 20:00 and
        // 12:00 in their place.
        db.exec(u"update empresa set tipotaxa = 1, toleranca = 0, pernoite = 1, pernoiteinicio = null, "
                "pernoitefim = null"_s);
        db.exec(u"insert into categoria (id, nome, valor, adcional, pernoite) values (1, 'SUITE', 40, 10, 70)"_s);
        // This category sets no night price, so its rooms read as Money(), zero.
        db.exec(u"insert into categoria (id, nome, valor, adcional) values (2, 'SIMPLES', 40, 10)"_s);
        db.exec(u"insert into quartos (id, codigo, nome, categoria, bloqueado, iniciadata, iniciahora) "
                "values (1, '0001', 'UM', 1, 1, '2026-03-10', '21:00:00')"_s);
        db.exec(u"insert into quartos (id, codigo, nome, categoria, bloqueado, iniciadata, iniciahora) "
                "values (2, '0002', 'DOIS', 2, 1, '2026-03-10', '21:00:00')"_s);

        const qint64 before = db.statementCount();
        stays::BillingRules billing;
        QVector<BoardRoom> rooms = readBoardRooms(fx.logon, &billing);
        QCOMPARE(db.statementCount() - before, qint64(1));
        QVERIFY(billing.overnight.on);
        QCOMPARE(billing.overnight.start, QTime(20, 0));
        QCOMPARE(billing.overnight.end, QTime(12, 0));
        QCOMPARE(rooms.size(), 2);
        QCOMPARE(rooms[0].pernoite, 70_reais);
        QCOMPARE(rooms[1].pernoite, Money());

        // Next morning at 10:00: 13 hours (40 + 11 x 10 = 150) or the night (70).
        const QDateTime morning = at(u"2026-03-11 10:00:00"_s);
        // 13 hours would cost 150, so the cheaper night, 70, is charged.
        TileTexts t = tileTexts(rooms[0], billing, morning);
        QCOMPARE(t.amountDue, 70_reais);
        QVERIFY2(t.toolTip.contains(u"Valor até agora: R$ 70,00 (pernoite)"_s), qPrintable(t.toolTip));
        // The category that sells no night is charged by the hour.
        t = tileTexts(rooms[1], billing, morning);
        QCOMPARE(t.amountDue, 150_reais);
        QVERIFY2(t.toolTip.contains(u"(13 hora(s))"_s), qPrintable(t.toolTip));
        // An hour after the entry the hours are cheaper than the night.
        t = tileTexts(rooms[0], billing, at(u"2026-03-10 22:00:00"_s));
        QCOMPARE(t.amountDue, 40_reais);
        QVERIFY2(t.toolTip.contains(u"(01 hora(s))"_s), qPrintable(t.toolTip));

        // Turned off, the same stay is charged by the hour again.
        db.exec(u"update empresa set pernoite = 0"_s);
        // The board is read again so that the rule being off comes from the database.
        rooms = readBoardRooms(fx.logon, &billing);
        QVERIFY(!billing.overnight.on);
        QCOMPARE(tileTexts(rooms[0], billing, morning).amountDue, 150_reais);
    }
};

// The test needs no GUI, so it runs on a core application.
QTEST_GUILESS_MAIN(TestTileStatus)
#include "test_tilestatus.moc"
