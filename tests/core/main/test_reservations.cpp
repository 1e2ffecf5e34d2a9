// The reservation map's data on a real database: rooms by code, the spans
// of a window of days, reserving (one transaction, the overlap checked in
// the database) and cancelling; two workstations reserving one room and day
// at once end with one reservation.
#include "core/app/refusal.h"
#include "core/main/reservations.h"
#include "core/stays/roomstate.h"
#include "support/modedatabases.h"
#include "support/testdb.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <barrier>
#include <optional>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Every date in these tests is an offset from this day. The spans rows expect a window of fifteen
// days, offsets 0 to 14: a reservation on 13 to 20 colours only 13 and 14, and one starting on 15
// colours nothing.
const QDate D0(2026, 3, 1);

// Inserts an unblocked room named "Quarto " plus its code, then reads the generated ID back by
// that code. Each test calls it on emptied tables with distinct codes, so the lookup finds one
// row.
int addRoom(Database &db, const QString &code)
{
    db.exec(u"insert into QUARTOS (CODIGO, NOME, BLOQUEADO) values (:c, :n, 0)"_s,
            {{"c", code}, {"n", u"Quarto "_s + code}});
    return variantInt(db.scalar(u"select ID from QUARTOS where CODIGO = :c"_s, {{"c", code}}));
}

// Counts only ACTIVE rows of the room, so cancelled and used reservations never add to the totals
// the tests compare.
int activeRows(Database &db, int room)
{
    return variantInt(db.scalar(u"select count(*) from RESERVATION where ROOM_ID = :r and STATUS = 'ACTIVE'"_s,
                                {{"r", room}}));
}

} // namespace

// Each test runs once per engine. It takes the embedded or server database from m_dbs, which are
// opened once for the whole run and closed at the end.
class TestReservations : public QObject
{
    Q_OBJECT
    ModeDatabases m_dbs;

    // Empties both tables so that row counts and room lookups start from nothing in every row of
    // data. Reservations are removed first because they refer to rooms through ROOM_ID.
    Database &prepare(bool server)
    {
        Database &db = *m_dbs.get(server);
        db.exec(u"delete from RESERVATION"_s);
        db.exec(u"delete from QUARTOS"_s);
        return db;
    }

private slots:
    void initTestCase() { m_dbs.open(); }
    void cleanupTestCase() { m_dbs.close(); }

    void roomsByCode_data() { ModeDatabases::addRows(); }
    // The rooms are inserted out of code order (0003, 0001, 0002), so the checks below show that
    // loadRooms sorts by code and keeps each room's name.
    void roomsByCode()
    {
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server);
        addRoom(db, u"0003"_s);
        addRoom(db, u"0001"_s);
        addRoom(db, u"0002"_s);
        // The difference in the statement counter proves that the whole list comes from a single
        // query.
        const qint64 before = db.statementCount();
        const QVector<RoomInfo> rooms = reservations::loadRooms(db);
        QCOMPARE(db.statementCount() - before, 1);
        QCOMPARE(rooms.size(), 3);
        QCOMPARE(rooms[0].code, u"0001"_s);
        QCOMPARE(rooms[2].code, u"0003"_s);
        QCOMPARE(rooms[1].name, u"Quarto 0002"_s);
    }

    // Which days of the window a stored reservation covers, and whether a
    // cancelled one or one outside the window is loaded at all.
    void spans_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("fromOffset");
        QTest::addColumn<int>("toOffset");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<int>>("coloured"); // offsets of the window's days covered
        // Every case is added twice, once per engine, and the mode is put at the front of the row
        // name.
        for (bool server : {false, true}) {
            const char *m = server ? "server" : "embedded";
            // 9 to 11 lies inside the window, so all three days are covered.
            QTest::addRow("%s three days", m) << server << 9 << 11 << u"ACTIVE"_s << QList<int>{9, 10, 11};
            // -3 to 1 is clipped to the window's first days, offsets 0 and 1.
            QTest::addRow("%s starts before the window", m) << server << -3 << 1 << u"ACTIVE"_s << QList<int>{0, 1};
            QTest::addRow("%s ends after the window", m) << server << 13 << 20 << u"ACTIVE"_s << QList<int>{13, 14};
            QTest::addRow("%s cancelled", m) << server << 2 << 4 << u"CANCELED"_s << QList<int>{};
            // Offset 15 is the day after the window's last day, 14, so nothing is loaded.
            QTest::addRow("%s after the window", m) << server << 15 << 16 << u"ACTIVE"_s << QList<int>{};
            QTest::addRow("%s before the window", m) << server << -5 << -1 << u"ACTIVE"_s << QList<int>{};
        }
    }
    void spans()
    {
        VELLAMAR_FETCH_MODE();
        QFETCH(int, fromOffset);
        QFETCH(int, toOffset);
        QFETCH(QString, status);
        QFETCH(QList<int>, coloured);
        Database &db = prepare(server);
        const int room = addRoom(db, u"0001"_s);
        // The guest name is stored with spaces around it; the check at the end expects "Ana", so
        // the loaded span comes back trimmed.
        db.exec(u"insert into RESERVATION (ROOM_ID, GUEST_NAME, DATE_FROM, DATE_TO, STATUS) "
                "values (:r, ' Ana ', :f, :t, :s)"_s,
                {{"r", room}, {"f", D0.addDays(fromOffset)}, {"t", D0.addDays(toOffset)}, {"s", status}});
        const qint64 before = db.statementCount();
        // Both ends of the window are inclusive: D0 through D0 + Days - 1.
        const QVector<ResSpan> spans = reservations::loadSpans(db, D0, D0.addDays(reservations::Days - 1));
        QCOMPARE(db.statementCount() - before, 1);
        // One stored reservation gives at most one span: one when any of its days falls in the
        // window, none when it is cancelled or lies outside.
        QCOMPARE(spans.size(), coloured.isEmpty() ? 0 : 1);
        QList<int> seen;
        // Each day of the window is probed with findSpan, and the covered offsets are collected
        // for the comparison with the expected list.
        for (int i = 0; i < reservations::Days; ++i) {
            if (reservations::findSpan(spans, room, D0.addDays(i)))
                seen << i;
        }
        QCOMPARE(seen, coloured);
        if (!spans.isEmpty())
            QCOMPARE(spans[0].guestName, u"Ana"_s);
    }

    // A reservation is refused when any of its days is taken by an active
    // reservation of the same room; other rooms and cancelled ones do not
    // count.
    void overlap_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("otherRoom");
        QTest::addColumn<bool>("refused");
        for (bool server : {false, true}) {
            const char *m = server ? "server" : "embedded";
            // The existing reservation holds days 5 to 7, and both ends count. 7 to 9 clashes on
            // day 7, 2 to 5 clashes on day 5, and 8 to 9 or 3 to 4 clash on nothing.
            QTest::addRow("%s same days", m) << server << 5 << 7 << false << true;
            QTest::addRow("%s last day", m) << server << 7 << 9 << false << true;
            QTest::addRow("%s first day", m) << server << 2 << 5 << false << true;
            QTest::addRow("%s inside", m) << server << 6 << 6 << false << true;
            QTest::addRow("%s around", m) << server << 1 << 12 << false << true;
            QTest::addRow("%s the day after", m) << server << 8 << 9 << false << false;
            QTest::addRow("%s the day before", m) << server << 3 << 4 << false << false;
            QTest::addRow("%s other room", m) << server << 5 << 7 << true << false;
        }
    }
    void overlap()
    {
        VELLAMAR_FETCH_MODE();
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, otherRoom);
        QFETCH(bool, refused);
        Database &db = prepare(server);
        const int room = addRoom(db, u"0001"_s);
        const int room2 = addRoom(db, u"0002"_s);
        // Ana holds days 5 to 7 of the first room. Every row of data is checked against this
        // reservation.
        reservations::reserve(db, room, u"Ana"_s, D0.addDays(5), D0.addDays(7));
        // A cancelled reservation on the same days never blocks.
        const int gone = reservations::reserve(db, room2, u"Bia"_s, D0.addDays(from), D0.addDays(to));
        // The first cancel changes an active reservation and returns true. The second finds
        // nothing active and returns false, so cancelling twice is harmless.
        QVERIFY(reservations::cancel(db, gone));
        QVERIFY(!reservations::cancel(db, gone));
        // Success and refusal are folded into one string, so a single comparison checks both the
        // outcome and the exact message.
        QString outcome = u"reserved"_s;
        try {
            reservations::reserve(db, otherRoom ? room2 : room, u"Caio"_s, D0.addDays(from), D0.addDays(to));
        } catch (const Refusal &r) {
            outcome = r.message();
        }
        QCOMPARE(outcome, refused ? reservations::dayTakenText() : u"reserved"_s);
        // Room one keeps only Ana when Caio was refused or went to the second room, and holds Ana
        // and Caio otherwise.
        QCOMPARE(activeRows(db, room), (refused || otherRoom) ? 1 : 2);
    }

    // A reservation checked in: found as awaited while active, marked used
    // by the check-in's own transaction (and logged as a check-in, not a
    // cancellation), then no longer awaited nor on the map: the board shows
    // the room occupied, and a stay that ends early frees its days.
    // A reservation cancelled elsewhere before the check-in commits stops
    // the check-in.
    void checkedInFromAReservation_data() { ModeDatabases::addRows(); }
    void checkedInFromAReservation()
    {
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server);
        db.exec(u"delete from CATEGORIA"_s);
        // The room needs a priced category before the check-in can proceed.
        db.exec(u"insert into CATEGORIA (ID, NOME, VALOR) values (1, 'SUITE', 80)"_s);
        const int room = addRoom(db, u"0001"_s);
        db.exec(u"update QUARTOS set CATEGORIA = 1"_s);
        // Days 0 to 2, so day 3 is outside and day 1 is inside.
        const int res = reservations::reserve(db, room, u"Ana Lima"_s, D0, D0.addDays(2));
        QVERIFY(!reservations::awaitedOn(db, u"0001"_s, D0.addDays(3)));
        const std::optional<ResSpan> awaited = reservations::awaitedOn(db, u"0001"_s, D0.addDays(1));
        QVERIFY(awaited);
        QCOMPARE(awaited->resId, res);
        // Both dates are shown as day and month: D0 is 01/03 and D0 + 2 is 03/03.
        QCOMPARE(reservations::checkInQuestion(u"0001"_s, *awaited),
                 u"O apartamento 0001 está reservado para hoje.\nHóspede: Ana Lima\nPeríodo: 01/03 a 03/03\n\n"
                 "Fazer o check-in desta reserva?"_s);

        // The highest history ID before the check-in, or 0 when the table is empty. Only rows
        // written after it are counted below.
        const int mark = variantInt(db.scalar(u"select coalesce(max(ID), 0) from HISTORICO"_s));
        // The guest name is given in lower case and the reservation's ID is passed, so the
        // check-in marks that reservation in its own transaction.
        QCOMPARE(stays::checkIn(db, u"0001"_s, D0.addDays(1), QTime(14, 0), std::nullopt, u"ana lima"_s, res).outcome,
                 stays::CheckInResult::Done);
        QCOMPARE(db.scalar(u"select STATUS from RESERVATION where RES_ID = :id"_s, {{"id", res}}).toString(),
                 u"USED"_s);
        // The logged action names the room and the reservation's first day (01/03) and ends in
        // CHECK-IN.
        QCOMPARE(db.scalar(u"select count(*) from HISTORICO where ID > :m and ACAO = 'RESERVA APTO 0001 01/03 CHECK-IN'"_s,
                           {{"m", mark}})
                     .toInt(),
                 1);
        QCOMPARE(db.scalar(u"select count(*) from HISTORICO where ID > :m and ACAO like '%CANCELADA'"_s, {{"m", mark}})
                     .toInt(),
                 0);
        QVERIFY(!reservations::awaitedOn(db, u"0001"_s, D0.addDays(1)));
        const QVector<ResSpan> spans = reservations::loadSpans(db, D0, D0.addDays(5));
        // Day 2 is still inside the used reservation's dates, yet it is no longer on the map.
        QVERIFY(!reservations::findSpan(spans, room, D0.addDays(2)));
        QVERIFY(!reservations::cancel(db, res)); // no longer active
        // A used reservation no longer blocks its days, so a new one from day 2 is accepted.
        QVERIFY(reservations::reserve(db, room, u"Bia"_s, D0.addDays(2), D0.addDays(4)) > 0);

        // Cancelled meanwhile: the check-in is refused and nothing written.
        db.exec(u"update QUARTOS set BLOQUEADO = 0, NOTA = null"_s);
        const int bia = variantInt(db.scalar(u"select RES_ID from RESERVATION where GUEST_NAME = 'Bia'"_s));
        // A separate connection stands in for another workstation. Its cancel is committed before
        // the check-in starts.
        auto other = secondConnection(db);
        QVERIFY(reservations::cancel(*other, bia));
        try {
            stays::checkIn(db, u"0001"_s, D0.addDays(2), QTime(9, 0), std::nullopt, u"bia"_s, bia);
            QFAIL("checked in a cancelled reservation");
        } catch (const Refusal &r) {
            QVERIFY2(r.message().startsWith(u"A reserva foi cancelada ou já usada em outro terminal."_s),
                     qPrintable(r.message()));
        }
        // The room is still free after the refusal, which shows the check-in's writes were rolled
        // back.
        QCOMPARE(variantInt(db.scalar(u"select BLOQUEADO from QUARTOS"_s)), 0);
    }

    // Workstation B is reserving room 1 for the 5th (its transaction holds
    // the room's lock and its uncommitted row); A reserves the same day
    // meanwhile. A waits for B, then sees B's reservation and is refused.
    void whileAnotherReserves_data() { ModeDatabases::addRows(); }
    void whileAnotherReserves()
    {
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server);
        const int room = addRoom(db, u"0001"_s);
        // The thread below opens its own connection to the same database through this location.
        const QString location = db.location();
        // Kept in an optional so that B's transaction can be committed and destroyed while A is
        // still waiting, before the join.
        std::optional<Transaction> b;
        b.emplace(db);
        // B takes the room's row lock, the lock A has to wait for.
        db.select(u"select ID from QUARTOS where ID = :id with lock"_s, {{"id", room}});
        // B's row on day 5 is not yet committed. STATUS is left to the table's default.
        db.exec(u"insert into RESERVATION (ROOM_ID, GUEST_NAME, DATE_FROM, DATE_TO) values (:r, 'B', :d, :d)"_s,
                {{"r", room}, {"d", D0.addDays(5)}});

        std::atomic<bool> done{false};
        QString outcome;
        // A reserves days 4 to 6, which include B's day 5. The thread owns a separately named
        // Database and writes outcome only before setting done.
        std::thread a([&] {
            Database other(u"workstation_a"_s);
            other.open(location);
            try {
                reservations::reserve(other, room, u"A"_s, D0.addDays(4), D0.addDays(6));
                outcome = u"reserved"_s;
            } catch (const Refusal &r) {
                outcome = r.message();
            } catch (const DbError &e) {
                outcome = u"DbError "_s + e.engineText();
            }
            done = true;
        });
        // Waits until the helper reports a waiter on the lock, so A is blocked before B commits.
        QVERIFY(waitForLockWaiter(db));
        // Read before the commit: done still being false here means A was blocked and had not
        // finished.
        const bool waited = !done;
        b->commit();
        // Reset ends the Transaction object before the join.
        b.reset();
        a.join();
        QVERIFY2(waited, "A did not wait for B's lock on the room");
        // Once B commits, A sees B's day 5 and is refused with the day-taken text. It gets no
        // engine error.
        QCOMPARE(outcome, reservations::dayTakenText());
        QCOMPARE(activeRows(db, room), 1);
    }

    // Two workstations reserving the same room and day at the same instant,
    // many times over: one reservation each time, the other refused.
    void atOnce_data() { ModeDatabases::addRows(); }
    void atOnce()
    {
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server);
        const int room = addRoom(db, u"0001"_s);
        const QString location = db.location();
        constexpr int kRounds = 10;
        // The two threads meet at this barrier at the start of each round, so both call reserve at
        // about the same moment.
        std::barrier start(2);
        std::atomic<int> reserved{0}, refused{0};
        // Each thread writes only its own list, so the lists need no lock.
        QStringList failures[2];
        auto workstation = [&](int n) {
            Database own(u"reserving_%1"_s.arg(n));
            own.open(location);
            for (int i = 0; i < kRounds; ++i) {
                start.arrive_and_wait();
                try {
                    // Round i reserves the single day D0 + i. Each round is a fresh day, and only
                    // the two threads compete for it.
                    reservations::reserve(own, room, u"WS%1"_s.arg(n), D0.addDays(i), D0.addDays(i));
                    ++reserved;
                } catch (const Refusal &r) {
                    // Only the day-taken refusal is the expected loss. Any other message or engine
                    // error is recorded as a failure.
                    if (r.message() == reservations::dayTakenText())
                        ++refused;
                    else
                        failures[n] << r.message();
                } catch (const DbError &e) {
                    failures[n] << e.engineText();
                }
            }
        };
        std::thread one(workstation, 0);
        std::thread two(workstation, 1);
        one.join();
        two.join();
        QCOMPARE(failures[0] + failures[1], QStringList());
        // Each of the 10 rounds has exactly one winner and one loser, giving 10 reserved and 10
        // refused.
        QCOMPARE(reserved.load(), kRounds);
        QCOMPARE(refused.load(), kRounds);
        QCOMPARE(activeRows(db, room), kRounds);
        // Ten distinct start days confirm one reservation per round, with no round left empty or
        // doubled.
        QCOMPARE(variantInt(db.scalar(u"select count(distinct DATE_FROM) from RESERVATION"_s)), kRounds);
    }
};

QTEST_MAIN(TestReservations)
#include "test_reservations.moc"
