// Closing the cash with a count: receipts per payment form, the cash
// expected in the drawer, the amount counted and the difference, kept on
// the movement in the closing's transaction; two workstations closing the
// same movement at once close it once. Embedded and through the server.
#include "support/cashdata.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/cash/cashfigures.h"
#include "core/cash/cashreport.h"
#include "support/dbfixture.h"
#include "support/moneycompare.h"
#include "support/refusalof.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Flattens the report's closing rows into "Descricao=Valor" strings so a whole closing compares as
// one list.
QStringList linesOf(const ResultSet &f)
{
    QStringList out;
    for (int r = 0; r < f.rowCount(); ++r)
        out << f.text(r, u"Descricao"_s) + u'=' + f.text(r, u"Valor"_s);
    return out;
}

} // namespace

// Unlike TestCash there is no init(): each test calls setUp itself, since its data row decides
// between embedded and server.
class TestCashClose : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Built from the fixture's logon, so cleanup() releases it before the fixture.
    std::unique_ptr<CashData> m_data;

    // With server set, the fixture goes to testServer(); otherwise it is the embedded case of the
    // data rows.
    void setUp(bool server)
    {
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        m_data = std::make_unique<CashData>(CashData{m_fx->logon});
        // Checked later as the opening operator in ATEND.
        session().operatorName = u"MARIA"_s;
    }
    Database &db() { return *m_fx->db; }
    Database &logon() { return m_fx->logon; }

private slots:
    void cleanup()
    {
        m_data.reset();
        m_fx.reset();
    }

    // The form is the number after the APTO field and the text is that number plus the rest;
    // "N:0012 APTO:0005 01 DINHEIRO" gives 1 and "01 DINHEIRO", and history without that part
    // gives 0 and a null string.
    void historyForms_data()
    {
        QTest::addColumn<QString>("historico");
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("text");
        QTest::newRow("closing") << u"N:0012 APTO:0005 01 DINHEIRO"_s << 1 << u"01 DINHEIRO"_s;
        QTest::newRow("long note, name cut") << u"N:123456 APTO:0105 12 CARTAO DE CREDITO VI"_s << 12
                                             << u"12 CARTAO DE CREDITO VI"_s;
        QTest::newRow("name cut away") << u"N:12345678901 APTO:0105 07"_s << 7 << u"07"_s;
        QTest::newRow("no form") << u"AJUSTE DE CAIXA"_s << 0 << QString();
        QTest::newRow("empty") << QString() << 0 << QString();
    }
    void historyForms()
    {
        QFETCH(QString, historico);
        QFETCH(int, forma);
        QFETCH(QString, text);
        QString got;
        // The form number comes back as the result and the text through the pointer.
        QCOMPARE(paymentFormOfHistory(historico, &got), forma);
        QCOMPARE(got, text);
    }

    // Each case runs twice, embedded and server. First row: no form is flagged, so DINHEIRO is
    // cash by name; 50 + 100 + 20,50 = 170,50 expected and 169,50 counted gives -1,00. Second row:
    // only PIX and VALE are flagged, so 10 + 30 + 12,25 = 52,25; 60 counted gives 7,75. Third row:
    // form 09 is not in the forms table but keeps its line, the formless 7 goes to OUTROS, and
    // only 3 is cash.
    void closingFigures_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QStringList>("forms");    // "ID|NOME|DINHEIRO" (empty: null)
        QTest::addColumn<QStringList>("payments"); // "form text|amount"
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QStringList>("lines");
        for (const bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            QTest::addRow("DINHEIRO by name, 1,00 short/%s", mode)
                << server << QStringList{u"1|DINHEIRO|"_s, u"2|CARTAO|"_s}
                << QStringList{u"01 DINHEIRO|100"_s, u"02 CARTAO|80"_s, u"01 DINHEIRO|20,5"_s} << 50.0 << 169.5
                << 170.5
                << QStringList{u"ABERTURA=50,00"_s, u"01 DINHEIRO=120,50"_s, u"02 CARTAO=80,00"_s,
                               u"ESPERADO EM DINHEIRO=170,50"_s, u"CONTADO=169,50"_s, u"DIFERENÇA=-1,00"_s};
            QTest::addRow("flagged forms, DINHEIRO not/%s", mode)
                << server << QStringList{u"1|DINHEIRO|0"_s, u"2|CARTAO|"_s, u"3|PIX|1"_s, u"4|VALE|1"_s}
                << QStringList{u"01 DINHEIRO|100"_s, u"03 PIX|30"_s, u"04 VALE|12,25"_s, u"02 CARTAO|5"_s}
                << 10.0 << 60.0 << 52.25
                << QStringList{u"ABERTURA=10,00"_s, u"01 DINHEIRO=100,00"_s, u"02 CARTAO=5,00"_s, u"03 PIX=30,00"_s,
                               u"04 VALE=12,25"_s, u"ESPERADO EM DINHEIRO=52,25"_s, u"CONTADO=60,00"_s,
                               u"DIFERENÇA=7,75"_s};
            QTest::addRow("deleted form and no form/%s", mode)
                << server << QStringList{u"1|DINHEIRO|"_s}
                << QStringList{u"09 CHEQUE|40"_s, u"|7"_s, u"01 DINHEIRO|3"_s} << 0.0 << 3.0 << 3.0
                << QStringList{u"ABERTURA=0,00"_s, u"01 DINHEIRO=3,00"_s, u"09 CHEQUE=40,00"_s, u"OUTROS=7,00"_s,
                               u"ESPERADO EM DINHEIRO=3,00"_s, u"CONTADO=3,00"_s, u"DIFERENÇA=0,00"_s};
        }
    }
    void closingFigures()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        QFETCH(QStringList, forms);
        QFETCH(QStringList, payments);
        QFETCH(double, opening);
        QFETCH(double, counted);
        QFETCH(double, expected);
        QFETCH(QStringList, lines);
        // An empty third field becomes a null flag, any other value an integer flag.
        for (const QString &f : forms) {
            const QStringList p = f.split(u'|');
            m_data->form(p[0].toInt(), p[1], p[2].isEmpty() ? QVariant() : QVariant(p[2].toInt()));
        }
        const int n = m_data->open(Money::fromReais(opening));
        // Notes are numbered 1, 2, 3 in the order the payments are listed.
        int nota = 1;
        for (const QString &pay : payments) {
            const QStringList p = pay.split(u'|');
            const double valor = parseAmount(p[1]);
            // An empty form text is written straight to the financial table as an AJUSTE with no
            // form.
            if (p[0].isEmpty())
                writeFinancial(logon(), {u"AJUSTE"_s, nota, u"MARIA"_s, QString(), Money::fromReais(valor), n});
            else
                m_data->pay(n, nota, p[0], valor);
            ++nota;
        }

        // What the window shows before closing.
        const CashFigures shown = cashFigures(db(), n, n);
        QVERIFY(!shown.fechado);
        QCOMPARE(shown.esperado, Money::fromReais(expected));
        // No count has been entered yet, so there is no difference.
        QVERIFY(!shown.diferenca());

        // One second of slack either side for the FECHAMENTO timestamp set by the close.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // The expected amount the window showed goes along with the count, so the close can
        // compare it with what is now in the database.
        closeCash(logon(), n, CashCount{Money::fromReais(counted), u"OPERADORA DA NOITE"_s, shown.esperado});
        QVERIFY(!readCashState(logon()).isOpen());
        const ResultSet c = db().select(u"select * from CAIXA where ID = :id"_s, {{"id", n}});
        QCOMPARE(roundCents(c.number(0, u"VALOR"_s)), opening);
        QCOMPARE(c.text(0, u"ATEND"_s), u"MARIA"_s);
        QCOMPARE(c.number(0, u"ESPERADO"_s), expected);
        QCOMPARE(c.number(0, u"CONTADO"_s), counted);
        // "OPERADORA DA NOITE" is cut to 15 characters.
        QCOMPARE(c.text(0, u"OPERADOR_FECHA"_s), u"OPERADORA DA NO"_s);
        const QDateTime at = c.value(0, u"FECHAMENTO"_s).toDateTime();
        QVERIFY2(at >= before && at <= QDateTime::currentDateTime().addSecs(1), qPrintable(at.toString()));

        // Printed: the closing lines at the end of the report.
        const CashReportData d = cashReport(db(), n, 0);
        QVERIFY(d.figures.fechado);
        // The difference is counted minus expected: 169,50 - 170,50 = -1,00 in the first row.
        QCOMPARE(d.figures.diferenca(),
                 std::optional<Money>(Money::fromReais(counted) - Money::fromReais(expected)));
        QStringList got = linesOf(d.fechamento);
        // The last line carries the closing moment and operator, so it is checked on its own and
        // removed before the fixed lines are compared.
        QVERIFY2(got.last().startsWith(u"FECHADO EM "_s + at.toString(u"dd/MM/yyyy hh:mm"_s)), qPrintable(got.last()));
        QVERIFY(got.last().contains(u"OPERADORA DA NO"_s));
        got.removeLast();
        QCOMPARE(got, lines);
    }

    void expectedChangedMeanwhile_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    // The shown figures say 50,00; a 20,00 payment from another connection makes the real figure
    // 70,00, so a close carrying 50,00 must be refused with nothing written.
    void expectedChangedMeanwhile()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        m_data->form(1, u"DINHEIRO"_s);
        const int n = m_data->open(50_reais);
        const CashFigures shown = cashFigures(db(), n, n);
        // A payment lands on another workstation after the figures were shown.
        auto other = secondConnection(db());
        Database &otherLogon = *other;
        // Note 3, 20 reais, paid through the other connection after the figures were read.
        CashData{otherLogon}.pay(n, 3, u"01 DINHEIRO"_s, 20);
        const QString why =
            refusalOf([&] { closeCash(logon(), n, CashCount{50_reais, u"MARIA"_s, shown.esperado}); });
        // The refusal must give the new figure and say that nothing was changed.
        QVERIFY2(why.contains(u"70,00"_s) && why.contains(u"Nada foi alterado"_s), qPrintable(why));
        QVERIFY(readCashState(logon()).isOpen());
        QVERIFY(db().select(u"select FECHAMENTO from CAIXA where ID = :id"_s, {{"id", n}}).isNull(0, u"FECHAMENTO"_s));
        // Shown again, it closes.
        closeCash(logon(), n, CashCount{70_reais, u"MARIA"_s, cashFigures(db(), n, n).esperado});
        QCOMPARE(cashFigures(db(), n, 0).diferenca(), std::optional<Money>(Money()));
    }

    void closedBeforeFiguresWereKept_data() { expectedChangedMeanwhile_data(); }
    // A movement closed without the count columns: the report recomputes expected as 5 + 10 = 15,
    // shows CONTADO as not informed and leaves the difference blank.
    void closedBeforeFiguresWereKept()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        m_data->form(1, u"DINHEIRO"_s);
        const int n = m_data->open(5_reais);
        m_data->pay(n, 1, u"01 DINHEIRO"_s, 10);
        closeCashAsBefore(logon()); // as an older version closed: nothing kept on CAIXA
        const CashReportData d = cashReport(db(), n, 0);
        QCOMPARE(linesOf(d.fechamento),
                 QStringList({u"ABERTURA=5,00"_s, u"01 DINHEIRO=10,00"_s, u"ESPERADO EM DINHEIRO=15,00"_s,
                              u"CONTADO=NÃO INFORMADO"_s, u"DIFERENÇA="_s}));
    }

    void twoWorkstationsCloseAtOnce_data() { expectedChangedMeanwhile_data(); }
    // Each round opens a new movement with 10 and a 5 payment, so both threads carry 15 expected,
    // and races two closes with counts 14 and 15.
    void twoWorkstationsCloseAtOnce()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        m_data->form(1, u"DINHEIRO"_s);
        const QString location = db().location();
        for (int round = 0; round < 4; ++round) {
            const int n = m_data->open(10_reais);
            // Note 100 + round keeps each round's note distinct.
            m_data->pay(n, 100 + round, u"01 DINHEIRO"_s, 5);
            QSemaphore ready, go;
            QString refusals[2];
            bool closed[2] = {false, false};
            QList<QThread *> threads;
            for (int i = 0; i < 2; ++i) {
                threads << QThread::create([&, i] {
                    Database dbi;
                    dbi.open(location);
                    Database &li = dbi;
                    // Figures are read on each thread's own connection before the barrier, so both
                    // close with the same expected amount.
                    const Money esperado = cashFigures(dbi, n, n).esperado;
                    ready.release();
                    go.acquire();
                    try {
                        // Thread 0 counts 14 as ANA, thread 1 counts 15 as JOAO, so the stored row
                        // shows which thread won.
                        closeCash(li, n, CashCount{1_reais * (14 + i), i ? u"JOAO"_s : u"ANA"_s, esperado});
                        closed[i] = true;
                    } catch (const Refusal &r) {
                        refusals[i] = r.message();
                    } catch (const DbError &e) {
                        refusals[i] = u"DbError: "_s + e.userMessage();
                    }
                });
                threads.last()->start();
            }
            ready.acquire(2);
            go.release(2);
            for (QThread *t : threads) {
                QVERIFY(t->wait(30000));
                delete t;
            }
            // Exactly one close must succeed.
            QVERIFY2(closed[0] != closed[1], qPrintable(refusals[0] + u" | "_s + refusals[1]));
            const int winner = closed[0] ? 0 : 1;
            const QString told = refusals[1 - winner];
            // The loser is told the movement was already closed elsewhere, with its number in four
            // digits.
            QVERIFY2(told.contains(u"já foi fechado em outro terminal"_s) && told.contains(fourDigits(n)),
                     qPrintable(told));
            const ResultSet c = db().select(u"select * from CAIXA where ID = :id"_s, {{"id", n}});
            // Only the winner's count and operator are on the row; the expected stays 15.
            QCOMPARE(c.number(0, u"CONTADO"_s), 14.0 + winner);
            QCOMPARE(c.text(0, u"OPERADOR_FECHA"_s), winner ? u"JOAO"_s : u"ANA"_s);
            QCOMPARE(c.number(0, u"ESPERADO"_s), 15.0);
            QVERIFY(!readCashState(logon()).isOpen());
        }
    }
};

QTEST_GUILESS_MAIN(TestCashClose)
#include "test_cashclose.moc"
