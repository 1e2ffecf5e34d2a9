// The cash movement: amount entry rules, opening and closing on a real
// database, and two workstations at once.
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "support/dbfixture.h"
#include "support/moneycompare.h"
#include "support/refusalof.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

// Each test gets a new LogonFixture from init() and loses it in cleanup(), so the two raw pointers
// below are only valid inside a test function.
class TestCash : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Points into the fixture's database; it is cleared by nothing, so after cleanup() it dangles
    // until the next init().
    Database *m_db = nullptr;
    // Connection passed to openCash, closeCash and readCashState, as opposed to m_db, which the
    // test uses for its own checks.
    Database *m_logon = nullptr;

    // The table name is pasted into the SQL, so it is only called with fixed names.
    int count(const QString &table) { return m_db->scalar(u"select count(*) from "_s + table).toInt(); }

private slots:
    // Qt Test calls this before every test function, so no movement or counter state carries from
    // one test to the next through the fixture objects.
    void init()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        // The name is longer than 15 characters, so tests can see it cut to "OPERADORA COM N" in
        // ATEND and OPERADOR_FECHA.
        session().operatorName = u"OPERADORA COM NOME LONGO"_s;
    }
    void cleanup()
    {
        m_fx.reset();
    }

    // Traced for "1,2,3": '1' accepted, ',' accepted, '2' accepted, the second ',' refused, '3'
    // accepted, giving "1,23"; a point is refused like letters, signs and spaces.
    void amountKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("digits") << u"125"_s << u"125"_s;
        QTest::newRow("one comma") << u"12,5"_s << u"12,5"_s;
        QTest::newRow("second comma") << u"1,2,3"_s << u"1,23"_s;
        QTest::newRow("point") << u"12.5"_s << u"125"_s;
        QTest::newRow("letters and signs") << u"-1a2 R$3"_s << u"123"_s;
    }
    void amountKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QString text;
        // Simulates typing into an empty field: each key is judged against the text typed so far
        // and appended only if accepted.
        for (QChar c : typed) {
            if (acceptAmountKey(text, c))
                text += c;
        }
        QCOMPARE(text, result);
        // Control keys stay accepted even when a comma is already present.
        QVERIFY(acceptAmountKey(u"1,2"_s, QChar(8)));  // Backspace
        QVERIFY(acceptAmountKey(u"1,2"_s, QChar(13))); // Enter
    }

    // Empty text and a lone comma both read as 0, and a leading comma reads as a fraction, so ",5"
    // is 0.5.
    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("0") << u"0"_s << 0.0;
        QTest::newRow("12,5") << u"12,5"_s << 12.5;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("lone comma") << u","_s << 0.0;
        QTest::newRow(",5") << u",5"_s << 0.5;
        QTest::newRow("1500") << u"1500"_s << 1500.0;
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(parseAmount(text), value);
    }

    void openWith_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("valor");
        QTest::newRow("0") << u"0"_s << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("12,5") << u"12,5"_s << 12.5;
    }
    // Opens through the same parse path the window uses, then checks the state, the stored row and
    // the counter together.
    void openWith()
    {
        QFETCH(QString, typed);
        QFETCH(double, valor);
        // gen_id with step 0 reads the generator's current value without advancing it; if it is 7,
        // the opened movement must be 8.
        const int before = m_db->scalar(u"select gen_id(caixa, 0) from rdb$database"_s).toInt();
        openCash(*m_logon, Money::fromReais(parseAmount(typed)), session().operatorName);
        const CashState s = readCashState(*m_logon);
        QCOMPARE(s.numero, before + 1);
        QCOMPARE(s.valor, Money::fromReais(valor));
        QCOMPARE(s.data, QDate::currentDate());
        // Exactly one caixa row: opening writes one movement and nothing else into that table.
        const ResultSet c = m_db->select(u"select * from caixa"_s);
        QCOMPARE(c.rowCount(), 1);
        QCOMPARE(c.integer(0, u"ID"_s), s.numero);
        QCOMPARE(roundCents(c.number(0, u"VALOR"_s)), valor);
        QCOMPARE(c.text(0, u"ATEND"_s), u"OPERADORA COM N"_s); // cut to 15
    }

    // One open/close cycle followed by a second opening, checking what closing clears, what it
    // leaves and what it adds.
    void closeKeepsMovementAndNumbersFollow()
    {
        QVERIFY(openCash(*m_logon, 30_reais, session().operatorName) > 0);
        const CashState first = readCashState(*m_logon);
        const ResultSet rowBefore = m_db->select(u"select * from caixa"_s);

        // Closed with no count, so CONTADO stays null below.
        closeCash(*m_logon, first.numero);
        // Closing clears the open movement from empresa: CAIXA back to 0, DATA and HORA null,
        // VALOR 0.
        const ResultSet e = m_db->select(u"select caixa, data, hora, valor from empresa"_s);
        QCOMPARE(e.integer(0, u"CAIXA"_s), 0);
        QVERIFY(e.isNull(0, u"DATA"_s));
        QVERIFY(e.isNull(0, u"HORA"_s));
        QCOMPARE(e.number(0, u"VALOR"_s), 0.0);
        // The opening's columns stay as they were; the closing adds its
        // moment and operator.
        const ResultSet rowAfter = m_db->select(u"select * from caixa"_s);
        QCOMPARE(rowAfter.rowCount(), 1);
        for (const QString &column : {u"ID"_s, u"DATA"_s, u"VALOR"_s, u"ATEND"_s})
            QCOMPARE(rowAfter.value(0, column), rowBefore.value(0, column));
        QVERIFY(rowBefore.isNull(0, u"FECHAMENTO"_s));
        QVERIFY(!rowAfter.isNull(0, u"FECHAMENTO"_s));
        QCOMPARE(rowAfter.text(0, u"OPERADOR_FECHA"_s), u"OPERADORA COM N"_s);
        QVERIFY(rowAfter.isNull(0, u"CONTADO"_s)); // closed without a count

        // A movement number of 5 closed here makes the next opening 6, and both rows remain.
        QVERIFY(openCash(*m_logon, 0_reais, session().operatorName) > 0);
        QCOMPARE(readCashState(*m_logon).numero, first.numero + 1);
        QCOMPARE(count(u"caixa"_s), 2);
    }

    // Two connections to the same database, with the local one acting on a state that the other
    // connection has already changed.
    void otherWorkstationGotThereFirst()
    {
        // A separate connection over the database m_db points at.
        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;

        // Opening: the window here still shows "closed", the other opened.
        QVERIFY(openCash(otherLogon, 10_reais, session().operatorName) > 0);
        // The opening here must be refused with a message naming the other workstation, and must
        // not add a second caixa row.
        const QString again = refusalOf([&] { openCash(*m_logon, 20_reais, session().operatorName); });
        QVERIFY2(again.contains(u"outro terminal"_s), qPrintable(again));
        QCOMPARE(count(u"caixa"_s), 1);
        // The local connection sees the movement the other one opened.
        const int numero = readCashState(*m_logon).numero;

        // Closing what the other already closed: said, nothing written.
        closeCash(otherLogon, numero);
        const QString closed = refusalOf([&] { closeCash(*m_logon, numero); });
        QVERIFY2(closed.contains(u"já foi fechado"_s), qPrintable(closed));

        // Closed and opened again elsewhere: the new movement stays open.
        QVERIFY(openCash(otherLogon, 5_reais, session().operatorName) > 0);
        const int newer = readCashState(otherLogon).numero;
        const QString stale = refusalOf([&] { closeCash(*m_logon, numero); });
        QVERIFY(stale.contains(QString::number(newer).rightJustified(4, u'0')));
        QCOMPARE(readCashState(*m_logon).numero, newer);
    }

    // Races two real connections into openCash; whichever loses must be turned away, and no round
    // may leave two movements.
    void twoWorkstationsOpenAtOnce()
    {
        // Each thread is a workstation with its own connection; both press
        // "Abrir um Caixa ?" together, several rounds.
        const QString location = m_db->location();
        for (int round = 0; round < 4; ++round) {
            // Each thread releases ready once its connection is open; the main thread waits for
            // both, then releases go twice so both calls start together.
            QSemaphore ready, go;
            QString answers[2];
            QList<QThread *> threads;
            for (int i = 0; i < 2; ++i) {
                // Captures by reference; each thread writes only answers[i], and the main thread
                // reads them only after wait().
                threads << QThread::create([&, i] {
                    Database db;
                    db.open(location);
                    Database &logon = db;
                    ready.release();
                    go.acquire();
                    try {
                        // The two threads open with 10 and 11 reais, so their attempts differ.
                        openCash(logon, 1_reais * (10 + i), session().operatorName);
                        answers[i] = u"OK"_s;
                    } catch (const Refusal &r) {
                        answers[i] = r.message();
                    } catch (const DbError &e) {
                        answers[i] = e.userMessage();
                    }
                });
                threads.last()->start();
            }
            ready.acquire(2);
            go.release(2);
            for (QThread *t : threads) {
                // Waits up to 30 seconds for each thread; it is deleted only once joined.
                QVERIFY(t->wait(30000));
                delete t;
            }
            // Exactly one "OK" per round, both answers printed if not.
            const int oks = int(answers[0] == u"OK"_s) + int(answers[1] == u"OK"_s);
            QVERIFY2(oks == 1, qPrintable(answers[0] + u" | "_s + answers[1]));
            // Each round closes its movement, so the row count grows by exactly one per round.
            QCOMPARE(count(u"caixa"_s), round + 1);
            const int numero = readCashState(*m_logon).numero;
            // The open movement is the highest id, so the winner's row is the one left open.
            QCOMPARE(m_db->scalar(u"select max(id) from caixa"_s).toInt(), numero);
            // Closing here lets the next round open again.
            closeCash(*m_logon, numero);
        }
    }
};

QTEST_GUILESS_MAIN(TestCash)
#include "test_cash.moc"
