// The house at a glance: the figures of a board of known states and entry
// moments, from the board's one read and a fixed clock, and the occupancy
// rule (rooms in maintenance are not for letting).
#include "core/app/database.h"
#include "core/main/board.h"
#include "core/main/glance.h"
#include "core/main/tilestatus.h"
#include "support/dbfixture.h"
#include "support/moneycompare.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

Q_DECLARE_METATYPE(QVector<int>)

class TestGlance : public QObject
{
    Q_OBJECT
private slots:
    void occupancy_data()
    {
        QTest::addColumn<QVector<int>>("states"); // BLOQUEADO of each room
        QTest::addColumn<int>("percent");
        QTest::newRow("no rooms") << QVector<int>{} << 0;
        QTest::newRow("all free") << QVector<int>{0, 0, 0} << 0;
        QTest::newRow("one of three") << QVector<int>{1, 0, 2} << 33;
        QTest::newRow("two of three rounds up") << QVector<int>{1, 1, 0} << 67;
        QTest::newRow("maintenance left out") << QVector<int>{1, 3, 0} << 50;
        QTest::newRow("all in maintenance") << QVector<int>{3, 3} << 0;
        QTest::newRow("full") << QVector<int>{1, 1, 3} << 100;
    }
    void occupancy()
    {
        QFETCH(QVector<int>, states);
        QFETCH(int, percent);
        QVector<BoardRoom> rooms;
        for (int s : states) {
            BoardRoom r;
            r.codigo = u"%1"_s.arg(rooms.size() + 1);
            r.bloqueado = s;
            rooms << r;
        }
        const HouseGlance g = houseGlance(rooms, stays::BillingRules{}, QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        QCOMPARE(g.occupancyPercent, percent);
        QCOMPARE(g.rooms, int(states.size()));
        QCOMPARE(g.free + g.occupied + g.cleaning + g.maintenance, g.rooms);
    }

    // A board of every state, read once, on both engines.
    void knownBoard_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void knownBoard()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        LogonFixture fx(server ? testServer() : QString());
        Database &db = *fx.db;
        // Minimum 2 hours, tolerance 15 minutes.
        db.exec(u"update empresa set tipotaxa = 1, toleranca = 1"_s);
        db.exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 40, 10)"_s);
        db.exec(u"insert into categoria (id, nome, valor, adcional) values (2, 'LUXO', 60, 20)"_s);
        const auto room = [&db](int id, const QString &codigo, int categoria, const QVariant &bloqueado) {
            db.exec(u"insert into quartos (id, codigo, nome, categoria, bloqueado) values (:id, :c, :c, :cat, :b)"_s,
                    {{"id", id}, {"c", codigo}, {"cat", categoria}, {"b", bloqueado}});
        };
        room(1, u"0001"_s, 1, 1); // 2h16 at 12:16: 3 hours, 40 + 1 x 10
        room(2, u"0002"_s, 2, 1); // 1h16: 2 hours, the minimum, 60
        room(3, u"0003"_s, 1, 1); // occupied with no entry moment: no amount
        room(4, u"0004"_s, 1, 2);
        room(5, u"0005"_s, 2, 3);
        room(6, u"0006"_s, 2, 0); // reserved for today
        room(7, u"0007"_s, 1, QVariant(QMetaType(QMetaType::Int)));
        room(8, u"0008"_s, 1, 7); // any other state is free
        db.exec(u"update quartos set iniciadata = '2026-03-10', iniciahora = '10:00:00' where id = 1"_s);
        db.exec(u"update quartos set iniciadata = '2026-03-10', iniciahora = '11:00:00' where id = 2"_s);
        db.exec(u"insert into reservation (room_id, guest_name, date_from, date_to) "
                "values (6, 'JOAO', current_date, current_date + 1)"_s);
        db.exec(u"insert into reservation (room_id, guest_name, date_from, date_to, status) "
                "values (7, 'ANA', current_date, current_date, 'CANCELLED')"_s);
        // Consumption: 3 x 4,00 + 1 x 9,00 on 0001, 2 x 5,00 on 0003 (owed
        // though its stay has no amount), a line left on 0004 waiting for
        // cleaning (not owed by anyone now).
        int lineId = 0;
        const auto line = [&db, &lineId](const QString &quarto, const QString &quant, const QString &valor) {
            db.exec(u"insert into consumo (id, codigo, quarto, quant, valor, nome) values (:id, 1, :q, %1, %2, 'X')"_s
                        .arg(quant, valor),
                    {{"id", ++lineId}, {"q", quarto}});
        };
        line(u"0001"_s, u"3"_s, u"4"_s);
        line(u"0001"_s, u"1"_s, u"9"_s);
        line(u"0003"_s, u"2"_s, u"5"_s);
        line(u"0004"_s, u"1"_s, u"50"_s);
        // 0002 is a stay under an agreement with a fee of 15,00, owed at its
        // check-out; an earlier, closed stay of 0001 with its fee is not.
        db.exec(u"update quartos set nota = 77 where id = 2"_s);
        db.exec(u"update quartos set nota = 78 where id = 1"_s);
        db.exec(u"insert into reserva (id, quarto, checkin, taxas) values (77, '0002', 1, 15)"_s);
        db.exec(u"insert into reserva (id, quarto, checkin, taxas) values (78, '0001', 2, 99)"_s);
        db.exec(u"insert into reserva (id, quarto, checkin, taxas) values (76, '0001', 1, 99)"_s);

        const qint64 before = db.statementCount();
        stays::BillingRules billing;
        const QVector<BoardRoom> rooms = readBoardRooms(fx.logon, &billing);
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 16, 0));
        const HouseGlance g = houseGlance(rooms, billing, now);
        QCOMPARE(db.statementCount() - before, qint64(1));

        QCOMPARE(g.rooms, 8);
        QCOMPARE(g.free, 3);
        QCOMPARE(g.occupied, 3);
        QCOMPARE(g.cleaning, 1);
        QCOMPARE(g.maintenance, 1);
        QCOMPARE(g.reservedToday, 1);
        QCOMPARE(g.occupancyPercent, 43); // 3 of the 7 not in maintenance
        // The stays as the tiles show them (50 + 60), the consumption of
        // the occupied rooms (21 + 10) and the open agreement's fee (15).
        QCOMPARE(g.balance, 156_reais);
        Money tiles;
        for (const BoardRoom &r : rooms)
            tiles += tileTexts(r, billing, now).amountDue;
        QCOMPARE(tiles, 110_reais);
        QCOMPARE(glanceSummary(g), u"Livres 3, ocupados 3, limpeza 1, manutenção 1, reservas hoje 1, ocupação 43%, "
                                   "saldo na casa R$ 156,00"_s);

        // An hour on, the stays owe more and nothing is read: 3h16 -> 4 hours
        // (40 + 2 x 10), 2h16 -> 3 hours (60 + 1 x 20).
        const qint64 again = db.statementCount();
        const HouseGlance later = houseGlance(rooms, billing, now.addSecs(60 * 60));
        QCOMPARE(db.statementCount(), again);
        QCOMPARE(later.balance, 60_reais + 80_reais + 31_reais + 15_reais);
        // The tile of the stay under the agreement tells its fee.
        const auto tipOf = [&](const QString &codigo) {
            for (const BoardRoom &r : rooms) {
                if (r.codigo == codigo)
                    return tileTexts(r, billing, now).toolTip;
            }
            return QString();
        };
        QVERIFY(tipOf(u"0002"_s).contains(u"Taxa do convênio: R$ 15,00"_s));
        QVERIFY(!tipOf(u"0001"_s).contains(u"convênio"_s));
    }
};

QTEST_GUILESS_MAIN(TestGlance)
#include "test_glance.moc"
