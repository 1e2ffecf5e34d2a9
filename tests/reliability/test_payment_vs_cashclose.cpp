// A payment confirmed on one workstation while another closes the cash:
// two helper processes against the test server, released by a start file,
// one of them later by a delay (none, 2, 10, 40 ms), in both orders. A
// payment either lands in the open movement before it closes (and the
// closing's expected cash counts it) or is refused; never a payment in
// movement 0, never one in a movement already closed.
#include "reliability.h"

#include "core/app/home.h"
#include "core/app/money.h"
#include "support/testdb.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::reliability;
using namespace vellamar::test;

// Eight rounds race two helper processes on one copy of the start database each: `close`, which
// pays and closes ClosedRoom's account, against `closecash` on movement 1. Each round is then
// judged by reading FINANCEIRO, CAIXA, EMPRESA and QUARTOS back through a fresh connection.
class TestPaymentVsCashClose : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_startHome;

private slots:
    // The filled house is built once; every round starts from its own copy of this file, so no
    // round sees another's payment or closed cash.
    void initTestCase()
    {
        m_startHome = std::make_unique<TempHome>();
        auto db = freshDatabase(*m_startHome);
        fillHouse(*db); // the cash open: movement 1 with 100,00
    }

    void paymentAgainstCashClose()
    {
        VELLAMAR_REQUIRE_SERVER();
        TempHome work;
        int landed = 0, refused = 0, inMovementZero = 0, inClosedMovement = 0, contradictions = 0, crashes = 0;
        QStringList faults;
        // Counts up to 8 (two orders times four delays) and also names each round's database and
        // start file.
        int round = 0;
        for (const bool payerFirst : {true, false}) {
            for (const int delay : {0, 2, 10, 40}) {
                ++round;
                const QString file = copyDatabase(m_startHome->databaseFile(), work.path(), u"round%1.fdb"_s.arg(round));
                const QString location = databaseLocation(testServer(), file);
                const QString startFile = work.path() + u"/start%1"_s.arg(round);
                // Only the side that goes second waits: with payerFirst false and delay 10, the
                // payer gets `--delay 10` and the cash close `--delay 0`.
                const QStringList payArgs = {location, u"close"_s, QString::fromLatin1(ClosedRoom),
                                             QString::number(ClosedNote), QString::number(ClosedAmount),
                                             u"--start-file"_s, startFile, u"--delay"_s,
                                             QString::number(payerFirst ? 0 : delay)};
                const QStringList closeArgs = {location, u"closecash"_s, u"1"_s, u"--start-file"_s, startFile,
                                               u"--delay"_s, QString::number(payerFirst ? delay : 0)};
                Helper payer(payArgs), closer(closeArgs);
                // Both helpers must be waiting on the start file before it exists; otherwise one
                // could run its whole action before the other had even connected.
                QVERIFY2(payer.waitReady() && closer.waitReady(), "a workstation never got ready");
                // Creating the empty file is the release signal; both helpers were given the same
                // path.
                QFile start(startFile);
                QVERIFY(start.open(QIODevice::WriteOnly));
                start.close();
                const HelperResult paid = payer.finish();
                const HelperResult closed = closer.finish();
                // A side that hung (not finished) counts as a crash just like one that crashed.
                if (!paid.finished || paid.crashed || !closed.finished || closed.crashed)
                    ++crashes;
                const QString tag = u"round %1 (%2 first, delay %3 ms)"_s.arg(round).arg(
                    payerFirst ? u"payment"_s : u"cash close"_s).arg(delay);
                // In every order the cash close itself must go through; only the payment may be
                // refused.
                if (closed.kind != u"done"_s)
                    faults << tag + u": the cash close said "_s + closed.output.trimmed();

                Database check;
                check.open(location);
                const ResultSet payments = check.select(u"select CAIXA, VALOR from FINANCEIRO"_s);
                const ResultSet movement = check.select(u"select ESPERADO, FECHAMENTO from CAIXA where ID = 1"_s);
                // EMPRESA.CAIXA must be 0 and movement 1 must have a FECHAMENTO once the close has
                // run.
                const int open = variantInt(check.scalar(u"select CAIXA from EMPRESA"_s));
                const int room = variantInt(check.scalar(u"select BLOQUEADO from QUARTOS where CODIGO = :c"_s,
                                                          {{"c", QString::fromLatin1(ClosedRoom)}}));
                const Money expected = Money::fromVariant(movement.value(0, u"ESPERADO"_s));
                if (open != 0 || movement.value(0, u"FECHAMENTO"_s).isNull())
                    faults << tag + u": the cash is not closed"_s;
                // A payment is good only in movement 1 with that movement's expected cash equal to
                // 100 reais plus ClosedAmount; a payment there that the expected cash left out
                // counts as landing in a closed movement.
                for (int r = 0; r < payments.rowCount(); ++r) {
                    const int caixa = payments.integer(r, u"CAIXA"_s);
                    if (caixa == 0)
                        ++inMovementZero;
                    // Landed in movement 1 after its closing counted the
                    // drawer: the expected cash leaves it out.
                    else if (caixa != 1 || expected != 100_reais + Money::fromReais(ClosedAmount))
                        ++inClosedMovement;
                }
                // Only one payer ran, so a second FINANCEIRO row is itself a fault.
                if (payments.rowCount() > 1)
                    faults << tag + u": %1 payments"_s.arg(payments.rowCount());
                // A done payment must leave exactly one row and the room at BLOQUEADO 2; a refusal
                // for the closed cash must leave no row, the room at 1 and the expected cash at
                // 100 reais alone.
                if (paid.kind == u"done"_s) {
                    ++landed;
                    if (payments.rowCount() != 1 || room != 2)
                        ++contradictions;
                } else if (paid.kind == u"refused"_s && paid.detail.contains(u"O caixa está fechado"_s)) {
                    ++refused;
                    if (payments.rowCount() != 0 || room != 1 || expected != 100_reais)
                        ++contradictions;
                } else {
                    faults << tag + u": the payment said "_s + paid.output.trimmed();
                }
            }
        }
        recordFigures(u"test_payment_vs_cashclose"_s,
                      u"%1 rounds (both orders, delays 0/2/10/40 ms): payments landed before the close %2, refused "
                      "%3, in movement 0: %4, in a closed movement: %5, contradictions %6, crashes %7"_s.arg(round)
                          .arg(landed)
                          .arg(refused)
                          .arg(inMovementZero)
                          .arg(inClosedMovement)
                          .arg(contradictions)
                          .arg(crashes));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(inMovementZero, 0);
        QCOMPARE(inClosedMovement, 0);
        QCOMPARE(contradictions, 0);
        QCOMPARE(crashes, 0);
        // Every round must end as landed or refused: eight in all, with no outcome left
        // unclassified.
        QCOMPARE(landed + refused, round);
    }
};

QTEST_GUILESS_MAIN(TestPaymentVsCashClose)
#include "test_payment_vs_cashclose.moc"
