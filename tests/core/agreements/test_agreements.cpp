// Stays under an agreement on a real database: the report's rows (states,
// days, fee, consumption, payments, every stay of the period in one
// statement), the guests found by CPF or name, and a stay entered at
// check-in and completed by the closing in one transaction.
#include "core/app/money.h"
#include "core/app/companyrow.h"
#include "core/agreements/agreementreport.h"
#include "core/agreements/agreementstays.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "core/stays/checkout.h"
#include "core/stays/closing.h"
#include "core/stays/roomstate.h"
#include "report/output.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/moneycompare.h"
#include "support/staydata.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::agreements;
using namespace vellamar::test;

namespace {

// The period's first day; most tests report over D to D+30, the span defaultPeriod(D) gives.
const QDate D(2026, 6, 10); // the period's first day in these tests

} // namespace

// Each test gets a fresh logon fixture in init, seeded with two agreements, three guests, one
// category and two rooms. cleanup drops the fixture, so no row written by one test reaches the
// next. Because initTestCase_data adds the ModeDatabases rows, every test runs once for each of
// them.
class TestAgreements : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // m_db and m_logon point into m_fx, so they are valid only between init and cleanup.
    Database *m_db = nullptr;
    Database *m_logon = nullptr;

    // Runs a one-value query and reads the result through variantInt.
    int count(const QString &sql) { return variantInt(m_db->scalar(sql)); }

    // Inserts one RESERVA row. An invalid saida or state is bound as a typed null (date or int),
    // so the column is stored as NULL. The guest defaults to 1 and the room to 0005.
    void stay(int id, int convenio, const QVariant &state, const QDate &entrada, const QVariant &saida,
              double diaria, double taxas, int cliente = 1, const QString &quarto = u"0005"_s)
    {
        m_db->exec(u"insert into RESERVA (ID, CLIENTE, QUARTO, ENTRADA, SAIDA, CHECKIN, CONVENIO, DIARIA, TAXAS) "
                   "values (:id, :cliente, :quarto, :entrada, :saida, :estado, :convenio, :diaria, :taxas)"_s,
                   {{"id", id},
                    {"cliente", cliente},
                    {"quarto", quarto},
                    {"entrada", entrada},
                    {"saida", saida.isValid() ? saida : QVariant(QMetaType(QMetaType::QDate))},
                    {"estado", state.isValid() ? state : QVariant(QMetaType(QMetaType::Int))},
                    {"convenio", convenio},
                    {"diaria", diaria},
                    {"taxas", taxas}});
    }

    // Agreement 1 over the period D..D+30: stays in every state, one
    // outside the period, one under agreement 2.
    void period()
    {
        // 33,333 by 3 days is 99,999, which rounds to 100,00 in cents; with the fee of 10 the row
        // shows 110,00.
        stay(100, 1, 0, D, D.addDays(3), 33.333, 10);            // 3 days: 100,00 + 10
        // With no exit the stay counts 0 days, so diarias is the fee alone: 12,00.
        stay(101, 1, 1, D, QVariant(), 80, 12);                  // occupied, no exit: fee alone
        // stayDays gives 0 for an exit before the entry, leaving the fee of 7,00.
        stay(102, 1, 2, D.addDays(2), D.addDays(1), 80, 7);      // exit before entry: fee alone
        // Guest 2, 2 days at 50 gives 100,00; the services and stock exits below are its
        // consumption, and no payment is linked to it.
        stay(103, 1, 2, D.addDays(5), D.addDays(7), 50, 0, 2);   // 2 days, consumption, no payment
        // Under agreement 2: it and its payment of 99 must stay out of agreement 1's report.
        stay(104, 2, 0, D, D.addDays(1), 90, 0);                 // other agreement
        // Entered the day before the period starts, so it is not among the report's rows.
        stay(105, 1, 0, D.addDays(-1), D.addDays(1), 90, 0);     // entered before the period
        // With no exit, on the period's last day, the report counts one day: 70 + 5 = 75,00. It
        // sorts with the reserved stays.
        stay(106, 1, QVariant(), D.addDays(30), QVariant(), 70, 5); // no state, last day: one day estimated
        // State 5 gets an empty label and sorts after every labelled state; 10 by 1 day + 1 gives
        // 11,00.
        stay(107, 1, 5, D.addDays(1), D.addDays(2), 10, 1);      // a state without a label
        // The two services for stay 103 add 20 + 5,50 = 25,50 of consumption.
        m_db->exec(u"insert into SERVICOS (ID, NOME, VALOR, RESERVA, DATA) values (1, 'LAVANDERIA', 20, 103, :d)"_s,
                   {{"d", D}});
        m_db->exec(u"insert into SERVICOS (ID, NOME, VALOR, RESERVA, DATA) values (2, 'TRANSLADO', 5.5, 103, :d)"_s,
                   {{"d", D}});
        // Stock exits tied to stay 103 through NFISCAL: 2 × 6,50 = 13,00 and 1,5 × 12,50 = 18,75,
        // the figures the consumption check adds.
        m_db->exec(u"insert into ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, NFISCAL, CAIXA) values (1, '7', :d, 2, 6.5, 103, 1)"_s,
                   {{"d", D}});
        m_db->exec(u"insert into ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, NFISCAL, CAIXA) values (2, '8', :d, 1.5, 12.5, 103, 1)"_s,
                   {{"d", D}});
        // Payments: two for 102, none for 103 just after it.
        m_db->exec(u"insert into FINANCEIRO (ID, DATA, VALOR, RESERVA, CREDITO) values (1, :d, 30, 102, 30)"_s, {{"d", D}});
        // With the row above, 30 + 4,25 = 34,25 paid for stay 102, which is also the whole
        // report's paid total.
        m_db->exec(u"insert into FINANCEIRO (ID, DATA, VALOR, RESERVA, CREDITO) values (2, :d, 4.25, 102, 4.25)"_s, {{"d", D}});
        // A payment for agreement 2's stay; the report's paid total must leave it out.
        m_db->exec(u"insert into FINANCEIRO (ID, DATA, VALOR, RESERVA, CREDITO) values (3, :d, 99, 104, 99)"_s, {{"d", D}});
    }

    // The tests treat the first entry of agreementList as agreement 1, the one seeded in init with
    // fee 15.
    Agreement agreement1() { return agreementList(*m_db).first(); }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        // Fills m_fx with a fresh fixture; the database and logon below are taken from it.
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        // The operator matches the one that opens the cash and signs the closings below.
        session().operatorName = u"MARIA"_s;
        // Longer than the report title leaves room for, so the title truncates it; its fee of 15
        // is what a check-in under it writes to TAXAS.
        m_db->exec(u"insert into TIPORESERVA (ID, NOME, TAXA) values (1, 'CONVENIO DA EMPRESA DE TURISMO LITORAL', 15)"_s);
        m_db->exec(u"insert into TIPORESERVA (ID, NOME, TAXA) values (2, 'OUTRO', 0)"_s);
        // A name over 30 characters, cut to 30 in the report. Its CPF is stored without its
        // leading zero.
        m_db->exec(u"insert into CLIENTES (ID, NOME, CNPJ) values (1, 'JOAO DA SILVA SAURO DE ALBUQUERQUE NETO', '1234567890')"_s);
        m_db->exec(u"insert into CLIENTES (ID, NOME, CNPJ) values (2, 'ANA SILVA', '98765432100')"_s);
        // Found by the prefix 0123, yet not by the full 01234567890, which finds only guest 1.
        m_db->exec(u"insert into CLIENTES (ID, NOME, CNPJ) values (3, 'BRUNO', '01234567890X')"_s);
        // The category's price of 100 becomes the stay's DIARIA at check-in.
        m_db->exec(u"insert into CATEGORIA (ID, NOME, VALOR, ADCIONAL) values (1, 'SUITE', 100, 12.5)"_s);
        m_db->exec(u"insert into QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO) values ('0005', 'CINCO', 1, 0)"_s);
        // Category 9 does not exist, so this room has no price and check-in answers NoCategory.
        m_db->exec(u"insert into QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO) values ('0006', 'SEIS', 9, 0)"_s);
    }
    void cleanup()
    {
        // Dropping the fixture closes the database the pointers above refer to.
        m_fx.reset();
    }

    void labelsDaysAndTitle()
    {
        // A null state, typed or untyped, and 0 all read as reserved; 3 has no label.
        QCOMPARE(stateLabel(QVariant()), u"RESERVADO"_s);
        QCOMPARE(stateLabel(QVariant(QMetaType(QMetaType::Int))), u"RESERVADO"_s);
        QCOMPARE(stateLabel(0), u"RESERVADO"_s);
        QCOMPARE(stateLabel(1), u"OCUPADO"_s);
        QCOMPARE(stateLabel(2), u"CHECK-OUT"_s);
        QCOMPARE(stateLabel(3), QString());
        // Days are whole days between entry and exit; the same day, a reversed pair and a null
        // date all give 0.
        QCOMPARE(stayDays(D, D.addDays(3)), 3);
        QCOMPARE(stayDays(D, D), 0);
        QCOMPARE(stayDays(D, D.addDays(-1)), 0);
        QCOMPARE(stayDays(D, QVariant(QMetaType(QMetaType::QDate))), 0);
        QCOMPARE(stayDays(QVariant(), D), 0);
        // The title is the prefix followed by the agreement's name.
        QCOMPARE(reportTitle(u"OUTRO"_s), u"RELATÁRIO POR : OUTRO"_s);
        // The prefix takes 16 characters and the title is cut at 40, leaving 24 of the name:
        // "CONVENIO DA EMPRESA DE T".
        const QString title = reportTitle(u"CONVENIO DA EMPRESA DE TURISMO LITORAL"_s);
        QCOMPARE(title.size(), 40);
        QCOMPARE(title, u"RELATÁRIO POR : CONVENIO DA EMPRESA DE T"_s);
        QCOMPARE(defaultPeriod(D).first, D);
        QCOMPARE(defaultPeriod(D).second, D.addDays(30));
    }

    void reportRows()
    {
        period();
        const Agreement a = agreement1();
        // statementCount measures how many statements the report issues: the whole report must
        // come from one.
        const qint64 before = m_db->statementCount();
        const AgreementReport r = agreementReport(*m_db, a, D, D.addDays(30), Filter::Todos);
        QCOMPARE(m_db->statementCount() - before, 1);
        QCOMPARE(r.title, u"RELATÁRIO POR : CONVENIO DA EMPRESA DE T"_s);

        QList<int> ids;
        QStringList labels;
        for (const StayRow &s : r.rows) {
            ids << s.reserva;
            labels << s.convenio;
        }
        // By state (no state read as reserved), then by number.
        QCOMPARE(ids, (QList<int>{100, 106, 101, 102, 103, 107}));
        // Stay 107's state 5 shows an empty label.
        QCOMPARE(labels, (QStringList{u"RESERVADO"_s, u"RESERVADO"_s, u"OCUPADO"_s, u"CHECK-OUT"_s, u"CHECK-OUT"_s,
                                      QString()}));

        const StayRow &reserved = r.rows.at(0);
        QCOMPARE(reserved.apto, u"0005"_s);
        // Guest 1's name truncated to 30 characters.
        QCOMPARE(reserved.cliente, u"JOAO DA SILVA SAURO DE ALBUQUE"_s); // 30 characters
        QCOMPARE(reserved.checkin.toDate(), D);
        QCOMPARE(reserved.checkout.toDate(), D.addDays(3));
        QCOMPARE(reserved.dias, 3);
        QCOMPARE(reserved.diarias, 110_reais); // 33,333 x 3 to cents + fee
        QCOMPARE(reserved.consumo, Money());
        QCOMPARE(reserved.total, 110_reais);
        QCOMPARE(reserved.pago, Money());

        const StayRow &occupied = r.rows.at(2); // no exit yet
        QCOMPARE(occupied.dias, 0);
        QVERIFY(occupied.checkout.isNull());
        QCOMPARE(occupied.diarias, 12_reais);

        const StayRow &backwards = r.rows.at(3); // exit before entry
        QCOMPARE(backwards.dias, 0);
        QCOMPARE(backwards.diarias, 7_reais);
        QCOMPARE(backwards.pago, 34.25_reais);

        const StayRow &consumed = r.rows.at(4);
        QCOMPARE(consumed.cliente, u"ANA SILVA"_s);
        QCOMPARE(consumed.dias, 2);
        QCOMPARE(consumed.diarias, 100_reais);
        QCOMPARE(consumed.consumo, 25.5_reais + 13_reais + 18.75_reais); // services + products
        QCOMPARE(consumed.total, 157.25_reais);
        QCOMPARE(consumed.pago, Money()); // after a stay with payments

        // Row 1 is stay 106: one estimated day at 70 plus the fee of 5.
        QCOMPARE(r.rows.at(1).diarias, 75_reais);
        // Sum of every row in the period: 110 + 75 + 12 + 7 + 157,25 + 11 = 372,25; stays 104 and
        // 105 are not in it.
        QCOMPARE(r.total, 110_reais + 75_reais + 12_reais + 7_reais + 157.25_reais + 11_reais);
        // Only stay 102's payments count; agreement 2's 99 does not.
        QCOMPARE(r.pago, 34.25_reais);

        // The rows under the template's field names.
        const ResultSet t = r.rowsTable();
        // The report template binds to these column names.
        QCOMPARE(t.rowCount(), 6);
        for (const char *f : {"RESERVA", "APTO", "CLIENTE", "CHECKIN", "CHECKOUT", "DIARIAS", "CONSUMO", "TOTAL",
                              "PAGO", "CONVENIO"})
            QVERIFY2(t.hasColumn(QString::fromLatin1(f)), f);
        QCOMPARE(t.text(4, u"CONVENIO"_s), u"CHECK-OUT"_s);
        // The title table carries the title under NOMERELATORIO.
        QCOMPARE(r.titleTable().text(0, u"NOMERELATORIO"_s), r.title);
    }

    void filters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QList<int>>("ids");
        // A stay with no state is filtered as reserved, so 106 joins 100.
        QTest::newRow("Reservados") << int(Filter::Reservados) << QList<int>{100, 106};
        QTest::newRow("Ocupados") << int(Filter::Ocupados) << QList<int>{101};
        QTest::newRow("Check Out") << int(Filter::CheckOut) << QList<int>{102, 103};
        QTest::newRow("Todos") << int(Filter::Todos) << QList<int>{100, 106, 101, 102, 103, 107};
    }
    void filters()
    {
        QFETCH(int, filter);
        QFETCH(QList<int>, ids);
        period();
        // The data column holds the filter as int, so it is cast back to Filter.
        const AgreementReport r = agreementReport(*m_db, agreement1(), D, D.addDays(30), Filter(filter));
        QList<int> got;
        for (const StayRow &s : r.rows)
            got << s.reserva;
        QCOMPARE(got, ids);
    }

    void noAgreementNoRows()
    {
        period();
        const qint64 before = m_db->statementCount();
        // With no agreement the report issues no statement and returns an empty list with the bare
        // prefix as title.
        const AgreementReport r = agreementReport(*m_db, std::nullopt, D, D.addDays(30), Filter::Todos);
        QCOMPARE(m_db->statementCount(), before);
        QVERIFY(r.rows.isEmpty());
        QCOMPARE(r.title, u"RELATÁRIO POR : "_s);
        // A reversed period holds no stay either.
        QVERIFY(agreementReport(*m_db, agreement1(), D.addDays(30), D, Filter::Todos).rows.isEmpty());
    }

    // More stays than a page list holds: every one of them, read in one
    // statement, and the totals are the whole period's.
    void everyStayOfThePeriod()
    {
        // 130 stays in states 0, 1 and 2, each one day long entered within D..D+30, each worth 10
        // + 1 = 11,00, so the total is 1.430,00 and the last number is 1129.
        const int n = 130;
        for (int i = 0; i < n; ++i)
            stay(1000 + i, 1, i % 3, D.addDays(i % 31), D.addDays(i % 31 + 1), 10, 1);
        const Agreement a = agreement1();
        const qint64 before = m_db->statementCount();
        const AgreementReport r = agreementReport(*m_db, a, D, D.addDays(30), Filter::Todos);
        QCOMPARE(m_db->statementCount() - before, 1);
        QCOMPARE(r.rows.size(), n);
        QCOMPARE(r.total, 11_reais * n);
        QSet<int> seen;
        for (const StayRow &s : r.rows)
            seen.insert(s.reserva);
        QCOMPARE(seen.size(), n);
        QVERIFY(seen.contains(1000 + n - 1));

        // Laid out, the last stay and the whole period's total are there.
        const report::DataSources data{report::DataTable::fromResultSet(u"Relatorio"_s, r.rowsTable()),
                                       report::DataTable::fromResultSet(u"CheckIn"_s, r.titleTable()),
                                       report::DataTable::fromResultSet(u"frxDBEmpresa"_s, companyRow(*m_logon))};
        QString error;
        // The laid-out document must span at least two pages and show the last stay, the total and
        // the title on every page.
        const report::Document doc = report::prepareReport(u"RelatorioConvenio.fr3"_s, data, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(doc.pages.size() >= 2);
        const QStringList texts = doc.texts();
        // 1000 + n - 1: the last stay written.
        QVERIFY(texts.contains(u"1129"_s));
        QVERIFY(texts.contains(u"1.430,00"_s));
        QCOMPARE(texts.count(u"RELATÁRIO POR : CONVENIO DA EMPRESA DE T"_s), doc.pages.size());
        for (const char *label : {"RESERVADO", "OCUPADO", "CHECK-OUT"})
            QVERIFY2(texts.contains(QString::fromLatin1(label)), label);
    }

    void guestsByCpfOrName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("ids");
        // Guest 1 is stored as 1234567890; typing the zero in front still finds it.
        QTest::newRow("CPF with its leading zero, stored without") << u"01234567890"_s << QList<int>{1};
        QTest::newRow("CPF as stored") << u"98765432100"_s << QList<int>{2};
        // Dots and dash typed are ignored; only the digits are matched.
        QTest::newRow("CPF typed with dots and dash") << u"987.654.321-00"_s << QList<int>{2};
        QTest::newRow("first digits of a CPF") << u"9876"_s << QList<int>{2};
        QTest::newRow("first digits with a dot") << u"987.65"_s << QList<int>{2};
        QTest::newRow("first digits, leading zero") << u"0123"_s << QList<int>{3};
        // Name matches ignore case; the order follows the names, ANA SILVA before JOAO.
        QTest::newRow("part of a name, by name") << u"silva"_s << QList<int>{2, 1};
        // Digits typed match ZULEICA's CPF even though it is stored with dots and dash.
        QTest::newRow("first digits of a CPF kept with dots") << u"55566"_s << QList<int>{4};
        QTest::newRow("first nine digits of a CPF kept with dots") << u"5556667778"_s << QList<int>{4};
        // With nothing typed every guest comes back, ordered by name: ANA, BRUNO, JOAO, ZULEICA.
        QTest::newRow("nothing typed: everyone") << QString() << QList<int>{2, 3, 1, 4};
        QTest::newRow("no one") << u"ZZZ"_s << QList<int>{};
        // A percent sign is matched as itself, not as a wildcard, so no guest matches.
        QTest::newRow("percent is a character") << u"%"_s << QList<int>{};
    }
    void guestsByCpfOrName()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, ids);
        // As older workstations kept a CPF: with its dots and dash.
        m_db->exec(u"insert into CLIENTES (ID, NOME, CNPJ) values (4, 'ZULEICA', '555.666.777-88')"_s);
        const ResultSet rs = guestsMatching(*m_db, typed, 78);
        QList<int> got;
        for (int r = 0; r < rs.rowCount(); ++r)
            got << rs.integer(r, u"ID"_s);
        QCOMPARE(got, ids);
    }

    // Check-in under an agreement writes the stay's RESERVA row; the
    // closing completes it and records the payment against it; the report
    // then shows the stay with its consumption and payment.
    void checkInAndClosingUnderAnAgreement()
    {
        // Opens a cash with no opening amount for MARIA, the operator the closing names.
        QVERIFY(openCash(*m_logon, 0_reais, u"MARIA"_s) > 0);
        const QDate today = QDate::currentDate();
        // Agreement 1, guest 2: the CONVENIO and CLIENTE checked below.
        const stays::CheckInResult in =
            stays::checkIn(*m_logon, u"0005"_s, today, QTime(14, 5), AgreementStay{1, 2});
        QCOMPARE(in.outcome, stays::CheckInResult::Done);
        const ResultSet open = m_db->select(u"select * from RESERVA"_s);
        QCOMPARE(open.rowCount(), 1);
        // The stay's RESERVA number is the check-in's note number.
        QCOMPARE(open.integer(0, u"ID"_s), in.nota);
        QCOMPARE(open.integer(0, u"CHECKIN"_s), 1);
        QCOMPARE(open.value(0, u"ENTRADA"_s).toDate(), today);
        QVERIFY(open.isNull(0, u"SAIDA"_s));
        QCOMPARE(open.text(0, u"QUARTO"_s), u"0005"_s);
        QCOMPARE(open.number(0, u"DIARIA"_s), 100.0); // the category's price
        QCOMPARE(open.number(0, u"TAXAS"_s), 15.0);   // the agreement's fee
        QCOMPARE(open.integer(0, u"CLIENTE"_s), 2);
        QCOMPARE(open.integer(0, u"CONVENIO"_s), 1);

        // A charge against room 0005; the 13,00 of consumption used below matches 6,50 by 2.
        chargeLine(*m_db, u"0005"_s, u"CERVEJA"_s, 7, 6.5_reais, 2);

        // While it is open the report shows the charge so far, priced as
        // the check-out prices it, plus the fee.
        const QDateTime exit(today, QTime(16, 20));
        // Prices the open stay as the check-out would at 16:20.
        const stays::CheckOutView view = stays::loadCheckOut(*m_logon, u"0005"_s, u"CINCO"_s, exit);
        QVERIFY(view.charge.stayTotal > 15_reais);
        // Passing the same exit time makes the report price the still-open stay as the check-out
        // view above does.
        const AgreementReport during =
            agreementReport(*m_db, agreement1(), today, today.addDays(30), Filter::Ocupados, exit);
        QCOMPARE(during.rows.size(), 1);
        // While open, diarias is the stay's charge so far plus the agreement's fee.
        QCOMPARE(during.rows.at(0).diarias, view.charge.stayTotal + 15_reais);

        // The fee is a line of its own on the check-out and its coupon, and
        // part of what the guest pays.
        QCOMPARE(view.taxaConvenio, 15_reais);
        QVERIFY(view.record.taxaConvenio);
        QCOMPARE(*view.record.taxaConvenio, 15_reais);
        QCOMPARE(view.record.toResultSet().value(0, u"TaxaConvenio"_s).toDouble(), 15.0);
        // What the guest owes: stay charge, the 13,00 consumption and the fee.
        const Money due = stays::grandTotal(view.charge.stayTotal, 13_reais, view.taxaConvenio);
        stays::ClosingInput c;
        c.code = u"0005"_s;
        c.stayText = u"Permanencia : 14:05 a 16:20"_s;
        // The note number written as four digits is how the closing finds the stay.
        c.noteText = fourDigits(in.nota);
        c.amount = due;
        c.stayCharge = view.charge.stayTotal;
        c.form = stays::PaymentForm{1, u"DINHEIRO"_s, u"01 DINHEIRO"_s};
        c.operatorName = u"MARIA"_s;
        stays::closeAccount(*m_logon, c);

        const ResultSet closed =
            m_db->select(u"select CHECKIN, SAIDA, ESTADIA from RESERVA where ID = :id"_s, {{"id", in.nota}});
        // Closing sets the check-out state, today's exit and ESTADIA to the stay charge without
        // the fee.
        QCOMPARE(closed.integer(0, u"CHECKIN"_s), 2);
        QCOMPARE(closed.value(0, u"SAIDA"_s).toDate(), today);
        QCOMPARE(Money::fromVariant(closed.value(0, u"ESTADIA"_s)), view.charge.stayTotal);
        // A single payment row, tied to the stay and to the note, crediting the whole amount due.
        const ResultSet pay = m_db->select(u"select VALOR, RESERVA, CREDITO, NOTA from FINANCEIRO"_s);
        QCOMPARE(pay.rowCount(), 1);
        QCOMPARE(pay.integer(0, u"RESERVA"_s), in.nota);
        QCOMPARE(Money::fromVariant(pay.value(0, u"CREDITO"_s)), due);
        QCOMPARE(pay.integer(0, u"NOTA"_s), in.nota);

        // Closed, the report tells what the closing charged: the stay's
        // charge and the fee, the consumption, and a total that is what
        // was received.
        const AgreementReport r = agreementReport(*m_db, agreement1(), today, today.addDays(30), Filter::CheckOut);
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.rows.at(0).reserva, in.nota);
        QCOMPARE(r.rows.at(0).cliente, u"ANA SILVA"_s);
        QCOMPARE(r.rows.at(0).diarias, view.charge.stayTotal + 15_reais);
        QCOMPARE(r.rows.at(0).consumo, 13_reais); // the stock exits of its note
        // The closed stay's total equals what was received.
        QCOMPARE(r.rows.at(0).total, due);
        QCOMPARE(r.rows.at(0).pago, due);
    }

    void stayWithoutAgreementAsBefore()
    {
        QVERIFY(openCash(*m_logon, 0_reais, u"MARIA"_s) > 0);
        // Without an agreement the check-in writes no RESERVA row, and the payment carries neither
        // RESERVA nor CREDITO.
        const stays::CheckInResult in = stays::checkIn(*m_logon, u"0005"_s, QDate::currentDate(), QTime(9, 0));
        QCOMPARE(in.outcome, stays::CheckInResult::Done);
        QCOMPARE(count(u"select count(*) from RESERVA"_s), 0);
        stays::ClosingInput c;
        c.code = u"0005"_s;
        c.noteText = fourDigits(in.nota);
        c.amount = 50.0_reais;
        c.form = stays::PaymentForm{1, u"DINHEIRO"_s, u"01 DINHEIRO"_s};
        c.operatorName = u"MARIA"_s;
        stays::closeAccount(*m_logon, c);
        const ResultSet pay = m_db->select(u"select RESERVA, CREDITO from FINANCEIRO"_s);
        QCOMPARE(pay.rowCount(), 1);
        QVERIFY(pay.isNull(0, u"RESERVA"_s));
        QVERIFY(pay.isNull(0, u"CREDITO"_s));
    }

    void checkInRefusedWhenAgreementOrGuestIsGone_data()
    {
        QTest::addColumn<int>("convenio");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("reason");
        // Ids 99 exist in neither table; each refusal names what is missing.
        QTest::newRow("agreement gone") << 99 << 1 << u"convênio"_s;
        QTest::newRow("guest gone") << 1 << 99 << u"hóspede"_s;
    }
    void checkInRefusedWhenAgreementOrGuestIsGone()
    {
        QFETCH(int, convenio);
        QFETCH(int, cliente);
        QFETCH(QString, reason);
        try {
            stays::checkIn(*m_logon, u"0005"_s, QDate::currentDate(), QTime(9, 0), AgreementStay{convenio, cliente});
            QFAIL("the check-in went through");
        } catch (const Refusal &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        // Nothing written: the room is still free, no stay.
        QCOMPARE(count(u"select count(*) from QUARTOS where CODIGO = '0005' and BLOQUEADO = 0 and NOTA is null"_s), 1);
        QCOMPARE(count(u"select count(*) from RESERVA"_s), 0);
    }

    // A room whose category is gone has no price: no check-in, no stay.
    void checkInWithoutCategory()
    {
        // Room 0006 points at a missing category.
        const stays::CheckInResult in =
            stays::checkIn(*m_logon, u"0006"_s, QDate::currentDate(), QTime(9, 0), AgreementStay{1, 1});
        QCOMPARE(in.outcome, stays::CheckInResult::NoCategory);
        QCOMPARE(count(u"select count(*) from RESERVA"_s), 0);
    }

    // The closing's writes are one: when it fails at the commit, the
    // agreement stay stays open and unpaid, and a second closing completes it.
    void closingIsOneTransaction()
    {
        QVERIFY(openCash(*m_logon, 0_reais, u"MARIA"_s) > 0);
        const stays::CheckInResult in =
            stays::checkIn(*m_logon, u"0005"_s, QDate::currentDate(), QTime(9, 0), AgreementStay{1, 1});
        stays::ClosingInput c;
        c.code = u"0005"_s;
        c.noteText = fourDigits(in.nota);
        c.amount = 80.0_reais;
        c.form = stays::PaymentForm{1, u"DINHEIRO"_s, u"01 DINHEIRO"_s};
        c.operatorName = u"MARIA"_s;
        // Throws just before the commit, so every write of the closing must be undone.
        m_db->setTestHook([](Database::Step step) {
            if (step == Database::Step::BeforeCommit)
                throw DbError(u"Falha de teste."_s, u"test failure"_s, u"-999"_s);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, stays::closeAccount(*m_logon, c));
        // Clearing the hook lets the second closing commit.
        m_db->setTestHook({});
        // After the failure the stay is still open, nothing is paid and the room stays blocked.
        QCOMPARE(count(u"select count(*) from RESERVA where CHECKIN = 1 and SAIDA is null"_s), 1);
        QCOMPARE(count(u"select count(*) from FINANCEIRO"_s), 0);
        QCOMPARE(count(u"select count(*) from QUARTOS where CODIGO = '0005' and BLOQUEADO = 1"_s), 1);

        // The same input closes the stay and records its payment once.
        stays::closeAccount(*m_logon, c);
        QCOMPARE(count(u"select count(*) from RESERVA where CHECKIN = 2 and SAIDA is not null"_s), 1);
        QCOMPARE(count(u"select count(*) from FINANCEIRO where RESERVA is not null and CREDITO = 80"_s), 1);
    }
};

QTEST_MAIN(TestAgreements)
#include "test_agreements.moc"
