// The program's clock: what the writes stamp is the moment the clock says,
// so a test sets the moment instead of waiting for it.
#include "core/app/money.h"
#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/cash/cash.h"
#include "core/stays/closing.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/staydata.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

// Checks that the program's clock can be pinned and moved through a ScopedClock, and that database
// writes stamp the clock's moment instead of the system time. The first test fixes a moment and
// reads it back in full, without milliseconds and as a date. It then advances the clock past
// midnight and checks that the real time comes back once the scope ends. The second test fixes a
// moment, then writes a room, a charge line and an open cash. It advances the clock five seconds
// across midnight, closes the account and expects every stamp to fall on the new day.
class TestClock : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs once for every database mode row that ModeDatabases adds.
    void initTestCase_data() { ModeDatabases::addRows(); }

    void scopedClockSetsAndGivesBack()
    {
        const QDateTime at(QDate(2026, 12, 31), QTime(23, 59, 58, 700));
        {
            clock::ScopedClock fixed(at);
            QCOMPARE(clock::now(), at);
            // nowWhole drops the 700 milliseconds of the fixed moment.
            QCOMPARE(clock::nowWhole(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
            // Advancing 23:59:58.700 by two seconds gives 00:00:00.700 on 1 January 2027, so
            // today() moves to the next year.
            fixed.advance(2);
            QCOMPARE(clock::today(), QDate(2027, 1, 1));
        }
        // Once the ScopedClock is destroyed, now() follows the system clock again, within a
        // five-second margin.
        QVERIFY(qAbs(clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void writesStampTheClocksMoment()
    {
        std::unique_ptr<LogonFixture> fx;
        VELLAMAR_LOGON_FIXTURE(fx);
        Database &db = *fx->db;
        clock::ScopedClock fixed(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 58)));
        db.exec(u"insert into CATEGORIA (ID, NOME, VALOR, ADCIONAL) values (1, 'SUITE', 50, 12.5)"_s);
        db.exec(u"insert into FORMAPAGA (ID, NOME) values (1, 'DINHEIRO')"_s);
        db.exec(
            u"insert into QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO, NOTA) values ('0005', 'CINCO', 1, 1, 12)"_s);
        chargeLine(db, u"0005"_s, u"AGUA"_s, 8, 2.5_reais, 1);
        const int caixa = openCash(fx->logon, 10_reais, u"MARIA"_s);
        QCOMPARE(
            db.select(u"select DATA from CAIXA where ID = :id"_s, {{"id", caixa}}).value(0, 0).toDateTime(),
            QDateTime(QDate(2026, 12, 13), QTime(23, 59, 58)));

        // The closing runs past midnight by the clock: every stamp is the new day's.
        fixed.advance(5);
        stays::ClosingInput in;
        in.code = u"0005"_s;
        in.stayText = u"Permanencia : 22:00 a 00:00"_s;
        in.noteText = u"0012"_s;
        in.amount = 52.5_reais;
        in.form = stays::PaymentForm{1, u"DINHEIRO"_s, u"01 DINHEIRO"_s};
        in.operatorName = u"MARIA"_s;
        stays::closeAccount(fx->logon, in);
        const QDate next(2026, 12, 14);
        QCOMPARE(db.scalar(u"select DATA from ESTFIC"_s).toDate(), next);
        const ResultSet f = db.select(u"select DATA, HORA from FINANCEIRO"_s);
        QCOMPARE(f.value(0, u"DATA"_s).toDate(), next);
        // The advance of five seconds from 23:59:58 gives 00:00:03 on 14 December.
        QCOMPARE(f.value(0, u"HORA"_s).toTime(), QTime(0, 0, 3));
        QCOMPARE(db.scalar(u"select LIMPEZADESDE from QUARTOS where CODIGO = '0005'"_s).toDateTime(),
                 QDateTime(next, QTime(0, 0, 3)));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
