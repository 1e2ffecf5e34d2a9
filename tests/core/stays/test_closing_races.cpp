// Closings raced against each other and against the cash being closed,
// each workstation a thread with its own connection (embedded, and through
// the server where processes would meet on a real network).
#include "core/app/money.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "core/stays/checkout.h"
#include "core/stays/closing.h"
#include "support/cashdata.h"
#include "support/modedatabases.h"
#include "support/staydata.h"
#include "support/testdb.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::stays;
using namespace vellamar::test;

namespace {

// What a workstation was told.
struct Told
{
    bool closed = false;
    QString message;
};

Told closeOn(Database &logon, const ClosingInput &in)
{
    Told t;
    try {
        closeAccount(logon, in);
        t.closed = true;
    } catch (const Refusal &r) {
        t.message = r.message();
    } catch (const DbError &e) {
        t.message = u"DbError: "_s + e.userMessage() + u" / "_s + e.engineText();
    }
    return t;
}

} // namespace

class TestClosingRaces : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<Database> m_db;
    Database *m_logon = nullptr;
    PaymentForm m_form;

    // Runs a one-value query on the test's own connection and reads the result as an int, whether
    // a count(*) or a single column of a one-row table.
    int count(const QString &sql, const Params &p = {}) { return variantInt(m_db->scalar(sql, p)); }

    // Builds the database for the current data row and must run before occupy, closingOf and
    // together, which all use m_db or m_form; a server row goes through the require macro first.
    void prepare()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        m_home = std::make_unique<TempHome>();
        // An empty location gives the embedded database; otherwise the test server is used.
        m_db = freshDatabase(*m_home, server ? testServer() : QString());
        m_logon = m_db.get();
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        // Eight free rooms coded fourDigits(1) to fourDigits(8), one for each round of
        // paymentRacesTheCashClose and each room of eightRoomsClosedAtOnce.
        for (int i = 1; i <= 8; ++i)
            m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values (:c, 'Q', 1, 0)"_s,
                       {{"c", fourDigits(i)}});
        // Only DINHEIRO was inserted, so the first form listed is that one; every closingOf copies
        // it.
        m_form = paymentForms(*m_logon).value(0);
    }

    // Room i occupied with note 100 + i and two consumption lines.
    void occupy(int i)
    {
        // bloqueado 1 marks the room occupied, and the note 100 + i (105 for room 0005) is what
        // later checks match financeiro.nota and estfic.nfiscal against.
        m_db->exec(u"update quartos set bloqueado = 1, nota = :n where codigo = :c"_s,
                   {{"n", 100 + i}, {"c", fourDigits(i)}});
        // Two lines, so a closing that goes through writes two estfic rows, the count the tests
        // check.
        chargeLine(*m_db, fourDigits(i), u"AGUA"_s, 8, 2.5_reais, 2);
        chargeLine(*m_db, fourDigits(i), u"REFRI"_s, 9, 4_reais, 1);
    }

    ClosingInput closingOf(int i)
    {
        // For room i the note text matches the note occupy stored, so closingOf(5) gives code 0005
        // and note text fourDigits(105).
        ClosingInput in;
        in.code = fourDigits(i);
        in.stayText = u"Permanencia : 14:05 a 16:20"_s;
        in.noteText = fourDigits(100 + i);
        in.amount = 59_reais;
        in.form = m_form;
        in.operatorName = u"MARIA"_s;
        return in;
    }

    // Runs each job on its own thread with its own connection; all start
    // together.
    QList<Told> together(const QList<std::function<Told(Database &)>> &jobs)
    {
        // Each thread opens its own Database on this location instead of sharing m_db, so each
        // behaves as a separate workstation.
        const QString location = m_db->location();
        // ready counts threads whose connection is open; go holds all of them until every one is
        // ready, so the jobs start together and none runs before the last connection exists.
        QSemaphore ready, go;
        // Sized up front so each thread writes only its own slot told[i] and the list is never
        // resized while threads run.
        QList<Told> told(jobs.size());
        QList<QThread *> threads;
        for (int i = 0; i < jobs.size(); ++i) {
            // Captures by reference, so location, the semaphores, told and jobs must outlive the
            // threads; the waits below ensure that before returning.
            threads << QThread::create([&, i] {
                Database db;
                db.open(location);
                Database &logon = db;
                ready.release();
                go.acquire();
                told[i] = jobs[i](logon);
            });
            threads.last()->start();
        }
        // Blocks until every thread has released ready, meaning all connections are open.
        ready.acquire(int(jobs.size()));
        // One permit per thread, so each thread's go.acquire returns.
        go.release(int(jobs.size()));
        for (QThread *t : threads) {
            // Gives each thread 60 seconds; a workstation stuck on a lock aborts the run instead
            // of hanging it.
            if (!t->wait(60000))
                qFatal("a workstation never finished");
            // Deleted only after it has finished; the caller owns a thread made by
            // QThread::create.
            delete t;
        }
        return told;
    }

private slots:
    void cleanup()
    {
        // The raw pointer is dropped first, then the connection, then the temporary home the
        // database lives in.
        m_logon = nullptr;
        m_db.reset();
        m_home.reset();
    }

    void closedCashRefusesThePayment_data() { ModeDatabases::addRows(); }
    void closedCashRefusesThePayment()
    {
        // The tile was clicked with the cash open; another workstation closed
        // it before the payment was confirmed.
        prepare();
        occupy(5);
        const int numero = openCash(*m_logon, 10_reais, u"MARIA"_s);
        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;
        // The cash is closed through a second connection, so m_logon meets a cash another
        // workstation closed.
        closeCash(otherLogon, numero);

        const Told t = closeOn(*m_logon, closingOf(5));
        QVERIFY(!t.closed);
        QVERIFY2(t.message.contains(u"O caixa está fechado"_s), qPrintable(t.message));
        // A refused payment leaves nothing behind: no financial row, no stock exit, and the room
        // still occupied.
        QCOMPARE(count(u"select count(*) from financeiro"_s), 0);
        QCOMPARE(count(u"select count(*) from estfic"_s), 0);
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0005'"_s), 1);
    }

    void paymentWaitsForACashCloseInFlight_data() { ModeDatabases::addRows(); }
    void paymentWaitsForACashCloseInFlight()
    {
        // The cash close holds the company row; the payment waits for it and
        // is then refused, never stamped with the movement just closed.
        prepare();
        occupy(5);
        const int numero = openCash(*m_logon, 10_reais, u"MARIA"_s);
        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;
        // The transaction stays open across the locking select on EMPRESA, so the company row
        // remains locked until commit and the payer thread must wait on it.
        auto closing = std::make_unique<Transaction>(*other);
        QCOMPARE(other->select(u"select CAIXA from EMPRESA with lock"_s).integer(0, u"CAIXA"_s), numero);
        // The cash is closed inside the still-open transaction, so the change only becomes visible
        // at commit.
        closeCashAsBefore(otherLogon);

        const ClosingInput in = closingOf(5);
        const QString location = m_db->location();
        Told told;
        QThread *payer = QThread::create([&] {
            Database db;
            db.open(location);
            Database &logon = db;
            told = closeOn(logon, in);
        });
        payer->start();
        // wait returns false if the thread is still running after 700 ms, taken here as blocked on
        // the company row.
        QVERIFY(!payer->wait(700)); // waiting on the company row
        // Committing frees the row; the payer then continues and must see the cash closed.
        closing->commit();
        closing.reset();
        QVERIFY(payer->wait(30000));
        delete payer;

        QVERIFY(!told.closed);
        QVERIFY2(told.message.contains(u"O caixa está fechado"_s), qPrintable(told.message));
        QCOMPARE(count(u"select count(*) from financeiro"_s), 0);
        QCOMPARE(count(u"select count(*) from estfic"_s), 0);
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0005'"_s), 1);
    }

    void cashCloseWaitsForAPaymentInFlight_data() { ModeDatabases::addRows(); }
    void cashCloseWaitsForAPaymentInFlight()
    {
        // The payment holds the company row when the cash is closed: the
        // close waits, the payment lands in the open movement, then the
        // movement closes.
        prepare();
        occupy(5);
        const int numero = openCash(*m_logon, 10_reais, u"MARIA"_s);
        const QString location = m_db->location();
        QString closeFailure = u"not run"_s;
        QThread *closer = nullptr;
        bool closerWaited = false;
        // The hook fires inside closeOn on m_db; at BeforeCommit the payment still holds its
        // locks, so the closer started here meets them. The closer check makes it act only once.
        m_db->setTestHook([&](Database::Step step) {
            if (step != Database::Step::BeforeCommit || closer)
                return;
            closer = QThread::create([&] {
                Database db;
                db.open(location);
                Database &logon = db;
                try {
                    closeCash(logon, numero);
                    closeFailure.clear();
                } catch (const Refusal &r) {
                    closeFailure = r.message();
                } catch (const DbError &e) {
                    closeFailure = e.userMessage();
                }
            });
            closer->start();
            // Blocking 700 ms inside the hook keeps the payment uncommitted; if the closer
            // finishes within that time it never waited, and closerWaited stays false.
            closerWaited = !closer->wait(700);
        });
        const Told t = closeOn(*m_logon, closingOf(5));
        // Cleared before the later queries through m_db so the hook cannot fire again.
        m_db->setTestHook({});
        QVERIFY(closer);
        QVERIFY(closer->wait(30000));
        delete closer;

        QVERIFY2(t.closed, qPrintable(t.message));
        QVERIFY(closerWaited);
        QVERIFY2(closeFailure.isEmpty(), qPrintable(closeFailure));
        // The payment carries the movement number that was open, and its two stock exits do too;
        // empresa.caixa 0 shows the close then went through.
        QCOMPARE(count(u"select caixa from financeiro"_s), numero);
        QCOMPARE(count(u"select count(*) from estfic where caixa = :n"_s, {{"n", numero}}), 2);
        QCOMPARE(count(u"select caixa from empresa"_s), 0);
    }

    void paymentRacesTheCashClose_data() { ModeDatabases::addRows(); }
    void paymentRacesTheCashClose()
    {
        // Both confirmed at the same moment, many times over: the payment is
        // in the movement that was open, or refused; never movement 0 or
        // one already closed.
        prepare();
        // Each round uses a new room and opens a new cash, so notes 101 to 108 and the movement
        // numbers keep the rounds' rows apart.
        for (int round = 1; round <= 8; ++round) {
            occupy(round);
            const int numero = openCash(*m_logon, 10_reais, u"MARIA"_s);
            const ClosingInput in = closingOf(round);
            // told[0] is the payment and told[1] the cash close, in list order.
            const QList<Told> told = together({
                [in](Database &logon) { return closeOn(logon, in); },
                [numero](Database &logon) {
                    Told t;
                    try {
                        closeCash(logon, numero);
                        t.closed = true;
                    } catch (const Refusal &r) {
                        t.message = r.message();
                    } catch (const DbError &e) {
                        t.message = e.userMessage();
                    }
                    return t;
                },
            });
            // The cash close must succeed in every round; only the payment may be refused.
            QVERIFY2(told[1].closed, qPrintable(told[1].message));
            QCOMPARE(count(u"select caixa from empresa"_s), 0);
            const Params note{{"nota", 100 + round}};
            if (told[0].closed) {
                QCOMPARE(count(u"select count(*) from financeiro where nota = :nota and caixa = "_s
                               + QString::number(numero), note), 1);
                QCOMPARE(count(u"select count(*) from estfic where nfiscal = :nota and caixa = "_s
                               + QString::number(numero), note), 2);
            } else {
                QVERIFY2(told[0].message.contains(u"O caixa está fechado"_s), qPrintable(told[0].message));
                QCOMPARE(count(u"select count(*) from financeiro where nota = :nota"_s, note), 0);
                QCOMPARE(count(u"select count(*) from estfic where nfiscal = :nota"_s, note), 0);
            }
        }
        // Over all rounds no row carries movement 0, which would mean a payment landed while no
        // cash was open.
        QCOMPARE(count(u"select count(*) from financeiro where caixa = 0"_s), 0);
        QCOMPARE(count(u"select count(*) from estfic where caixa = 0"_s), 0);
    }

    void eightWorkstationsCloseOneAccount_data() { ModeDatabases::addRows(); }
    void eightWorkstationsCloseOneAccount()
    {
        prepare();
        occupy(5);
        const int numero = openCash(*m_logon, 10_reais, u"MARIA"_s);
        const ClosingInput in = closingOf(5);
        QList<std::function<Told(Database &)>> jobs;
        // Eight identical closings of room 0005 start together; exactly one may go through.
        for (int i = 0; i < 8; ++i)
            jobs << [in](Database &logon) { return closeOn(logon, in); };
        const QList<Told> told = together(jobs);
        int closed = 0;
        for (const Told &t : told) {
            if (t.closed) {
                ++closed;
                continue;
            }
            // Every losing workstation gets the already-closed message, never a raw database
            // error.
            QVERIFY2(t.message.contains(u"a conta já foi fechada em outro terminal"_s), qPrintable(t.message));
        }
        QCOMPARE(closed, 1);
        QCOMPARE(count(u"select count(*) from financeiro"_s), 1);
        QCOMPARE(count(u"select caixa from financeiro"_s), numero);
        QCOMPARE(count(u"select count(*) from estfic"_s), 2);
        // bloqueado 2 is the state the winning closing leaves, and it was set once.
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0005'"_s), 2);
    }

    void eightWorkstationsNumberOneStay_data() { ModeDatabases::addRows(); }
    void eightWorkstationsNumberOneStay()
    {
        // The exit coupon printed on eight workstations at once: one number
        // for the stay, and every workstation is told it.
        prepare();
        // Occupied with note 0, so settleNote has to draw a number; all eight workstations race to
        // draw it.
        m_db->exec(u"update quartos set bloqueado = 1, nota = 0 where codigo = '0005'"_s);
        QList<int> numbers(8);
        QList<std::function<Told(Database &)>> jobs;
        for (int i = 0; i < 8; ++i) {
            // Each job writes only numbers[i], and numbers outlives the threads because together
            // waits for them.
            jobs << [&numbers, i](Database &logon) {
                Told t;
                try {
                    numbers[i] = settleNote(logon, u"0005"_s, 0);
                    t.closed = true;
                } catch (const Refusal &r) {
                    t.message = r.message();
                } catch (const DbError &e) {
                    t.message = u"DbError: "_s + e.userMessage();
                }
                return t;
            };
        }
        for (const Told &t : together(jobs))
            QVERIFY2(t.closed, qPrintable(t.message));
        // A single stored number, positive and equal to what every workstation was told, means no
        // workstation drew a second one.
        const int stored = count(u"select nota from quartos where codigo = '0005'"_s);
        QVERIFY(stored > 0);
        for (int n : numbers)
            QCOMPARE(n, stored);
    }

    void eightRoomsClosedAtOnce_data() { ModeDatabases::addRows(); }
    void eightRoomsClosedAtOnce()
    {
        // Payments of different rooms meet only on the company row for a
        // moment: every one goes through.
        prepare();
        for (int i = 1; i <= 8; ++i)
            occupy(i);
        const int numero = openCash(*m_logon, 10_reais, u"MARIA"_s);
        QList<std::function<Told(Database &)>> jobs;
        for (int i = 1; i <= 8; ++i)
            jobs << [in = closingOf(i)](Database &logon) { return closeOn(logon, in); };
        for (const Told &t : together(jobs))
            QVERIFY2(t.closed, qPrintable(t.message));
        // All eight payments land in the one open movement, with two stock exits each for 16, and
        // all eight rooms leave occupancy.
        QCOMPARE(count(u"select count(*) from financeiro where caixa = :n"_s, {{"n", numero}}), 8);
        QCOMPARE(count(u"select count(*) from estfic where caixa = :n"_s, {{"n", numero}}), 16);
        QCOMPARE(count(u"select count(*) from quartos where bloqueado = 2"_s), 8);
    }
};

QTEST_GUILESS_MAIN(TestClosingRaces)
#include "test_closing_races.moc"
