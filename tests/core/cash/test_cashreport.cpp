// The cash report as data: the movements offered, the rows of each note in
// note-number order, amounts as stored, a fixed number of statements, and
// the closing figures at the end; embedded and through the server.
#include "core/app/companyrow.h"
#include "support/cashdata.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/cash/cashreport.h"
#include "support/dbfixture.h"
#include "support/moneycompare.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Shared data rows: every report test runs embedded and through the server.
void serverRows()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("embedded") << false;
    QTest::newRow("server") << true;
}

// One row of frxDBCaixa as (Nota, Historico, Total, Quant, Produto, geral, Permanencia).
QVariantList rowOf(const ResultSet &rs, int r)
{
    // Copies the row's values in column order so a whole row compares with one QCOMPARE.
    QVariantList out;
    for (const QVariant &v : rs.row(r))
        out << v;
    return out;
}

// Same flattening of closing rows as in the closing tests.
QStringList linesOf(const ResultSet &f)
{
    QStringList out;
    for (int r = 0; r < f.rowCount(); ++r)
        out << f.text(r, u"Descricao"_s) + u'=' + f.text(r, u"Valor"_s);
    return out;
}

} // namespace

class TestCashReport : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    std::unique_ptr<CashData> m_data;

    void setUp(bool server)
    {
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        m_data = std::make_unique<CashData>(CashData{m_fx->logon});
        session().operatorName = u"MARIA"_s;
    }
    Database &db() { return *m_fx->db; }
    // Company row column CAIXA, read as the open movement number the report is given.
    int openNumber() { return companyRow(m_fx->logon).integer(0, u"CAIXA"_s); }

private slots:
    void cleanup()
    {
        m_data.reset();
        m_fx.reset();
    }

    void emptyMovement_data() { serverRows(); }
    // A movement with no notes still has the seven fixed columns and a zero total; while open, the
    // closing lines end in EM ABERTO with no value.
    void emptyMovement()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        const int n = m_data->open(25_reais);
        const CashReportData d = cashReport(db(), n, openNumber());
        QCOMPARE(d.caixa.rowCount(), 0);
        QCOMPARE(d.caixa.columns(), QStringList({u"Nota"_s, u"Historico"_s, u"Total"_s, u"Quant"_s, u"Produto"_s,
                                                 u"geral"_s, u"Permanencia"_s}));
        QCOMPARE(d.geral, Money());
        QCOMPARE(linesOf(d.fechamento),
                 QStringList({u"ABERTURA=25,00"_s, u"ESPERADO EM DINHEIRO=25,00"_s, u"EM ABERTO="_s}));
    }

    void noteWithoutConsumption_data() { serverRows(); }
    // A payment with nothing sold gives one row, "Sem Consumo" with quantity 0, and the note's
    // total is also the running total.
    void noteWithoutConsumption()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        const int n = m_data->open(0_reais);
        m_data->pay(n, 41, u"01 DINHEIRO"_s, 80);
        const CashReportData d = cashReport(db(), n, openNumber());
        QCOMPARE(d.caixa.rowCount(), 1);
        QCOMPARE(rowOf(d.caixa, 0),
                 QVariantList({41, u"N:0041 APTO:0005 01 DINHEIRO"_s, 80.0, 0.0, u"Sem Consumo"_s, 80.0,
                               u"Permanencia : 14:05 a 16:20"_s}));
    }

    void threeLinesAndNoteOrder_data() { serverRows(); }
    // Rows come in note order, so note 50 comes before note 52 although it was paid after; the
    // note of movement n + 1 is left out, which leaves four rows.
    void threeLinesAndNoteOrder()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        m_data->product(7, u"AGUA"_s);
        m_data->product(8, u"CERVEJA"_s);
        const int n = m_data->open(10_reais);
        // Note 52 is paid before note 50; another movement's note stays out.
        m_data->pay(n, 52, u"02 CARTAO"_s, 131.5);
        m_data->sold(n, 52, 7, 2);
        m_data->sold(n, 52, 8, 1);
        m_data->sold(n, 52, 99, 0.5); // a product deleted since: no name
        m_data->pay(n, 50, u"01 DINHEIRO"_s, 1080);
        m_data->pay(n + 1, 60, u"01 DINHEIRO"_s, 5);
        m_data->sold(n + 1, 60, 7, 1);
        const CashReportData d = cashReport(db(), n, openNumber());
        QCOMPARE(d.caixa.rowCount(), 4);
        QCOMPARE(d.caixa.integer(0, u"Nota"_s), 50);
        QCOMPARE(d.caixa.text(0, u"Produto"_s), u"Sem Consumo"_s);
        QCOMPARE(d.caixa.number(0, u"Total"_s), 1080.0);
        const QList<QVariantList> note52 = {rowOf(d.caixa, 1), rowOf(d.caixa, 2), rowOf(d.caixa, 3)};
        const QString h = u"N:0052 APTO:0005 02 CARTAO"_s;
        const QString p = u"Permanencia : 14:05 a 16:20"_s;
        // Only the first row of a note carries its Total, so 131,5 is not counted three times;
        // geral is 1080 + 131,5 = 1211,5.
        QCOMPARE(note52[0], QVariantList({52, h, 131.5, 2.0, u"AGUA"_s, 1211.5, p}));
        QCOMPARE(note52[1], QVariantList({52, h, 0.0, 1.0, u"CERVEJA"_s, 1211.5, p}));
        // Product 99 has no name, so Produto is null.
        QCOMPARE(note52[2], QVariantList({52, h, 0.0, 0.5, QString(), 1211.5, p}));
        QCOMPARE(d.geral, 1211.5_reais);
    }

    void amountsAsStored_data() { serverRows(); }
    void amountsAsStored()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        const int n = m_data->open(0_reais);
        // Thirds of a cent: rounding each note would give 0,00 + 0,00 + 0,00
        // and lose the cent their sum makes.
        for (int nota = 1; nota <= 3; ++nota)
            m_data->pay(n, nota, u"01 DINHEIRO"_s, 0.0033333);
        // Total stays at the stored 0,0033333 and geral at 0,0099999; only the final sum rounds to
        // 0,01.
        const CashReportData d = cashReport(db(), n, openNumber());
        QCOMPARE(d.caixa.number(0, u"Total"_s), 0.0033333);
        QVERIFY(qAbs(d.caixa.number(0, u"geral"_s) - 0.0099999) < 1e-12);
        QCOMPARE(d.geral, 0.01_reais);
        QCOMPARE(d.geral.text(), u"0,01"_s);
    }

    void fixedNumberOfStatements_data() { serverRows(); }
    // Builds a one-note movement and a forty-note movement, then checks that each report runs the
    // same kCashReportStatements statements, however many notes there are.
    void fixedNumberOfStatements()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        m_data->product(7, u"AGUA"_s);
        const int one = m_data->open(0_reais);
        m_data->pay(one, 1, u"01 DINHEIRO"_s, 10);
        // Closed so that the next movement can be opened.
        closeCash(m_fx->logon, one);
        const int many = m_data->open(0_reais);
        for (int nota = 100; nota < 140; ++nota) {
            m_data->pay(many, nota, u"01 DINHEIRO"_s, 10);
            m_data->sold(many, nota, 7, 1);
        }
        const qint64 a = db().statementCount();
        QCOMPARE(cashReport(db(), one, many).caixa.rowCount(), 1);
        const qint64 b = db().statementCount();
        QCOMPARE(cashReport(db(), many, many).caixa.rowCount(), 40);
        const qint64 c = db().statementCount();
        QCOMPARE(b - a, qint64(kCashReportStatements));
        QCOMPARE(c - b, qint64(kCashReportStatements));
    }

    void choicesAndTypedNumber_data() { serverRows(); }
    // Opens one movement and closes it, then opens kCashReportChoices + 1 more, closing all but
    // the last; the choices hold the kCashReportChoices newest, newest first, so the first one is
    // not among them.
    void choicesAndTypedNumber()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        const int first = m_data->open(0_reais);
        m_data->pay(first, 9, u"01 DINHEIRO"_s, 33);
        closeCash(m_fx->logon, first);
        int last = first;
        for (int i = 0; i < kCashReportChoices + 1; ++i) {
            last = m_data->open(0_reais, i % 2 ? u"JOAO"_s : u"MARIA"_s);
            if (i < kCashReportChoices)
                closeCash(m_fx->logon, last);
        }
        const QStringList choices = cashMovementChoices(m_fx->logon);
        QCOMPARE(choices.size(), kCashReportChoices);
        const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        // A choice reads as the number padded to five digits, the date and the operator, as in
        // "00012 dd/MM/yyyy MARIA".
        QCOMPARE(choices.first(), QString::number(last).rightJustified(5, u'0') + u' ' + today + u" MARIA"_s);
        QCOMPARE(movementNumberOf(choices.first()), last);
        QCOMPARE(movementNumberOf(choices.last()), last - kCashReportChoices + 1);
        QVERIFY(!choices.contains(QString::number(first).rightJustified(5, u'0') + u' ' + today + u" MARIA"_s));
        // The first movement, typed: not among the choices, still reported.
        QCOMPARE(movementNumberOf(QString::number(first)), first);
        // A typed number not among the choices still reaches the report.
        const CashReportData d = cashReport(db(), movementNumberOf(QString::number(first)), last);
        QCOMPARE(d.caixa.rowCount(), 1);
        QCOMPARE(d.caixa.integer(0, u"Nota"_s), 9);
        QVERIFY(d.figures.fechado);
        // Text without a number, and a null string, give 0.
        QCOMPARE(movementNumberOf(u"abc"_s), 0);
        QCOMPARE(movementNumberOf(QString()), 0);
    }
};

QTEST_GUILESS_MAIN(TestCashReport)
#include "test_cashreport.moc"
