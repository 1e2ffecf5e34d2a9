// Moving a stay to another room on a real database, embedded and through
// the server: what moves, what the old room is left in, the refusals that
// write nothing (a target taken by another workstation, before or while
// the transfer runs), the log line, the two prices shown before confirming
// and the read-back after a connection lost while committing.
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/main/liveboard.h"
#include "core/stays/checkout.h"
#include "core/stays/roomstate.h"
#include "core/stays/transfer.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/moneycompare.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::stays;
using namespace vellamar::test;

namespace {

// The entry moment of the stay on room 0003 that every test moves or prices; at 17:35:40 it gives
// 3 h 30 min 40 s.
const QDate kEntryDate(2026, 12, 12);
const QTime kEntryTime(14, 5, 0);

} // namespace

// initTestCase_data adds ModeDatabases' rows, so each slot runs once per database mode; init
// builds the fixture for that mode and seeds source room 0003 with its stay and two consumption
// lines, plus candidate targets in every state.
class TestTransfer : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    // Taken in init from the fixture macro's server flag; LiveBoard is built with it.
    bool m_server = false;
    Database *m_logon = nullptr;

    int count(const QString &sql) { return variantInt(m_db->scalar(sql)); }

    // Every room and consumption line as text, to tell that nothing changed.
    QString everything()
    {
        // Snapshot of rooms, consumption lines, reservations and the count of transfer log lines;
        // two equal snapshots mean a refusal wrote nothing.
        QStringList out;
        // Every room column that a transfer can change on either room.
        const ResultSet q = m_db->select(u"select CODIGO, BLOQUEADO, INICIADATA, INICIAHORA, NOTA, HOSPEDE, "
                                         "LIMPEZADESDE from QUARTOS order by CODIGO"_s);
        for (int r = 0; r < q.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < q.columnCount(); ++c)
                row << q.value(r, c).toString();
            // One line per room, with its columns joined by '|'.
            out << row.join(u'|');
        }
        const ResultSet c = m_db->select(u"select ID, QUARTO, CODIGO, QUANT, VALOR from CONSUMO order by ID"_s);
        for (int r = 0; r < c.rowCount(); ++r)
            out << u"%1 %2 %3 %4 %5"_s.arg(c.value(r, 0).toString(), c.value(r, 1).toString(),
                                           c.value(r, 2).toString(), c.value(r, 3).toString(),
                                           c.value(r, 4).toString());
        // Reservations are included because a transfer rewrites an open one's room and daily
        // price.
        const ResultSet res = m_db->select(u"select ID, QUARTO, DIARIA, CHECKIN from RESERVA order by ID"_s);
        for (int r = 0; r < res.rowCount(); ++r)
            out << u"reserva %1 %2 %3 %4"_s.arg(res.value(r, 0).toString(), res.value(r, 1).toString(),
                                                res.value(r, 2).toString(), res.value(r, 3).toString());
        // Only the number of TROCA lines is kept, not their texts.
        out << QString::number(count(u"select count(*) from HISTORICO where ACAO starting with 'TROCA'"_s));
        return out.join(u'\n');
    }

    // Tells transferStay which stay the operator saw; with another entry time on 0003 the result
    // is SourceNotOccupied, as in the refusal rows.
    static QDateTime entry() { return QDateTime(kEntryDate, kEntryTime); }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        // Builds the fixture for the current data row and declares the server flag read on the
        // next line.
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_server = server;
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        session().operatorName = u"MARIA"_s;
        // The database's operator ends up in HISTORICO.OPERADOR of the transfer's log line.
        m_db->setOperator(u"MARIA"_s);
        // Hourly, minimum 2 hours, no tolerance.
        m_db->exec(u"update empresa set tipotaxa = 1, toleranca = 0"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 40, 10)"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (2, 'LUXO', 55, 15)"_s);
        // Source room: occupied, note 31, guest ABC1D23, entry at kEntryDate and kEntryTime.
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado, iniciadata, iniciahora, nota, hospede) "
                   "values ('0003', 'TRES', 1, 1, :d, :h, 31, 'ABC1D23')"_s,
                   {{"d", kEntryDate}, {"h", kEntryTime}});
        // The free LUXO room that the successful transfers go to.
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0007', 'SETE', 2, 0)"_s);
        // 0008 is in state 2 (cleaning) and 0009 on the next line in state 3 (maintenance); both
        // are refused as targets.
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0008', 'OITO', 2, 2)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0009', 'NOVE', 2, 3)"_s);
        // No BLOQUEADO given, so its state is empty; it still counts as free.
        m_db->exec(u"insert into quartos (codigo, nome, categoria) values ('0010', 'DEZ', 1)"_s);
        // Category 99 has no row and state 7 is none of 1, 2 or 3: free, with no category and no
        // price.
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0011', 'ONZE', 99, 7)"_s);
        // 2 x 3,50 + 1 x 6,00 = 13,00 of consumption to move.
        m_db->exec(u"insert into consumo (id, quarto, codigo, quant, valor, nome) "
                   "values (1, '0003', '7', 2, 3.5, 'CERVEJA LATA')"_s);
        m_db->exec(u"insert into consumo (id, quarto, codigo, quant, valor, nome) "
                   "values (2, '0003', '8', 1, 6, 'AGUA MINERAL')"_s);
    }
    void cleanup()
    {
        m_fx.reset();
    }

    // Free as the board reads it: empty state and any value but 1, 2 and 3.
    void freeRoomsAreTheBoardsFreeRooms()
    {
        const QList<FreeRoom> rooms = freeRooms(*m_logon);
        QStringList seen;
        for (const FreeRoom &r : rooms)
            seen << u"%1 %2 %3"_s.arg(r.code, r.nome, r.categoria).trimmed();
        // 0003, 0008 and 0009 are absent, being in states 1, 2 and 3.
        QCOMPARE(seen, (QStringList{u"0007 SETE LUXO"_s, u"0010 DEZ SUITE"_s, u"0011 ONZE"_s}));
    }

    // The stay, its note, guest, entry moment and every consumption line
    // go to the new room; the old one waits for cleaning as after a
    // closing; the log says so in one line.
    void transferMovesTheStay()
    {
        // The transfer's moment; the old room's LIMPEZADESDE is expected to equal it.
        const QDateTime at(QDate(2026, 12, 12), QTime(17, 35, 12));
        const TransferResult r = transferStay(*m_logon, u"0003"_s, u"0007"_s, at, entry());
        QCOMPARE(r.outcome, TransferResult::Done);
        // Both consumption lines moved.
        QCOMPARE(r.lines, 2);
        QCOMPARE(r.nota, 31);

        const ResultSet to = m_db->select(u"select * from quartos where codigo = '0007'"_s);
        QCOMPARE(to.integer(0, u"BLOQUEADO"_s), int(Ocupado));
        QCOMPARE(to.value(0, u"INICIADATA"_s).toDate(), kEntryDate);
        QCOMPARE(to.value(0, u"INICIAHORA"_s).toTime(), kEntryTime);
        QCOMPARE(to.integer(0, u"NOTA"_s), 31);
        QCOMPARE(to.text(0, u"HOSPEDE"_s), u"ABC1D23"_s);
        QVERIFY(to.value(0, u"LIMPEZADESDE"_s).isNull());
        QCOMPARE(to.integer(0, u"CATEGORIA"_s), 2); // the room keeps its own category

        const ResultSet from = m_db->select(u"select * from quartos where codigo = '0003'"_s);
        QCOMPARE(from.integer(0, u"BLOQUEADO"_s), int(Limpeza));
        // The old room loses its note and its guest.
        QCOMPARE(from.integer(0, u"NOTA"_s), 0);
        QVERIFY(from.value(0, u"HOSPEDE"_s).isNull());
        QCOMPARE(from.value(0, u"LIMPEZADESDE"_s).toDateTime(), at);

        QCOMPARE(count(u"select count(*) from consumo where quarto = '0003'"_s), 0);
        // The same ids 1 and 2 are now on 0007: the lines are moved, not copied.
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0007' and id in (1, 2)"_s), 2);

        QCOMPARE(count(u"select count(*) from historico where acao = 'TROCA APTO 0003 -> 0007'"_s), 1);
        QCOMPARE(m_db->scalar(u"select operador from historico where acao starting with 'TROCA'"_s).toString(),
                 u"MARIA"_s);
        // A short code is padded to four digits and surrounding spaces are trimmed.
        QCOMPARE(transferLogLine(u"3"_s, u" 0012"_s), u"TROCA APTO 0003 -> 0012"_s);

        // The check-out of the new room: same entry, the new room's rates.
        const CheckOutView v = loadCheckOut(*m_logon, u"0007"_s, u"SETE"_s, QDateTime(kEntryDate, QTime(17, 35)));
        QCOMPARE(v.entryTime, kEntryTime);
        QCOMPARE(v.nota, 31);
        // 14:05 to 17:35 is 3 h 30 min, so 4 hours are charged with 2 additional at LUXO rates: 55
        // + 2 x 15 = 85.
        QCOMPARE(v.charge.stayTotal, 55_reais + 15_reais * 2);
    }

    // Another workstation's board hears of the transfer (both rooms'
    // states change, and the rooms' trigger posts the board's event) once
    // it is committed.
    void otherBoardsFollow()
    {
        // The board listens on its own connection, as another workstation would.
        auto watcher = secondConnection(*m_db);
        LiveBoard live(*watcher, m_server);
        // A short debounce lets the signal arrive well within the 5-second wait.
        live.setDebounceMs(50);
        live.setHeartbeatMs(60000);
        QVERIFY(live.start());
        // The spy is attached before the transfer, so an early signal is not missed.
        QSignalSpy rooms(&live, &LiveBoard::roomsChanged);
        // Default moment and entry arguments.
        QCOMPARE(transferStay(*m_logon, u"0003"_s, u"0007"_s).outcome, TransferResult::Done);
        // Polls the event loop for up to 5 seconds while the board's notification arrives.
        QTRY_VERIFY_WITH_TIMEOUT(rooms.count() >= 1, 5000);
        live.stop();
    }

    // An agreement stay's row names the new room and its daily price.
    void agreementStayFollows()
    {
        // Reservation 31 is on 0003 with checkin 1, daily 40 and fee 5.
        m_db->exec(u"insert into reserva (id, quarto, entrada, checkin, diaria, taxas) "
                   "values (31, '0003', :d, 1, 40, 5)"_s,
                   {{"d", kEntryDate}});
        // Reservation 20, three days earlier with checkin 2, must stay on 0003 after the transfer.
        m_db->exec(u"insert into reserva (id, quarto, entrada, checkin, diaria, taxas) "
                   "values (20, '0003', :d, 2, 40, 5)"_s,
                   {{"d", kEntryDate.addDays(-3)}});
        // The comparison counts the agreement's fee on both sides.
        const TransferPreview p = previewTransfer(*m_logon, u"0003"_s, u"0007"_s, QDateTime::currentDateTime());
        // Both totals are the stay, the consumption and the agreement's fee of 5.
        QCOMPARE(p.totalHere, p.chargeHere.stayTotal + p.consumptionTotal + 5_reais);
        QCOMPARE(p.totalThere, p.chargeThere.stayTotal + p.consumptionTotal + 5_reais);
        QCOMPARE(transferStay(*m_logon, u"0003"_s, u"0007"_s).outcome, TransferResult::Done);
        const ResultSet open = m_db->select(u"select quarto, diaria from reserva where id = 31"_s);
        QCOMPARE(open.text(0, u"QUARTO"_s), u"0007"_s);
        // The open reservation takes the new room and LUXO's base price, 55.
        QCOMPARE(open.number(0, u"DIARIA"_s), 55.0);
        // An earlier, closed stay of the old room stays as it was.
        QCOMPARE(m_db->scalar(u"select quarto from reserva where id = 20"_s).toString(), u"0003"_s);
    }

    // Another workstation checks the target in after the operator saw the
    // comparison: refused, nothing written.
    void targetTakenAfterThePreviewRefuses()
    {
        // The comparison the operator saw while 0007 was still free.
        const TransferPreview shown = previewTransfer(*m_logon, u"0003"_s, u"0007"_s, QDateTime::currentDateTime());
        QCOMPARE(shown.toCategoria, u"LUXO"_s);

        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;
        // Another connection takes 0007 after the preview.
        const CheckInResult taken = checkIn(otherLogon, u"0007"_s, QDate(2026, 12, 12), QTime(17, 0));
        QCOMPARE(taken.outcome, CheckInResult::Done);
        // Taken after the other check-in, so only the transfer's own writes would change it.
        const QString before = everything();

        // {} leaves the transfer's moment at its default.
        const TransferResult r = transferStay(*m_logon, u"0003"_s, u"0007"_s, {}, entry());
        QCOMPARE(r.outcome, TransferResult::TargetNotFree);
        QCOMPARE(r.state, Ocupado);
        QCOMPARE(transferRefusal(r, u"0003"_s, u"0007"_s),
                 u"O apartamento 0007 já está OCUPADO (alterado por outro terminal). A troca não foi feita; nada foi "
                 "gravado. Escolha outro apartamento."_s);
        QCOMPARE(everything(), before);
        // 0007 keeps the note of the other connection's check-in.
        QCOMPARE(count(u"select nota from quartos where codigo = '0007'"_s), taken.nota);
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0003'"_s), 2);
        QCOMPARE(count(u"select count(*) from historico where acao starting with 'TROCA'"_s), 0);
    }

    // Another workstation is taking the target while the transfer runs:
    // the transfer waits for it, then is refused with nothing written.
    void targetTakenWhileTransferring()
    {
        // The transfer runs in a thread that opens its own connection to this location.
        const QString location = m_db->location();
        auto other = secondConnection(*m_db);
        // Optional so the transaction can be ended on demand, before the thread is joined.
        std::optional<Transaction> taking;
        taking.emplace(*other);
        // Left uncommitted, this update holds 0007's row, so the transfer has to wait for it.
        other->exec(u"update quartos set bloqueado = 1, nota = 77, iniciadata = :d, iniciahora = :h "
                    "where codigo = '0007'"_s,
                    {{"d", QDate(2026, 12, 12)}, {"h", QTime(17, 0)}});

        // Atomic because the main thread reads it while the transfer thread sets it.
        std::atomic<bool> done{false};
        TransferResult result;
        QString failure;
        std::thread transfer([&] {
            Database db(u"transfer_thread"_s);
            db.open(location);
            Database &logon = db;
            // Exceptions are caught inside the thread, since one leaving a std::thread calls
            // std::terminate; their text is kept for the check on failure.
            try {
                result = transferStay(logon, u"0003"_s, u"0007"_s, {}, entry());
            } catch (const DbError &e) {
                failure = e.engineText();
            } catch (const Refusal &e) {
                failure = e.message();
            }
            done = true;
        });
        // Returns once a connection is waiting on the lock held by the other connection.
        QVERIFY(waitForLockWaiter(*other));
        // done still false proves the transfer was blocked at that point.
        const bool waited = !done;
        // Committing releases the lock; the waiting transfer then finds 0007 occupied.
        taking->commit();
        taking.reset();
        transfer.join();
        QVERIFY2(waited, "the transfer did not wait for the other workstation's take");
        // An empty failure means no exception; otherwise its text is printed.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(result.outcome, TransferResult::TargetNotFree);
        QCOMPARE(result.state, Ocupado);

        const ResultSet from = m_db->select(u"select bloqueado, nota from quartos where codigo = '0003'"_s);
        QCOMPARE(from.integer(0, u"BLOQUEADO"_s), int(Ocupado));
        QCOMPARE(from.integer(0, u"NOTA"_s), 31);
        // 0007 keeps the other connection's note, 77.
        QCOMPARE(count(u"select nota from quartos where codigo = '0007'"_s), 77);
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0003'"_s), 2);
        QCOMPARE(count(u"select count(*) from historico where acao starting with 'TROCA'"_s), 0);
    }

    // Refusals, each writing nothing, with the operator's text naming the
    // room; the comparison is refused alike (but for a stay that only the
    // transfer can tell has changed).
    void refusalsWriteNothing_data()
    {
        // Empty means no change is made before the transfer.
        QTest::addColumn<QString>("change"); // run before the transfer, on another connection
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("state");
        // A piece of text that the refusal must contain.
        QTest::addColumn<QString>("told");
        // Whether previewTransfer is expected to throw the same refusal.
        QTest::addColumn<bool>("previewRefused");
        // Closed: 0003 goes to state 2, so the result carries Limpeza.
        QTest::newRow("source closed meanwhile")
            << u"update quartos set bloqueado = 2, nota = 0 where codigo = '0003'"_s << u"0007"_s
            << int(TransferResult::SourceNotOccupied) << int(Limpeza) << u"0003 não está mais com esta estadia"_s
            << true;
        // Still occupied but with another entry time and note, so it is a different stay; the
        // preview does not refuse it.
        QTest::newRow("source closed and taken by another stay")
            << u"update quartos set iniciahora = '16:00:00', nota = 40 where codigo = '0003'"_s << u"0007"_s
            << int(TransferResult::SourceNotOccupied) << int(Ocupado) << u"0003 não está mais com esta estadia"_s
            << false;
        QTest::newRow("target waiting for cleaning") << QString() << u"0008"_s
                                                     << int(TransferResult::TargetNotFree) << int(Limpeza)
                                                     << u"0008 está aguardando LIMPEZA"_s << true;
        QTest::newRow("target in maintenance") << QString() << u"0009"_s << int(TransferResult::TargetNotFree)
                                               << int(Manutencao) << u"0009 está em MANUTENÇÃO"_s << true;
        // For NotFound the state is not compared (see the check on the outcome below).
        QTest::newRow("target not registered") << QString() << u"9999"_s << int(TransferResult::NotFound)
                                               << int(Livre) << u"Apartamento 9999 não encontrado"_s << true;
        QTest::newRow("source deleted")
            << u"delete from quartos where codigo = '0003'"_s << u"0007"_s << int(TransferResult::NotFound)
            << int(Livre) << u"Apartamento 0003 não encontrado"_s << true;
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, to);
        QFETCH(int, outcome);
        QFETCH(int, state);
        QFETCH(QString, told);
        QFETCH(bool, previewRefused);
        // The change runs on another connection before the snapshot, as from another workstation.
        if (!change.isEmpty()) {
            auto other = secondConnection(*m_db);
            other->exec(change);
        }
        const QString before = everything();
        const TransferResult r = transferStay(*m_logon, u"0003"_s, to, {}, entry());
        QCOMPARE(int(r.outcome), outcome);
        // NotFound carries no room state worth comparing.
        if (r.outcome != TransferResult::NotFound)
            QCOMPARE(int(r.state), state);
        const QString text = transferRefusal(r, u"0003"_s, to);
        QVERIFY2(text.contains(told), qPrintable(text));
        // Every refusal text says that nothing was written.
        QVERIFY(text.contains(u"nada foi gravado"_s));
        QCOMPARE(everything(), before);

        // The preview must throw exactly when previewRefused says so, and with the same text as
        // transferRefusal.
        bool refused = false;
        try {
            previewTransfer(*m_logon, u"0003"_s, to, QDateTime::currentDateTime());
        } catch (const Refusal &e) {
            refused = true;
            QCOMPARE(e.message(), text);
        }
        QCOMPARE(refused, previewRefused);
    }

    void sameRoomIsRefused()
    {
        const QString before = everything();
        // Transferring to the room the stay is already in throws, and so does its preview.
        QVERIFY_THROWS_EXCEPTION(Refusal, transferStay(*m_logon, u"0003"_s, u"0003"_s));
        QVERIFY_THROWS_EXCEPTION(Refusal, previewTransfer(*m_logon, u"0003"_s, u"0003"_s, entry()));
        QCOMPARE(everything(), before);
    }

    // The comparison at a fixed moment: 3 h 30 min, minimum 2 hours, no
    // tolerance: 4 hours charged, 2 additional. SUITE 40 + 2 x 10, LUXO
    // 55 + 2 x 15; the consumption (2 x 3,50 + 6,00) in both totals.
    void previewPricesBothRooms()
    {
        // 17:35:40 less 14:05 is 3 h 30 min 40 s: 4 hours charged, 2 of them additional.
        const TransferPreview p =
            previewTransfer(*m_logon, u"0003"_s, u"0007"_s, QDateTime(kEntryDate, QTime(17, 35, 40)));
        QCOMPARE(p.entryDate, kEntryDate);
        QCOMPARE(p.entryTime, kEntryTime);
        QCOMPARE(p.nota, 31);
        QCOMPARE(p.hospede, u"ABC1D23"_s);
        QCOMPARE(p.fromCategoria, u"SUITE"_s);
        QCOMPARE(p.toCategoria, u"LUXO"_s);
        QCOMPARE(p.chargeHere.charged, 4);
        QCOMPARE(p.chargeThere.charged, 4);
        // SUITE: 40 + 2 x 10 = 60; LUXO: 55 + 2 x 15 = 85.
        QCOMPARE(p.chargeHere.stayTotal, 60_reais);
        QCOMPARE(p.chargeThere.stayTotal, 85_reais);
        QCOMPARE(p.consumptionTotal, 13_reais);
        // 60 + 13 = 73 here and 85 + 13 = 98 there.
        QCOMPARE(p.totalHere, 73_reais);
        QCOMPARE(p.totalThere, 98_reais);
        // A target without a category costs nothing for the stay.
        const TransferPreview none =
            previewTransfer(*m_logon, u"0003"_s, u"0011"_s, QDateTime(kEntryDate, QTime(17, 35, 40)));
        QCOMPARE(none.toCategoria, QString());
        // With no category the stay costs nothing, so the total is the consumption alone, 13.
        QCOMPARE(none.totalThere, 13_reais);
        // Nothing written by a comparison.
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0007'"_s), 0);
    }

    // The connection is cut at the commit, before the server got it or
    // after it carried it out: the read-back tells which.
    void inDoubtReadsBack_data()
    {
        QTest::addColumn<bool>("afterCommit");
        QTest::newRow("cut before commit") << false;
        QTest::newRow("cut after the server committed") << true;
    }
    void inDoubtReadsBack()
    {
        QFETCH(bool, afterCommit);
        auto other = secondConnection(*m_db);
        // This connection's attachment id, so the other connection can cut exactly this one.
        const qlonglong mine = m_db->scalar(u"select CURRENT_CONNECTION from RDB$DATABASE"_s).toLongLong();
        // The hook runs at each commit step of the logon connection and acts only at the step this
        // row selects.
        m_db->setTestHook([this, &other, mine, afterCommit](Database::Step step) {
            const bool now = afterCommit ? step == Database::Step::AfterCommit : step == Database::Step::BeforeCommit;
            if (!now)
                return;
            // Cleared first so it fires once, leaving the read-back and the repeated transfer
            // uncut.
            m_db->setTestHook({});
            // Deleting the row from MON$ATTACHMENTS ends that attachment on the server.
            other->exec(u"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :id"_s, {{"id", mine}});
            // After the commit the write has already gone through, so the hook throws the
            // lost-connection error itself; before the commit, the cut makes the commit fail.
            if (afterCommit)
                throw DbError(u"A conexão com o banco de dados foi perdida."_s,
                              u"Error reading data from the connection."_s, u"-902"_s);
        });
        bool unknown = false;
        try {
            transferStay(*m_logon, u"0003"_s, u"0007"_s, {}, entry());
        } catch (const DbError &e) {
            // In both cases the error must report an unknown outcome.
            unknown = e.isOutcomeUnknown();
        }
        QVERIFY(unknown);
        // Entry date, time and note identify which stay the read-back looks for.
        const InDoubtWrite w = transferInDoubt(*m_logon, u"0003"_s, u"0007"_s, kEntryDate, kEntryTime, 31);
        QVERIFY(w.unknown.startsWith(u"Não foi possível saber se a troca do apartamento 0003 para o 0007"_s));
        // Reconnects and reads back whether the transfer is in the database.
        const Settled s = settleInDoubt(*m_db, w);
        QVERIFY(s.reconnected);
        QCOMPARE(s.recorded, afterCommit);
        // 0007 is occupied and holds both lines only if the commit went through.
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0007'"_s), afterCommit ? 1 : 0);
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0007'"_s), afterCommit ? 2 : 0);

        // Not recorded: the transfer goes through when repeated.
        if (!afterCommit) {
            QCOMPARE(transferStay(*m_logon, u"0003"_s, u"0007"_s, {}, entry()).outcome, TransferResult::Done);
            // After the repeat, the same read-back reports it recorded.
            QVERIFY(w.readBack().recorded);
        }
    }
};

QTEST_MAIN(TestTransfer)
#include "test_transfer.moc"
