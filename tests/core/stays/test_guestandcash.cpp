// The guest's name or plate a stay carries from check-in to the coupon, the
// moment a room starts waiting for cleaning, and the cash received with its
// change, on a real database (embedded and through the server).
#include "core/app/money.h"
#include "core/cash/cash.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/stays/checkout.h"
#include "core/stays/closing.h"
#include "core/stays/roomstate.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/staydata.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::stays;
using namespace vellamar::test;

class TestGuestAndCash : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Owned by the fixture and valid only between init and cleanup.
    Database *m_db = nullptr;
    // Points at the fixture's logon object, not at m_db.
    Database *m_logon = nullptr;

    // Reads the four columns the tests check; the tests read row 0.
    ResultSet room(const QString &code)
    {
        return m_db->select(u"select BLOQUEADO, NOTA, HOSPEDE, LIMPEZADESDE from QUARTOS where CODIGO = :c"_s,
                            {{"c", code}});
    }

    ClosingInput closingOf(const QString &code, int nota, const QDateTime &at)
    {
        ClosingInput in;
        in.code = code;
        in.stayText = u"Permanencia : 14:05 a 16:20"_s;
        // The note text is built from the note drawn at check-in, so the closing names that stay.
        in.noteText = noteText(nota);
        in.amount = 64.5_reais;
        // Uses whichever form paymentForms lists first.
        in.form = paymentForms(*m_logon).value(0);
        in.operatorName = u"MARIA"_s;
        // closingWithoutAMomentTakesTheClock passes an invalid QDateTime here to get the clock's
        // time.
        in.at = at;
        return in;
    }

private slots:
    // initTestCase_data gives every test function the rows ModeDatabases adds, so each one runs
    // once per database mode.
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        // The macro fills m_fx, a fresh database for each test function and row, released in
        // cleanup.
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        // Set before openCash, which is given session().operatorName.
        session().operatorName = u"MARIA"_s;
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0005', 'CINCO', 1, 0)"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (2, 'CARTAO')"_s);
    }
    void cleanup() { m_fx.reset(); }

    // From check-in to release: the guest or plate is kept while the stay
    // lasts, reaches the coupon's record, and goes with the closing, which
    // stamps the moment cleaning began; the release clears that moment.
    void guestOrPlateLivesWithTheStay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept"); // empty: HOSPEDE null
        // Typed text is upper-cased, inner spaces are squeezed and ends trimmed, and the result is
        // cut to 40 characters, so 50 x's are kept as 40 X's.
        QTest::newRow("plate in small letters") << u"abc1d23"_s << u"ABC1D23"_s;
        QTest::newRow("name with accents and extra spaces") << u"  joão   da  conceição "_s
                                                            << u"JOÃO DA CONCEIÇÃO"_s;
        // Nothing typed, or only spaces, leaves HOSPEDE null rather than empty text.
        QTest::newRow("nothing typed") << QString() << QString();
        QTest::newRow("only spaces") << u"    "_s << QString();
        QTest::newRow("longer than the column") << QString(50, u'x') << QString(40, u'X');
    }
    void guestOrPlateLivesWithTheStay()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const CheckInResult in = checkIn(*m_logon, u"0005"_s, QDate(2026, 12, 10), QTime(14, 5), std::nullopt, typed);
        QCOMPARE(in.outcome, CheckInResult::Done);
        ResultSet r = room(u"0005"_s);
        QCOMPARE(r.integer(0, u"BLOQUEADO"_s), 1);
        // Null exactly when nothing is kept; text() of that null must then compare equal to the
        // empty kept.
        QCOMPARE(r.isNull(0, u"HOSPEDE"_s), kept.isEmpty());
        QCOMPARE(r.text(0, u"HOSPEDE"_s), kept);
        QVERIFY(r.isNull(0, u"LIMPEZADESDE"_s));

        // The check-out shows it and its account record carries it to the coupon.
        chargeLine(*m_db, u"0005"_s, u"AGUA"_s, 8, 2_reais, 1);
        const CheckOutView v = loadCheckOut(*m_logon, u"0005"_s, u"CINCO"_s,
                                            QDateTime(QDate(2026, 12, 10), QTime(16, 20)));
        QCOMPARE(v.hospede, kept);
        QCOMPARE(v.record.hospede, kept);
        const ResultSet conta = v.record.toResultSet();
        QCOMPARE(conta.isNull(0, u"Hospede"_s), kept.isEmpty());
        QCOMPARE(conta.text(0, u"Hospede"_s), kept);
        // Received cash and change stay null in the record while no cash has been given.
        QVERIFY(conta.isNull(0, u"Recebido"_s));
        QVERIFY(conta.isNull(0, u"Troco"_s));

        // The closing: to cleaning since its moment, the guest gone from the room.
        QVERIFY(openCash(*m_logon, 10_reais, session().operatorName) > 0);
        const QDateTime at(QDate(2026, 12, 10), QTime(16, 21, 7, 450));
        // in.nota, the note drawn at check-in, addresses the same stay.
        const ClosingResult closed = closeAccount(*m_logon, closingOf(u"0005"_s, in.nota, at));
        QCOMPARE(closed.lines.rowCount(), 1); // what was charged, for the coupon
        QCOMPARE(closed.lines.text(0, u"NOME"_s), u"AGUA"_s);
        r = room(u"0005"_s);
        QCOMPARE(r.integer(0, u"BLOQUEADO"_s), 2);
        QCOMPARE(r.integer(0, u"NOTA"_s), 0);
        QVERIFY(r.isNull(0, u"HOSPEDE"_s));
        // The stored moment keeps whole seconds only: 16:21:07.450 reads back as 16:21:07.
        QCOMPARE(r.value(0, u"LIMPEZADESDE"_s).toDateTime(), QDateTime(at.date(), QTime(16, 21, 7)));

        // Cleaning done: free, no longer waiting.
        QVERIFY(releaseRoom(*m_logon, u"0005"_s));
        r = room(u"0005"_s);
        QCOMPARE(r.integer(0, u"BLOQUEADO"_s), 0);
        QVERIFY(r.isNull(0, u"LIMPEZADESDE"_s));
        QVERIFY(r.isNull(0, u"HOSPEDE"_s));
    }

    void checkInRefusedLeavesTheRoomAsItWas()
    {
        // A room waiting for cleaning since 10:00 is not taken, and neither
        // its waiting moment nor its guest is touched.
        m_db->exec(u"update quartos set bloqueado = 2, limpezadesde = '2026-12-10 10:00:00' where codigo = '0005'"_s);
        const CheckInResult in = checkIn(*m_logon, u"0005"_s, QDate(2026, 12, 10), QTime(11, 0), std::nullopt,
                                         u"XYZ9A87"_s);
        QCOMPARE(in.outcome, CheckInResult::NotFree);
        const ResultSet r = room(u"0005"_s);
        QVERIFY(r.isNull(0, u"HOSPEDE"_s));
        QCOMPARE(r.value(0, u"LIMPEZADESDE"_s).toDateTime(), QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    }

    void closingWithoutAMomentTakesTheClock()
    {
        QCOMPARE(checkIn(*m_logon, u"0005"_s, QDate::currentDate(), QTime(0, 0), std::nullopt, u"ABC"_s).outcome,
                 CheckInResult::Done);
        QVERIFY(openCash(*m_logon, 10_reais, session().operatorName) > 0);
        // One second of slack on each side covers the seconds-only storage.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        closeAccount(*m_logon, closingOf(u"0005"_s, 1, QDateTime()));
        const QDateTime since = room(u"0005"_s).value(0, u"LIMPEZADESDE"_s).toDateTime();
        QVERIFY2(since >= before && since <= QDateTime::currentDateTime().addSecs(1), qPrintable(since.toString()));
    }

    // Which forms are cash: those flagged in FORMAPAGA.DINHEIRO, or when
    // none is flagged the one named DINHEIRO.
    void paymentFormsKnowCash_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QList<bool>>("cash"); // for forms 1 DINHEIRO, 2 CARTAO, 3 ESPECIE
        QTest::newRow("none flagged: the one named DINHEIRO") << QString() << QList<bool>{true, false, false};
        QTest::newRow("flagged: only those") << u"update formapaga set dinheiro = 1 where id = 3"_s
                                             << QList<bool>{false, false, true};
    }
    void paymentFormsKnowCash()
    {
        QFETCH(QString, setup);
        QFETCH(QList<bool>, cash);
        // A third form, so both rows check three forms.
        m_db->exec(u"insert into formapaga (id, nome) values (3, 'ESPECIE')"_s);
        if (!setup.isEmpty())
            m_db->exec(setup);
        const QList<PaymentForm> forms = paymentForms(*m_logon);
        QCOMPARE(forms.size(), 3);
        for (int i = 0; i < forms.size(); ++i)
            QVERIFY2(forms.at(i).dinheiro == cash.at(i), qPrintable(forms.at(i).text));
    }

    void cashReceivedAndChange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("due");
        QTest::addColumn<bool>("given");
        QTest::addColumn<double>("recebido");
        QTest::addColumn<double>("troco");
        QTest::addColumn<QString>("refusal"); // part of the message; empty: accepted
        // Change is received minus due: 100,00 for 64,50 gives 35,50.
        QTest::newRow("100,00 for 64,50") << u"100,00"_s << 64.5 << true << 100.0 << 35.5 << QString();
        QTest::newRow("exact amount, no change") << u"64,5"_s << 64.5 << true << 64.5 << 0.0 << QString();
        QTest::newRow("whole number") << u"70"_s << 64.5 << true << 70.0 << 5.5 << QString();
        // In binary doubles 0,3 minus 0,1 is not exactly 0,2; the change must still be exactly
        // 0,20.
        QTest::newRow("cents that float would miss") << u"0,3"_s << 0.1 << true << 0.3 << 0.2 << QString();
        // Blank input gives no value, not zero, and no refusal.
        QTest::newRow("nothing typed: not asked") << u"  "_s << 64.5 << false << 0.0 << 0.0 << QString();
        QTest::newRow("less than due") << u"50,00"_s << 64.5 << false << 0.0 << 0.0
                                       << u"O valor recebido (50,00) é menor que o total a pagar (64,50). Faltam 14,50."_s;
        QTest::newRow("one cent short") << u"64,49"_s << 64.5 << false << 0.0 << 0.0 << u"Faltam 0,01"_s;
        QTest::newRow("not a number") << u"12,3,4"_s << 64.5 << false << 0.0 << 0.0 << u"Valor recebido inválido"_s;
        // The limit is 9.999.999,99, so 10000000 is one cent over it.
        QTest::newRow("above the limit") << u"10000000"_s << 64.5 << false << 0.0 << 0.0 << u"aceita no máximo 9.999.999,99"_s;
    }
    void cashReceivedAndChange()
    {
        QFETCH(QString, typed);
        QFETCH(double, due);
        QFETCH(bool, given);
        QFETCH(double, recebido);
        QFETCH(double, troco);
        QFETCH(QString, refusal);
        try {
            const std::optional<CashReceived> r = cashReceived(typed, Money::fromReais(due));
            QVERIFY2(refusal.isEmpty(), "accepted what should be refused");
            QCOMPARE(r.has_value(), given);
            if (r) {
                QCOMPARE(r->recebido, Money::fromReais(recebido));
                QCOMPARE(r->troco, Money::fromReais(troco));
            }
        } catch (const Refusal &e) {
            // Also fails when a refusal comes for a row expected to be accepted.
            QVERIFY2(!refusal.isEmpty() && e.message().contains(refusal), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestGuestAndCash)
#include "test_guestandcash.moc"
