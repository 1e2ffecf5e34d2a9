// Check-in, consumption, check-out and closing on a real database.
#include "core/app/money.h"
#include "core/app/companyrow.h"
#include "core/cash/cash.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/stays/checkout.h"
#include "core/stays/closing.h"
#include "core/stays/consumption.h"
#include "core/stays/roomstate.h"
#include "support/dbfixture.h"
#include "support/moneycompare.h"
#include "support/staydata.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::stays;
using namespace vellamar::test;

// Each slot starts from a fresh LogonFixture made in init and dropped in cleanup, so every test
// sees the same seed: category 1, rooms 0005 (state 0) and 0006 (state 2), payment form 1 and
// products 7 and 8.
class TestStays : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Points into m_fx and is valid only between init and cleanup; used here to seed rows and read
    // them back.
    Database *m_db = nullptr;
    // The fixture's logon database, which is handed to the stay functions under test.
    Database *m_logon = nullptr;

    // Turns the first value of a one-value query into an int, so it serves both for counts and for
    // reading one small column such as BLOQUEADO or NOTA.
    int count(const QString &sql) { return variantInt(m_db->scalar(sql)); }
    // gen_id with a step of 0 reads generator RESERVA without moving it, so equal readings before
    // and after a call prove that no note number was drawn.
    qlonglong notesDrawn() { return m_db->scalar(u"select gen_id(RESERVA, 0) from rdb$database"_s).toLongLong(); }

    // Room 0005 occupied since two hours ago with note 12 and two lines.
    void occupyRoom5()
    {
        // Two hours back from now; the time written on the next line keeps hours and minutes only,
        // so seconds never reach the room row.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-2 * 3600);
        m_db->exec(u"update quartos set bloqueado = 1, nota = 12, iniciadata = :d, iniciahora = :h where codigo = '0005'"_s,
                   {{"d", since.date()}, {"h", QTime(since.time().hour(), since.time().minute())}});
        // 2 x 6,50 = 13,00; the line carries its own price, not product 7's registered 3.456.
        chargeLine(*m_db, u"0005"_s, u"CERVEJA LATA"_s, 7, 6.5_reais, 2);
        // 1,5 x 12,50 = 18,75, so the two lines total 31,75, the figure used in
        // closingRefusesConsumptionChangedMeanwhile.
        chargeLine(*m_db, u"0005"_s, u"AGUA"_s, 8, 12.5_reais, 1.5);
    }

    // Fixed texts and a fixed amount of 99,75; none of them is read from the room, and
    // consumptionTotal is left at its default.
    ClosingInput closingOf5(const PaymentForm &form)
    {
        ClosingInput in;
        in.code = u"0005"_s;
        in.stayText = u"Permanencia : 14:05 a 16:20"_s;
        in.noteText = u"0012"_s;
        in.amount = 99.75_reais;
        in.form = form;
        in.operatorName = u"MARIA"_s;
        return in;
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        // openCash calls below take the operator from the session, and the closing rows are
        // expected to carry MARIA.
        session().operatorName = u"MARIA"_s;
        // SUITE: base 50, additional 12,5; checkOutPricesTheStay prices against these two numbers.
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0005', 'CINCO', 1, 0)"_s);
        // State 2 is what checkInRefusal reports as LIMPEZA.
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0006', 'SEIS', 1, 2)"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        // Three decimals on purpose: findProduct is expected to hand back 3,46.
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (1, 7, 'CERVEJA LATA', 3.456)"_s);
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (2, 8, 'AGUA MINERAL', 2)"_s);
    }
    void cleanup()
    {
        // Destroys the fixture and its connections before the next slot's init builds new ones.
        m_fx.reset();
    }

    void checkInTakesAFreeRoomOnce()
    {
        // Stands for a second workstation with its own connection to the same database.
        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;

        // Seconds and milliseconds are given; the room row is expected to keep 14:05:07, so the
        // milliseconds are dropped.
        const CheckInResult first = checkIn(*m_logon, u"0005"_s, QDate(2026, 5, 31), QTime(14, 5, 7, 500));
        QCOMPARE(first.outcome, CheckInResult::Done);
        QVERIFY(first.nota > 0);
        // Counter value after the one successful check-in; the refused one must leave it here.
        const qlonglong drawn = notesDrawn();

        // The other workstation still shows the room free and confirms.
        const CheckInResult second = checkIn(otherLogon, u"0005"_s, QDate(2026, 5, 31), QTime(14, 6));
        QCOMPARE(second.outcome, CheckInResult::NotFree);
        QCOMPARE(second.state, Ocupado);
        QVERIFY(checkInRefusal(second, u"0005"_s).contains(u"OCUPADO"_s));
        QCOMPARE(notesDrawn(), drawn); // no number wasted

        // The room must hold exactly the first check-in: state 1, its note and its date and time.
        const ResultSet room = m_db->select(u"select * from quartos where codigo = '0005'"_s);
        QCOMPARE(room.integer(0, u"BLOQUEADO"_s), 1);
        QCOMPARE(room.integer(0, u"NOTA"_s), first.nota);
        QCOMPARE(room.value(0, u"INICIADATA"_s).toDate(), QDate(2026, 5, 31));
        QCOMPARE(room.value(0, u"INICIAHORA"_s).toTime(), QTime(14, 5, 7));
    }

    // The second connection opens a transaction and reads the room as free before the first
    // connection's check-in commits, so its later check-in works from an older view.
    void checkInRaceAgainstAnOlderSnapshot()
    {
        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;
        {
            // The other workstation's work began before this one committed.
            Transaction slow(*other);
            // Reading inside the open transaction fixes what that transaction sees from here on.
            QCOMPARE(other->select(u"select bloqueado from quartos where codigo = '0005'"_s).integer(0, u"BLOQUEADO"_s), 0);
            // The logon connection commits its check-in while the other transaction is still open.
            QCOMPARE(checkIn(*m_logon, u"0005"_s, QDate(2026, 5, 31), QTime(10, 0)).outcome, CheckInResult::Done);
            // Still refused even though the other connection's own view shows the room free.
            const CheckInResult late = checkIn(otherLogon, u"0005"_s, QDate(2026, 5, 31), QTime(10, 1));
            QCOMPARE(late.outcome, CheckInResult::NotFree);
        }
        // Exactly one row with 10:00 means the 10:01 attempt wrote nothing over the first stay.
        QCOMPARE(count(u"select count(*) from quartos where codigo = '0005' and iniciahora = '10:00:00'"_s), 1);
    }

    void checkInRefusesUnknownAndBusyRooms()
    {
        // Baseline for proving that none of the refusals below draws a note number.
        const qlonglong drawn = notesDrawn();
        const CheckInResult none = checkIn(*m_logon, u"9999"_s, QDate(2026, 5, 31), QTime(10, 0));
        QCOMPARE(none.outcome, CheckInResult::NotFound);
        QVERIFY(checkInRefusal(none, u"9999"_s).contains(u"não encontrado"_s));
        const CheckInResult cleaning = checkIn(*m_logon, u"0006"_s, QDate(2026, 5, 31), QTime(10, 0));
        QCOMPARE(cleaning.outcome, CheckInResult::NotFree);
        QVERIFY(checkInRefusal(cleaning, u"0006"_s).contains(u"LIMPEZA"_s));
        QCOMPARE(notesDrawn(), drawn);
        // The refused check-in leaves 0006 in state 2.
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0006'"_s), 2);

        // A room without a category (older data), or whose category is
        // gone, has no price: refused, nothing written, no number drawn.
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0007', 'SETE', 0, 0)"_s);
        // Category 42 has no row in categoria, so the room points at nothing.
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0008', 'OITO', 42, 0)"_s);
        for (const QString &code : {u"0007"_s, u"0008"_s}) {
            // True both for category 0 and for a category id with no row.
            QVERIFY(roomWithoutCategory(*m_logon, code));
            const CheckInResult bare = checkIn(*m_logon, code, QDate(2026, 5, 31), QTime(10, 0));
            QCOMPARE(bare.outcome, CheckInResult::NoCategory);
            QCOMPARE(checkInRefusal(bare, code),
                     u"O apartamento %1 não tem categoria, e sem ela a estadia não teria preço. Escolha a categoria "
                     "em \"Cadastro Quarto\"; o check-in não foi feito."_s.arg(code));
            // Still free (0) and without a note: the refusal wrote nothing to the room.
            QCOMPARE(count(u"select count(*) from quartos where codigo = '%1' and bloqueado = 0 and nota is null"_s.arg(code)), 1);
        }
        // 0005 has category 1, which exists.
        QVERIFY(!roomWithoutCategory(*m_logon, u"0005"_s));
        QCOMPARE(notesDrawn(), drawn);

        // Cleaning releases the room whatever its state.
        QVERIFY(releaseRoom(*m_logon, u"0006"_s));
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0006'"_s), 0);
        // An unknown code returns false instead of throwing.
        QVERIFY(!releaseRoom(*m_logon, u"9999"_s));
    }

    void closingFailureWritesNothing()
    {
        occupyRoom5();
        // A positive result is taken as an opened cash session; the closing needs one.
        QVERIFY(openCash(*m_logon, 10_reais, session().operatorName) > 0);
        // With this trigger every insert into financeiro raises an error, so the closing fails at
        // its payment row; the checks below prove that nothing else it wrote stayed either.
        m_db->exec(u"create exception FALHA_FINANCEIRO 'financeiro indisponivel'"_s);
        m_db->exec(u"create trigger FALHA_FIN for financeiro before insert as begin exception FALHA_FINANCEIRO; end"_s);
        // First listed form; its text is the id padded to two digits followed by the name.
        const PaymentForm dinheiro = paymentForms(*m_logon).value(0);
        QCOMPARE(dinheiro.text, u"01 DINHEIRO"_s);

        QVERIFY_THROWS_EXCEPTION(DbError, closeAccount(*m_logon, closingOf5(dinheiro)));
        // No stock exit was kept.
        QCOMPARE(count(u"select count(*) from estfic"_s), 0);
        QCOMPARE(count(u"select count(*) from financeiro"_s), 0);
        // Both consumption lines are still on the room.
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0005'"_s), 2);
        const ResultSet room = m_db->select(u"select bloqueado, nota from quartos where codigo = '0005'"_s);
        QCOMPARE(room.integer(0, u"BLOQUEADO"_s), 1);
        QCOMPARE(room.integer(0, u"NOTA"_s), 12);

        // Confirmed again once the failure is gone: each line exits once.
        m_db->exec(u"drop trigger FALHA_FIN"_s);
        // The same input after the trigger is gone now goes through.
        const ClosingResult r = closeAccount(*m_logon, closingOf5(dinheiro));
        // One stock exit per consumption line, two in all, not four: the failed try left none
        // behind.
        QCOMPARE(r.stockExits, 2);
        QCOMPARE(r.cdPagto, 1);
        QCOMPARE(r.pagamento, u"01 DINHEIRO"_s);
        QCOMPARE(count(u"select count(*) from estfic"_s), 2);
        QCOMPARE(count(u"select count(*) from financeiro"_s), 1);
        // All consumption lines are gone once the account is closed.
        QCOMPARE(count(u"select count(*) from consumo"_s), 0);

        // A second closing of the same stay is refused and writes nothing.
        QVERIFY_THROWS_EXCEPTION(Refusal, closeAccount(*m_logon, closingOf5(dinheiro)));
        // Counts unchanged from after the successful closing.
        QCOMPARE(count(u"select count(*) from estfic"_s), 2);
        QCOMPARE(count(u"select count(*) from financeiro"_s), 1);
    }

    void closingRefusesConsumptionChangedMeanwhile()
    {
        // The operator saw 6,50 x 2 + 12,50 x 1,5 = 31,75; another
        // workstation adds a line before the payment is confirmed.
        occupyRoom5();
        QVERIFY(openCash(*m_logon, 10_reais, session().operatorName) > 0);
        const PaymentForm dinheiro = paymentForms(*m_logon).value(0);
        ClosingInput in = closingOf5(dinheiro);
        // The total the operator saw on screen; the closing is expected to compare it with the
        // lines as they are now.
        in.consumptionTotal = 31.75_reais;
        auto otherDb = secondConnection(*m_db);
        Database &other = *otherDb;
        // The third line, 1 x 5,00, is written on another connection, so the real total becomes
        // 36,75.
        chargeLine(other, u"0005"_s, u"REFRI"_s, 9, 5_reais, 1);

        QVERIFY_THROWS_EXCEPTION(Refusal, closeAccount(*m_logon, in));
        QCOMPARE(count(u"select count(*) from estfic"_s), 0);
        QCOMPARE(count(u"select count(*) from financeiro"_s), 0);
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0005'"_s), 3);
        // Room still occupied after the refusal.
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0005'"_s), 1);

        in.consumptionTotal = 36.75_reais; // after looking again
        // All three lines exit, including the one the other connection added.
        QCOMPARE(closeAccount(*m_logon, in).stockExits, 3);
    }

    void closingWritesExitsAndPayment()
    {
        occupyRoom5();
        QVERIFY(openCash(*m_logon, 10_reais, session().operatorName) > 0);
        // The company row's CAIXA is expected on both the stock exits and the financial row.
        const int caixa = companyRow(*m_logon).integer(0, u"CAIXA"_s);
        // A three-digit id and a long name, to check that the id is not cut to two digits and that
        // the texts are cut to their column widths.
        m_db->exec(u"insert into formapaga (id, nome) values (120, 'CARTAO DE CREDITO PARCELADO EM 3 VEZES')"_s);
        const QList<PaymentForm> forms = paymentForms(*m_logon);
        QCOMPARE(forms.size(), 2);
        // Resolved by its listed text together with index 1.
        const auto card = resolvePaymentForm(forms, forms.at(1).text, 1);
        QVERIFY(card);
        QCOMPARE(card->id, 120);
        QCOMPARE(card->text, u"120 CARTAO DE CREDITO PARCELADO EM 3 VEZES"_s);
        // The bare id as text finds the form as well.
        QCOMPARE(resolvePaymentForm(forms, u"120"_s, -1)->id, 120);
        // Lower-case text still matches "01 DINHEIRO".
        QCOMPARE(resolvePaymentForm(forms, u"01 dinheiro"_s, -1)->id, 1);
        QVERIFY(!resolvePaymentForm(forms, u"CHEQUE"_s, -1));
        // An empty list with an empty text gives no form.
        QVERIFY(!resolvePaymentForm({}, QString(), -1));

        closeAccount(*m_logon, closingOf5(*card));
        const ResultSet exits = m_db->select(u"select * from estfic order by id"_s);
        QCOMPARE(exits.rowCount(), 2);
        // CODIGO is stored as text.
        QCOMPARE(exits.text(0, u"CODIGO"_s), u"7"_s);
        // Quantity and price come from the consumption line (2 at 6,50), not from the product's
        // 3.456.
        QCOMPARE(exits.number(0, u"SAIDA"_s), 2.0);
        QCOMPARE(exits.number(0, u"VALOR"_s), 6.5);
        QCOMPARE(exits.number(1, u"SAIDA"_s), 1.5);
        QCOMPARE(exits.number(1, u"VALOR"_s), 12.5);
        // NFISCAL is the room's note, 12.
        QCOMPARE(exits.integer(0, u"NFISCAL"_s), 12);
        QCOMPARE(exits.integer(0, u"CAIXA"_s), caixa);
        QCOMPARE(exits.value(0, u"DATA"_s).toDate(), QDate::currentDate());
        // Count: "Nota:0012 " is 10 characters and the form text is cut after "VEZ", exactly 50.
        QCOMPARE(exits.text(0, u"HISTORICO"_s), u"Nota:0012 120 CARTAO DE CREDITO PARCELADO EM 3 VEZ"_s); // 50, the column

        const ResultSet fin = m_db->select(u"select * from financeiro"_s);
        // "N:0012 APTO:0005 " is 17 characters; the form text is cut so the whole is 39, and the
        // trailing space after CREDITO is kept.
        QCOMPARE(fin.text(0, u"HISTORICO"_s), u"N:0012 APTO:0005 120 CARTAO DE CREDITO "_s);
        QCOMPARE(fin.text(0, u"HISTORICO"_s).size(), 39);
        QCOMPARE(fin.integer(0, u"NOTA"_s), 12);
        QCOMPARE(fin.integer(0, u"CAIXA"_s), caixa);
        // VALOR is the input amount, 99,75, not the consumption total.
        QCOMPARE(fin.number(0, u"VALOR"_s), 99.75);
        QCOMPARE(fin.text(0, u"PERMANENCIA"_s), u"Permanencia : 14:05 a 16:20"_s);
        QCOMPARE(fin.text(0, u"ATENDENTE"_s), u"MARIA"_s);
        const ResultSet room = m_db->select(u"select bloqueado, nota from quartos where codigo = '0005'"_s);
        // After a closing the room is left in state 2 (cleaning) with note 0.
        QCOMPARE(room.integer(0, u"BLOQUEADO"_s), 2);
        QCOMPARE(room.integer(0, u"NOTA"_s), 0);
    }

    void closingLowersGeneralStock()
    {
        // Product 7: counted 10, sold 2 and then 1 more in a second line.
        // Product 8: never counted, sold 1,5. Product 9 sold nothing.
        occupyRoom5();
        // A second line for product 7, so that product 7 leaves the stock twice.
        chargeLine(*m_db, u"0005"_s, u"CERVEJA LATA"_s, 7, 6.5_reais, 1);
        // Stock 10 and average cost 2,5 for product 7.
        m_db->exec(u"update produtos set estgeral = 10, medio = 2.5 where codigo = 7"_s);
        // Product 9 has stock 4 and no consumption line on the room.
        m_db->exec(u"insert into produtos (id, codigo, nome, valor, estgeral) values (3, 9, 'REFRI', 5, 4)"_s);
        QVERIFY(openCash(*m_logon, 10_reais, session().operatorName) > 0);
        closeAccount(*m_logon, closingOf5(paymentForms(*m_logon).value(0)));

        const ResultSet p = m_db->select(u"select codigo, estgeral, medio from produtos order by codigo"_s);
        // 10 - 2 - 1 = 7.
        QCOMPARE(p.number(0, u"ESTGERAL"_s), 7.0);
        QCOMPARE(p.number(0, u"MEDIO"_s), 2.5); // a sale leaves the average cost
        // Never counted, yet it drops to -1,5 after selling 1,5: an uncounted stock is treated as
        // zero and may go below it.
        QCOMPARE(p.number(1, u"ESTGERAL"_s), -1.5);
        // Untouched, since it had no line on the room.
        QCOMPARE(p.number(2, u"ESTGERAL"_s), 4.0);
        // Three exits for three lines, two of them for the same product.
        QCOMPARE(count(u"select count(*) from estfic"_s), 3);
    }

    void histories()
    {
        // Short texts come out whole; only long ones are cut, as in closingWritesExitsAndPayment.
        QCOMPARE(financialHistory(u"0012"_s, u"0005"_s, u"01 DINHEIRO"_s), u"N:0012 APTO:0005 01 DINHEIRO"_s);
        QCOMPARE(stockHistory(u"0012"_s, u"01 DINHEIRO"_s), u"Nota:0012 01 DINHEIRO"_s);
    }

    void consumptionEntry()
    {
        // Looked up by its code as text.
        const auto beer = findProduct(*m_db, u"7"_s);
        QVERIFY(beer);
        // 3.456 becomes 3,46, and text() uses a decimal comma.
        QCOMPARE(beer->valor, 3.46_reais);
        QCOMPARE(beer->valor.text(), u"3,46"_s);
        // An unknown code and a non-numeric code both give no product.
        QVERIFY(!findProduct(*m_db, u"99"_s));
        QVERIFY(!findProduct(*m_db, u"X1"_s));

        // A dot is not accepted as the decimal sign; the comma on the line with "1,5" is.
        QVERIFY(!parseConsumptionEntry(u"7"_s, u"1.5"_s, u"3,46"_s));
        // Zero quantity, an empty code and a non-numeric price are each refused.
        QVERIFY(!parseConsumptionEntry(u"7"_s, u"0"_s, u"3,46"_s));
        QVERIFY(!parseConsumptionEntry(u""_s, u"1"_s, u"3,46"_s));
        QVERIFY(!parseConsumptionEntry(u"7"_s, u"1"_s, u"abc"_s));
        const auto entry = parseConsumptionEntry(u"7"_s, u"1,5"_s, beer->valor.text());
        QVERIFY(entry);
        // Puts 0005 into state 1 with note 12, so stayOf has a stay to tie the lines to.
        m_db->exec(u"update quartos set bloqueado = 1, nota = 12 where codigo = '0005'"_s);
        const StayKey stay = stayOf(*m_db, u"0005"_s);
        // The name is too long on purpose; the stored NOME is expected to be cut to 35 characters.
        addConsumption(*m_db, stay, beer->nome + u" COM UM NOME COMPRIDO DEMAIS"_s, *entry);
        addConsumption(*m_db, stay, beer->nome, *entry); // the same product twice: two lines

        const ConsumptionList list = loadConsumption(*m_db, u"0005"_s);
        QCOMPARE(list.lines.rowCount(), 2);
        QCOMPARE(list.lines.number(0, u"VALOR"_s), 3.46);
        QCOMPARE(list.lines.number(0, u"QUANT"_s), 1.5);
        QCOMPARE(list.lines.text(0, u"NOME"_s).size(), 35);
        QCOMPARE(list.total, 10.38_reais); // 2 x 1,5 x 3,46

        // The first delete succeeds; the same id a second time reports false.
        QVERIFY(deleteConsumptionLine(*m_db, stay, list.lines.integer(0, u"ID"_s)));
        QVERIFY(!deleteConsumptionLine(*m_db, stay, list.lines.integer(0, u"ID"_s))); // already gone
        // One line left: 1,5 x 3,46 = 5,19.
        QCOMPARE(loadConsumption(*m_db, u"0005"_s).total, 5.19_reais);

        // "cerv" matches CERVEJA LATA regardless of case, an empty text lists both products and
        // "zz" lists none.
        QCOMPARE(searchProducts(*m_db, u"cerv"_s).rowCount(), 1);
        QCOMPARE(searchProducts(*m_db, QString()).rowCount(), 2);
        QCOMPARE(searchProducts(*m_db, u"zz"_s).rowCount(), 0);

        // Below zero is told after the sale for a product whose stock is
        // kept (it has stock-card lines), never for a service.
        QCOMPARE(lowStockNotice(*m_db, 7), QString()); // no stock card: a service
        // A stock-card entry for product 7, so its stock now counts as kept.
        m_db->exec(u"insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA) values (1, '7', current_date, 'X', 1)"_s);
        // Stock 1 less the 1,5 sold gives -0,5, which the notice reports.
        m_db->exec(u"update PRODUTOS set ESTGERAL = 1 where CODIGO = 7"_s);
        QCOMPARE(lowStockNotice(*m_db, 7),
                 u"Atenção: o estoque de CERVEJA LATA fica em -0,5 com esta venda (a venda foi lançada). Confira o "
                 "estoque ou lance a entrada."_s);
        m_db->exec(u"update PRODUTOS set ESTGERAL = 2 where CODIGO = 7"_s);
        QCOMPARE(lowStockNotice(*m_db, 7), QString()); // 2 - 1,5 stays above zero
    }

    void checkOutPricesTheStay()
    {
        occupyRoom5();
        m_db->exec(u"update empresa set tipotaxa = 1, toleranca = 1"_s); // 2 hours, 15 minutes
        m_db->exec(u"update quartos set iniciadata = '2026-03-10', iniciahora = '14:00:00' where codigo = '0005'"_s);
        // From 14:00 to 16:16:30 is 2 h 16 min 30 s, past the 2 hours plus 15 minutes of
        // tolerance, so 3 hours are charged: 50 + 12,5 = 62,5.
        const CheckOutView v = loadCheckOut(*m_logon, u"0005"_s, u"CINCO"_s,
                                            QDateTime(QDate(2026, 3, 10), QTime(16, 16, 30, 700)));
        // Entry date shown with a two-digit year.
        QCOMPARE(v.entryDateText, u"10/03/26"_s);
        // The milliseconds given (700) do not show.
        QCOMPARE(v.exitTimeText, u"16:16:30"_s);
        QCOMPARE(v.charge.chargedText, u"03"_s);
        QCOMPARE(v.charge.stayTotal, 62.5_reais);
        QCOMPARE(v.nota, 12);
        QCOMPARE(v.record.quarto, u"0005"_s);
        QCOMPARE(v.record.entrada, u"14:00:00"_s);
        QCOMPARE(v.record.saida, u"16:16:30"_s);
        const ResultSet conta = v.record.toResultSet();
        QCOMPARE(conta.rowCount(), 1);
        // The coupon's stay line keeps its trailing space.
        QCOMPARE(conta.text(0, u"Estadia"_s), u"ESTADIA MÍNIMA (ATÉ 02H) "_s);

        // Daily mode: V + E x A, and the coupon's entry and exit carry the
        // dates (a receipt for days needs them).
        m_db->exec(u"update empresa set tipotaxa = 5"_s);
        // Daily mode from the 10th at 14:00 to the 12th at 11:00:40: 2 charged, and the total is
        // still 50 + 12,5 = 62,5.
        const CheckOutView d = loadCheckOut(*m_logon, u"0005"_s, u"CINCO"_s,
                                            QDateTime(QDate(2026, 3, 12), QTime(11, 0, 40)));
        QCOMPARE(d.charge.charged, 2);
        QCOMPARE(d.charge.stayTotal, 62.5_reais);
        // Both moments in dd/MM/yyyy HH:mm; the 40 seconds of the exit are dropped.
        QCOMPARE(d.record.entrada, u"10/03/2026 14:00"_s);
        QCOMPARE(d.record.saida, u"12/03/2026 11:00"_s);
        QCOMPARE(d.record.toResultSet().text(0, u"Entrada"_s), u"10/03/2026 14:00"_s);

        // 62,5 + 10,38 = 72,88.
        QCOMPARE(grandTotal(62.5_reais, 10.38_reais), 72.88_reais);
    }

    void checkOutRefusesAnUnreadableEntry()
    {
        // Occupied but with no entry date, so the stay cannot be priced.
        m_db->exec(u"update quartos set bloqueado = 1, iniciadata = null, iniciahora = '10:00:00' where codigo = '0005'"_s);
        try {
            loadCheckOut(*m_logon, u"0005"_s, u"CINCO"_s, QDateTime::currentDateTime());
            // Reached only if loadCheckOut returned instead of throwing.
            QFAIL("an empty entry date was priced");
        } catch (const Refusal &e) {
            // The refusal names the entry date or time as the problem.
            QVERIFY(e.message().contains(u"data ou hora de entrada"_s));
        }
        QVERIFY_THROWS_EXCEPTION(Refusal,
                                 loadCheckOut(*m_logon, u"9999"_s, QString(), QDateTime::currentDateTime()));
    }

    void noteNumberIsKeptOnTheRoom()
    {
        // Occupied with note 0, so the first settleNote has to draw a number.
        m_db->exec(u"update quartos set bloqueado = 1, nota = 0 where codigo = '0005'"_s);
        // 0 means the caller has no number yet: one is drawn and written on the room.
        const int first = settleNote(*m_logon, u"0005"_s, 0);
        QVERIFY(first > 0);
        // Passing the number already on the room returns it unchanged.
        QCOMPARE(settleNote(*m_logon, u"0005"_s, first), first);
        QCOMPARE(settleNote(*m_logon, u"0005"_s, 0), first); // read back from the room
        // The number is written on the room row.
        QCOMPARE(count(u"select nota from quartos where codigo = '0005'"_s), first);
        // A room closed meanwhile gets no number.
        m_db->exec(u"update quartos set bloqueado = 2, nota = 0 where codigo = '0005'"_s);
        // A room in state 2 is refused, and its note stays 0.
        QVERIFY_THROWS_EXCEPTION(Refusal, settleNote(*m_logon, u"0005"_s, first));
        QCOMPARE(count(u"select nota from quartos where codigo = '0005'"_s), 0);
        // Padded to four digits; longer numbers are left as they are.
        QCOMPARE(noteText(12), u"0012"_s);
        QCOMPARE(noteText(12345), u"12345"_s);
    }
};

// Test main without a GUI application object.
QTEST_GUILESS_MAIN(TestStays)
#include "test_stays.moc"
