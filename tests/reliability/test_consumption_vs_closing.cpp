// A consumption line confirmed on one workstation while another closes the
// same stay's account: two helper processes against the test server,
// released by a start file, one of them later by a delay (none, 2, 10, 40
// ms), in both orders, the closing as the payment window sends it (the
// stay and the consumption total it showed). The line lands on the stay's
// bill before the closing (which is then refused: the consumption changed)
// or is refused (the stay was closed); never a line left on the room for
// the next guest, never a closing that missed a line.
#include "reliability.h"

#include "core/app/home.h"
#include "support/testdb.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::reliability;
using namespace vellamar::test;

class TestConsumptionVsClosing : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_startHome;

private slots:
    void initTestCase()
    {
        m_startHome = std::make_unique<TempHome>();
        auto db = freshDatabase(*m_startHome);
        fillHouse(*db); // room 0005 occupied with its lines, the cash open
    }

    void lineAgainstClosing()
    {
        VELLAMAR_REQUIRE_SERVER();
        TempHome work;
        int rounds = 0, onTheBill = 0, refused = 0, closed = 0, orphaned = 0, missed = 0, crashes = 0;
        QStringList faults;
        for (const bool lineFirst : {true, false}) {
            for (const int delay : {0, 2, 10, 40}) {
                ++rounds;
                const QString file =
                    copyDatabase(m_startHome->databaseFile(), work.path(), u"round%1.fdb"_s.arg(rounds));
                const QString location = databaseLocation(testServer(), file);
                const QString startFile = work.path() + u"/start%1"_s.arg(rounds);
                const QStringList lineArgs = {location, u"addline"_s, QString::fromLatin1(ClosedRoom), u"101"_s,
                                              u"1"_s, u"--start-file"_s, startFile, u"--delay"_s,
                                              QString::number(lineFirst ? 0 : delay)};
                const QStringList closeArgs = {location, u"close"_s, QString::fromLatin1(ClosedRoom),
                                               QString::number(ClosedNote), QString::number(ClosedAmount),
                                               u"--as-shown"_s, u"--start-file"_s, startFile, u"--delay"_s,
                                               QString::number(lineFirst ? delay : 0)};
                Helper adder(lineArgs), closer(closeArgs);
                QVERIFY2(adder.waitReady() && closer.waitReady(), "a workstation never got ready");
                QFile start(startFile);
                QVERIFY(start.open(QIODevice::WriteOnly));
                start.close();
                const HelperResult line = adder.finish();
                const HelperResult closing = closer.finish();
                if (!line.finished || line.crashed || !closing.finished || closing.crashed)
                    ++crashes;
                const QString tag = u"round %1 (%2 first, delay %3 ms)"_s.arg(rounds).arg(
                    lineFirst ? u"line"_s : u"closing"_s).arg(delay);

                Database check;
                check.open(location);
                const int room = variantInt(check.scalar(u"select BLOQUEADO from QUARTOS where CODIGO = :c"_s,
                                                          {{"c", QString::fromLatin1(ClosedRoom)}}));
                const int open = variantInt(check.scalar(u"select count(*) from CONSUMO where QUARTO = :c"_s,
                                                          {{"c", QString::fromLatin1(ClosedRoom)}}));
                const int sold = variantInt(check.scalar(u"select count(*) from ESTFIC where NFISCAL = :n"_s,
                                                          {{"n", ClosedNote}}));
                const int payments = variantInt(check.scalar(u"select count(*) from FINANCEIRO"_s));
                // A line on a room that holds no stay would be charged to the next guest.
                orphaned += variantInt(check.scalar(u"select count(*) from CONSUMO c where not exists "
                                                    "(select 1 from QUARTOS q where q.CODIGO = c.QUARTO "
                                                    "and q.BLOQUEADO = 1)"_s));
                if (closing.kind == u"done"_s) {
                    ++closed;
                    // Closed: every line the closing saw was sold, and the
                    // new one was refused.
                    if (room != 2 || open != 0 || sold != ClosedLines || payments != 1)
                        ++missed;
                    if (line.kind == u"refused"_s && line.detail.contains(u"não está mais com esta estadia"_s))
                        ++refused;
                    else
                        faults << tag + u": the closing went through and the line said "_s + line.output.trimmed();
                } else if (closing.kind == u"refused"_s && closing.detail.contains(u"foi alterado"_s)) {
                    // The line came first: it is on the stay's open bill,
                    // and the closing asks the operator to look again.
                    if (line.kind == u"done"_s)
                        ++onTheBill;
                    else
                        faults << tag + u": the closing was refused and the line said "_s + line.output.trimmed();
                    if (room != 1 || open != ClosedLines + 1 || sold != 0 || payments != 0)
                        ++missed;
                } else {
                    faults << tag + u": the closing said "_s + closing.output.trimmed();
                }
            }
        }
        recordFigures(u"test_consumption_vs_closing"_s,
                      u"%1 rounds (both orders, delays 0/2/10/40 ms): lines on the stay's open bill before the "
                      "closing (closing refused to be looked at again) %2, lines refused after the closing %3, "
                      "closings %4, lines orphaned %5, closings that missed or sold a line wrongly %6, crashes %7"_s
                          .arg(rounds)
                          .arg(onTheBill)
                          .arg(refused)
                          .arg(closed)
                          .arg(orphaned)
                          .arg(missed)
                          .arg(crashes));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(orphaned, 0);
        QCOMPARE(missed, 0);
        QCOMPARE(crashes, 0);
        QCOMPARE(onTheBill + refused, rounds);
    }
};

QTEST_GUILESS_MAIN(TestConsumptionVsClosing)
#include "test_consumption_vs_closing.moc"
