// The server stopped in the middle of a session: a private Firebird server
// (its own port, configuration and lock folder; never the shared one) is
// killed while a workstation has confirmed work behind it and a check-in in
// flight. Every action then gets a clear message (a DbError in Portuguese,
// never a refusal that would read as "done elsewhere", never a crash);
// when the server is back, everything confirmed is there, the work in flight
// is not, the in-doubt check says so, and work goes on.
#include "reliability.h"

#include "core/app/home.h"
#include "core/app/indoubt.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/cash/cash.h"
#include "core/main/reservations.h"
#include "core/stays/checkout.h"
#include "core/stays/closing.h"
#include "core/stays/roomstate.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::reliability;
using namespace vellamar::stays;
using namespace vellamar::test;

namespace {

// Builds the input closeAccount takes for a room and note number: fixed stay text, ClosedAmount,
// the first payment form read through this connection, and operator MARIA.
ClosingInput closingOf(Database &logon, const QString &code, int nota)
{
    ClosingInput in;
    in.code = code;
    in.stayText = u"Permanencia : 14:05 a 16:20"_s;
    in.noteText = noteText(nota);
    in.amount = Money::fromReais(ClosedAmount);
    in.form = paymentForms(logon).value(0);
    in.operatorName = u"MARIA"_s;
    return in;
}

} // namespace

// Runs against a private server started by PrivateServer, never the shared test server, so
// stopping it touches no other test.
class TestServerStop : public QObject
{
    Q_OBJECT

private slots:
    // One stop, or two in a row with a reconnect and an empty transaction before the second.
    void serverStoppedMidSession_data()
    {
        QTest::addColumn<int>("stops");
        QTest::newRow("stopped once") << 1;
        QTest::newRow("stopped twice in a row") << 2;
    }
    void serverStoppedMidSession()
    {
        QFETCH(int, stops);
        PrivateServer server;
        // Without a private server the test is skipped, unless serverRequired() makes that a
        // failure.
        if (!server.start()) {
            if (serverRequired())
                QFAIL(qPrintable(server.why()));
            QSKIP(qPrintable(server.why()));
        }
        session().operatorName = u"MARIA"_s;
        TempHome home;
        {
            auto db = freshDatabase(home);
            fillHouse(*db);
        }
        const QString location = databaseLocation(server.address(), home.databaseFile());
        Database db;
        db.open(location);
        db.setOperator(u"MARIA"_s);
        // logon is the same connection as db, so the stays, cash and reservation calls all share
        // one attachment and one transaction state.
        Database &logon = db;
        const QDate day(2027, 2, 3);
        const int room2 = variantInt(db.scalar(u"select ID from QUARTOS where CODIGO = '0002'"_s));

        // Confirmed work.
        QCOMPARE(checkIn(logon, u"0001"_s, day, QTime(10, 0)).outcome, CheckInResult::Done);
        closeAccount(logon, closingOf(logon, QString::fromLatin1(ClosedRoom), ClosedNote));
        QVERIFY(reservations::reserve(db, room2, u"HOSPEDE"_s, day, day) > 0);
        // Taken after a check-in, a closing and a reservation have all been confirmed; after the
        // stops the database must equal this exactly.
        const QString confirmed = snapshot(db);

        int actions = 0, clear = 0, refusals = 0, wentThrough = 0;
        QStringList faults;
        // Describes the check-in of 0002 at 11:00 that will be left uncommitted; settleInDoubt
        // later uses it to tell whether that write was recorded.
        const InDoubtWrite inFlight = checkInInDoubt(logon, u"0002"_s, day, QTime(11, 0));
        bool inFlightUnknown = false;
        for (int stop = 0; stop < stops; ++stop) {
            // A check-in on its way when the server goes (the first time;
            // later an empty transaction is open).
            if (stop > 0)
                db.reconnect(5000);
            // Held through a pointer so it can be dropped explicitly before the server starts
            // again.
            auto tx = std::make_unique<Transaction>(db);
            // Only the first stop carries the check-in inside the open transaction; the second
            // stops with that transaction still empty.
            if (stop == 0)
                QCOMPARE(checkIn(logon, u"0002"_s, day, QTime(11, 0)).outcome, CheckInResult::Done);
            server.stop();

            // Every action here must throw a DbError while the server is down: the commit first,
            // then writes and reads, a reconnect with a 2000 ms wait, and actions after that
            // failed reconnect.
            const QList<std::pair<QString, std::function<void()>>> tries = {
                {u"commit of the work in flight"_s, [&] { tx->commit(); }},
                {u"check-in"_s, [&] { checkIn(logon, u"0003"_s, day, QTime(12, 0)); }},
                {u"account closing"_s, [&] { closeAccount(logon, closingOf(logon, u"0001"_s, 1)); }},
                {u"note number"_s, [&] { settleNote(logon, u"0001"_s, 0); }},
                {u"cash close"_s, [&] { closeCash(logon, 1); }},
                {u"cash open"_s, [&] { openCash(logon, 20_reais, u"MARIA"_s); }},
                {u"reservation"_s, [&] { reservations::reserve(db, room2 + 1, u"HOSPEDE"_s, day, day); }},
                {u"board read"_s, [&] { db.select(u"select CODIGO, BLOQUEADO from QUARTOS"_s); }},
                {u"cash state"_s, [&] { readCashState(logon); }},
                {u"reconnect"_s, [&] { db.reconnect(2000); }},
                {u"check-in after the failed reconnect"_s, [&] { checkIn(logon, u"0003"_s, day, QTime(12, 0)); }},
                {u"board read after the failed reconnect"_s, [&] { db.select(u"select CODIGO from QUARTOS"_s); }},
            };
            // Going through, a Refusal and a DbError with any other message all become faults;
            // only the three connection messages count as clear.
            for (const auto &[name, fn] : tries) {
                ++actions;
                try {
                    fn();
                    ++wentThrough;
                    faults << name + u": went through with the server down"_s;
                } catch (const DbError &e) {
                    // Only the first stop's commit carries the check-in, so only it sets
                    // inFlightUnknown; the empty commit of the second stop cannot overwrite it.
                    if (name.startsWith(u"commit"_s) && stop == 0)
                        inFlightUnknown = e.isOutcomeUnknown();
                    const QString m = e.userMessage();
                    if (m == u"A conexão com o banco de dados foi perdida."_s
                        || m == u"Não foi possível conectar ao servidor de banco de dados."_s
                        || m == u"O servidor de banco de dados não respondeu."_s)
                        ++clear;
                    else
                        faults << name + u": unclear message: "_s + m + u" / "_s + e.engineText();
                } catch (const Refusal &r) {
                    ++refusals;
                    faults << name + u": told as a refusal: "_s + r.message();
                }
            }
            // Dropped while the server is still down, before the restart.
            tx.reset();
            QVERIFY2(server.start(), qPrintable(server.why()));
        }

        // Back: nothing confirmed lost, the check-in in flight not there,
        // and the in-doubt check tells so.
        const Settled settled = settleInDoubt(db, inFlight, 5000);
        QVERIFY2(settled.reconnected, qPrintable(settled.message));
        const QString now = snapshot(db);
        const QString diff = snapshotDiff(confirmed, now);
        // Counts diff lines starting with "- ": those after a newline plus a first line that
        // starts so, e.g. "- a\n- b\n+ c" gives 1 + 1 = 2.
        const int lost = int(diff.count(u"\n- "_s) + (diff.startsWith(u"- "_s) ? 1 : 0));
        QVERIFY2(now == confirmed, qPrintable(diff));
        // The in-flight check-in must be reported as not recorded, matching its absence from the
        // snapshot.
        QVERIFY(!settled.recorded);
        QVERIFY2(settled.message.contains(u"não foi gravado"_s), qPrintable(settled.message));

        // Work resumes.
        int resumed = 0;
        // closeAccount and closeCash return nothing checked and are counted unconditionally; a
        // failure there throws and ends the test instead.
        if (checkIn(logon, u"0002"_s, day, QTime(13, 0)).outcome == CheckInResult::Done)
            ++resumed;
        closeAccount(logon, closingOf(logon, u"0001"_s, 1));
        ++resumed;
        closeCash(logon, 1);
        ++resumed;
        // Movement 1 was just closed, so the newly opened cash is expected to be movement 2.
        if (openCash(logon, 30_reais, u"MARIA"_s) == 2)
            ++resumed;
        if (reservations::reserve(db, room2 + 1, u"HOSPEDE"_s, day, day) > 0)
            ++resumed;
        // Two payments: the confirmed closing of ClosedRoom and the closing of 0001 just above.
        QCOMPARE(variantInt(db.scalar(u"select count(*) from FINANCEIRO"_s)), 2);

        // "crashes 0" is fixed text here.
        recordFigures(u"test_server_stop"_s,
                      u"%1: actions while down %2, clear messages %3, refusals %4, went through %5, in-flight commit "
                      "told unknown %6, confirmed rows lost %7, crashes 0, actions after the return %8/5"_s
                          .arg(QString::fromLatin1(QTest::currentDataTag()))
                          .arg(actions)
                          .arg(clear)
                          .arg(refusals)
                          .arg(wentThrough)
                          .arg(inFlightUnknown ? u"yes"_s : u"no"_s)
                          .arg(lost)
                          .arg(resumed));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(inFlightUnknown);
        QCOMPARE(clear, actions);
        QCOMPARE(resumed, 5);
    }

    // Another workstation (the helper program) closing an account when the
    // server is killed at a random instant of the closing, then started
    // again at once: the database is exactly before or after, and the
    // helper's message says which (a commit cut off says "unknown", then
    // reads back once the server is back).
    void serverKilledDuringAClosing()
    {
        PrivateServer server;
        if (!server.start()) {
            if (serverRequired())
                QFAIL(qPrintable(server.why()));
            QSKIP(qPrintable(server.why()));
        }
        TempHome home;
        {
            auto db = freshDatabase(home);
            fillHouse(*db);
        }
        // Every file in this test is copied from this one, so before, whole and each try start
        // alike.
        const QString start = copyDatabase(home.databaseFile(), home.path(), u"start.fdb"_s);
        auto copy = [&](const QString &name) { return copyDatabase(start, home.path(), name); };
        auto snapshotOf = [&](const QString &file) {
            Database db;
            db.open(databaseLocation(server.address(), file));
            // waitAlone is checked so a helper attachment still on the file only warns and does
            // not stop the snapshot.
            if (!waitAlone(db))
                qWarning("another attachment is still on %s", qPrintable(file));
            return snapshot(db);
        };
        auto argsFor = [&](const QString &file) {
            return QStringList{databaseLocation(server.address(), file), u"close"_s, QString::fromLatin1(ClosedRoom),
                               QString::number(ClosedNote), QString::number(ClosedAmount), u"--go-stdin"_s,
                               u"--settle"_s, u"--settle-after"_s, u"1000"_s};
        };
        const QString before = snapshotOf(copy(u"before.fdb"_s));
        const QString wholeFile = copy(u"whole.fdb"_s);
        qint64 longest = 0;
        {
            Helper h(argsFor(wholeFile));
            QVERIFY(h.waitReady());
            QElapsedTimer t;
            t.start();
            h.go();
            QVERIFY(h.waitFor("RESULT"));
            // One full run sets the kill window: microseconds from go() to the RESULT line.
            longest = t.nsecsElapsed() / 1000;
            QCOMPARE(h.finish().kind, u"done"_s);
        }
        const QString after = snapshotOf(wholeFile);

        const int tries = triesFromEnvironment("VELLAMAR_RELIABILITY_STOPS", 10);
        QRandomGenerator random(QRandomGenerator::global()->generate());
        int asBefore = 0, asAfter = 0, partial = 0, crashes = 0, contradictions = 0;
        QMap<QString, int> told;
        QStringList faults;
        for (int i = 0; i < tries; ++i) {
            const QString file = copy(u"try%1.fdb"_s.arg(i));
            // Anywhere from 0 to 1.2 times the measured run: with longest 50000 us, bounded(60001)
            // gives 0 to 60000 us.
            const qint64 instant = qint64(random.bounded(quint32(longest * 12 / 10) + 1));
            HelperResult r;
            {
                Helper h(argsFor(file));
                QVERIFY(h.waitReady());
                h.go();
                QThread::usleep(static_cast<unsigned long>(instant));
                // Stopped and started again at once, so the helper can still read its outcome back
                // from the restarted server.
                server.stop();
                QVERIFY2(server.start(), qPrintable(server.why()));
                r = h.finish();
            }
            // A helper that hung counts like a crash.
            if (r.crashed || !r.finished) {
                ++crashes;
                faults << u"try %1: crashed or hung\n%2"_s.arg(i).arg(r.output);
            }
            const QString s = snapshotOf(file);
            const bool isBefore = s == before, isAfter = s == after;
            // The bools add as 0 or 1; a partial state adds to neither.
            asBefore += isBefore;
            asAfter += isAfter;
            // Tallies each answer kind for the figures line, agreeing or not.
            ++told[toldKind(r)];
            if (qEnvironmentVariableIsSet("VELLAMAR_RELIABILITY_VERBOSE"))
                qInfo().noquote() << i << instant << (isAfter ? "after" : isBefore ? "before" : "partial") << r.output;
            if (!isBefore && !isAfter) {
                ++partial;
                faults << u"try %1 (%2 us): partial state\n%3"_s.arg(i).arg(instant).arg(snapshotDiff(before, s));
            } else if (!toldAgrees(r, isBefore, isAfter)) {
                ++contradictions;
                faults << u"try %1 (%2 us): told %3, database %4\n%5"_s.arg(i).arg(instant).arg(toldKind(r))
                              .arg(isAfter ? u"after"_s : u"before"_s)
                              .arg(r.output.trimmed());
            }
        }
        QStringList toldText;
        for (auto it = told.cbegin(); it != told.cend(); ++it)
            toldText << u"%1 %2"_s.arg(it.key()).arg(it.value());
        recordFigures(u"test_server_stop"_s,
                      u"server killed during a closing: tries %1, before %2, after %3, partial states %4, crashes %5, "
                      "contradictions %6 (told: %7)"_s.arg(tries)
                          .arg(asBefore)
                          .arg(asAfter)
                          .arg(partial)
                          .arg(crashes)
                          .arg(contradictions)
                          .arg(toldText.join(u", "_s)));
        // Only faults are asserted here; the counts go to the figures.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestServerStop)
#include "test_server_stop.moc"
