// A whole stay from the board, through the real windows, on a real database.
#include "core/app/companyrow.h"
#include "core/cash/cash.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/main/board.h"
#include "core/main/reservations.h"
#include "core/stays/checkout.h"
#include "core/stays/roomstate.h"
#include "gui/app/prompts.h"
#include "gui/main/formprincipal.h"
#include "gui/registries/searchpanel.h"
#include "gui/stays/formcheckin.h"
#include "gui/stays/formfecharconta.h"
#include "gui/stays/forminsitens2.h"
#include "gui/stays/formlcpro.h"
#include "gui/stays/formlimpeza.h"
#include "gui/stays/formsaida.h"
#include "gui/stays/roomwindows.h"
#include "report/output.h"
#include "support/dbfixture.h"
#include "support/moneycompare.h"
#include "support/staydata.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Each test gets a fresh fixture from init, and every window it opens is handled by a script
// registered on m_prompts by window name.
class TestStayRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Both pointers point into m_fx, so they are valid only between init and cleanup.
    Database *m_db = nullptr;
    Database *m_logon = nullptr;
    // Records the windows and messages shown and answers them; cleanup drops it before the
    // fixture.
    std::unique_ptr<PromptAnswers> m_prompts;

    // The tests read bloqueado 0 as free, 1 as occupied and 2 as cleaning; the tile words checked
    // with it are LIVRE, OCUPADO and LIMPEZA.
    int state() { return variantInt(m_db->scalar(u"select bloqueado from quartos where codigo = '0005'"_s)); }
    int nota() { return variantInt(m_db->scalar(u"select nota from quartos where codigo = '0005'"_s)); }
    // Maps the same bloqueado value through statePicture and statePictureWord, so the test checks
    // the word the board tile would show.
    QString tileWord() { return statePictureWord(statePicture(m_db->scalar(u"select bloqueado from quartos where codigo = '0005'"_s))); }

private slots:
    // Sets up a company that does not print, a SUITE category at 50 with 12.5 per extra hour, free
    // room 0005, two payment forms and three products.
    void init()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        session().operatorName = u"MARIA"_s;
        m_db->exec(u"update empresa set empresa = 'POUSADA VELLAMAR', impressora = 'Nao Imprimir', tipotaxa = 1, toleranca = 1"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0005', 'CINCO', 1, 0)"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (2, 'CARTAO')"_s);
        // The 3.456 price is shown as "3,46", and the check-out later adds two of them as 6,92.
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (1, 7, 'CERVEJA LATA', 3.456)"_s);
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (2, 8, 'AGUA MINERAL', 2)"_s);
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (3, 9, 'REFRIGERANTE', 5)"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void wholeStayFromTheBoard()
    {
        // Opens a cash with 50; the CAIXA read from the company row is what the exit and financial
        // rows must carry at the end.
        QVERIFY(openCash(*m_logon, 50_reais, session().operatorName) > 0);
        const int caixa = companyRow(*m_logon).integer(0, u"CAIXA"_s);
        TFormPrincipal principal(*m_logon);
        principal.MostraCaixa();
        principal.MontaQuartos();
        QCOMPARE(tileWord(), u"LIVRE"_s);

        // Check-in.
        m_prompts->window(TFormCheckIn::Names::window, [](WindowDriver &w) {
            QCOMPARE(w.window()->windowTitle(), u"Iniciar Período"_s);
            QCOMPARE(w.label(TFormCheckIn::Names::roomCode), u"0005"_s);
            QCOMPARE(w.label(TFormCheckIn::Names::roomName), u"CINCO"_s);
            w.click(TFormCheckIn::Names::confirm);
        });
        // A click on a free room opens the check-in window, which its script confirms.
        principal.QuartoClick(5, u"0005"_s);
        QCOMPARE(m_prompts->windows(), QStringList{TFormCheckIn::Names::window});
        // The check-in occupies the room and draws a note number above zero.
        QCOMPARE(state(), 1);
        QCOMPARE(tileWord(), u"OCUPADO"_s);
        const int note = nota();
        QVERIFY(note > 0);
        // The formatted note is what the payment window and both history strings show.
        const QString note4 = stays::noteText(note);

        // The stay began 2 h 16 min ago: minimum 2 h, tolerance 15 -> 3 hours.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-(2 * 3600 + 16 * 60 + 20));
        // Seconds are kept so the stay is 2 h 16 min 20 s old when the check-out window computes
        // it.
        m_db->exec(u"update quartos set iniciadata = :d, iniciahora = :h where codigo = '0005'"_s,
                   {{"d", since.date()}, {"h", QTime(since.time().hour(), since.time().minute(), since.time().second())}});

        // Product 7 by its code: 1.5 refused, 2 accepted.
        m_prompts->window(TFormInsItens2::Names::window, [this](WindowDriver &w) {
            QCOMPARE(w.window()->windowTitle(), u"Incluir Consumo"_s);
            auto *code = w.find<QLineEdit>(TFormInsItens2::Names::productCode);
            auto *quant = w.find<QLineEdit>(TFormInsItens2::Names::quantity);
            QVERIFY(code && quant);
            // The quantity starts at 1.
            QCOMPARE(quant->text(), u"1"_s);
            code->setFocus();
            QTest::keyClicks(code, u"7"_s);
            QTest::keyClick(code, Qt::Key_Return); // Enter moves on like Tab
            QCOMPARE(w.label(TFormInsItens2::Names::productName), u"CERVEJA LATA"_s);
            QCOMPARE(w.label(TFormInsItens2::Names::price), u"3,46"_s);
            // A fractional quantity is refused with the message, and the window stays open for
            // another try.
            quant->setText(u"1.5"_s);
            w.click(TFormInsItens2::Names::confirm);
            // The lambda captures this so it can read the messages the entry window raised.
            QCOMPARE(m_prompts->messages().value(0), u"Verifique, codigo, quantidade ou valor do produto"_s);
            QVERIFY(w.window()->isVisible());
            quant->setText(u"2"_s);
            w.click(TFormInsItens2::Names::confirm);
        });
        // Product 8 through the look-up, closed with Esc on the highlighted line.
        m_prompts->window(TFormInsItens2::Names::window, [](WindowDriver &w) {
            // The click opens the look-up, which is handled by the TFormLcPro script registered
            // below; that script only has to exist before this click. After it closes, the code
            // field holds 8.
            w.click(TFormInsItens2::Names::productLookUp);
            QCOMPARE(w.find<QLineEdit>(TFormInsItens2::Names::productCode)->text(), u"8"_s);
            QCOMPARE(w.label(TFormInsItens2::Names::productName), u"AGUA MINERAL"_s);
            QCOMPARE(w.label(TFormInsItens2::Names::price), u"2,00"_s);
            w.click(TFormInsItens2::Names::confirm);
        });
        m_prompts->window(TFormLcPro::Names::window, [](WindowDriver &w) {
            QCOMPARE(w.window()->windowTitle(), u"Pesquisa Produtos"_s);
            auto *grid = w.find<QTableWidget>(SearchPanel::Names::list);
            // With nothing typed, all three products are listed.
            QCOMPARE(grid->rowCount(), 3);
            auto *edit = w.find<QLineEdit>(SearchPanel::Names::entry);
            QTRY_COMPARE(QApplication::focusWidget(), edit); // the operator types at once
            // The entry turns "ag" into "AG", and the filter leaves one row.
            QTest::keyClicks(edit, u"ag"_s);
            QCOMPARE(edit->text(), u"AG"_s);
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->item(0, 1)->text(), u"AGUA MINERAL"_s);
            // Escape closes the look-up and returns the highlighted row, which is why the entry
            // shows code 8 afterwards.
            QTest::keyClick(edit, Qt::Key_Escape);
            QVERIFY(!w.window()->isVisible());
        });

        // This script runs when the second QuartoClick below opens the check-out; caixa is
        // captured but not used.
        m_prompts->window(TFormSaida::Names::window, [this, note, note4, caixa](WindowDriver &w) {
            auto *saida = qobject_cast<TFormSaida *>(w.window());
            QVERIFY(saida);
            QCOMPARE(w.window()->windowTitle(), u"Finalizar / Conferir Quarto"_s);
            QCOMPARE(w.label(TFormSaida::Names::roomCode), u"0005"_s);
            QCOMPARE(w.label(TFormSaida::Names::roomName), u"CINCO"_s);
            // For 2 h 16 min the labels read stay 03, duration 02:16, minimum 02 and one charged
            // extra hour, giving 50,00 + 1 × 12,50 = 62,50.
            QCOMPARE(w.label(TFormSaida::Names::stay), u"03"_s);
            QCOMPARE(w.label(TFormSaida::Names::duration), u"02:16"_s);
            QCOMPARE(w.label(TFormSaida::Names::minimum), u"02"_s);
            QCOMPARE(w.label(TFormSaida::Names::charged), u"01"_s);
            QCOMPARE(w.label(TFormSaida::Names::stayLine), u"Estadia mínima (até 02h)         50,00"_s);
            QCOMPARE(w.label(TFormSaida::Names::extraLine), u"Excedente (01h adicionais)       12,50"_s);
            QCOMPARE(w.label(TFormSaida::Names::grandTotal), u"62,50"_s);

            // Each click opens the entry window and uses up the next TFormInsItens2 script in
            // order: first the beer by code, then the water by look-up.
            w.click(TFormSaida::Names::addProduct);
            w.click(TFormSaida::Names::addProduct);
            auto *grid = w.find<QTableWidget>(TFormSaida::Names::consumptionGrid);
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->horizontalHeaderItem(3)->text(), u"Ação"_s);
            // 8,92 is 2 × 3,46 + 2,00, and the grand total is 62,50 + 8,92 = 71,42.
            QCOMPARE(w.label(TFormSaida::Names::consumptionTotal), u"8,92"_s);
            QCOMPARE(w.label(TFormSaida::Names::grandTotal), u"71,42"_s);

            // Remove the beer with a click on its "Ação" cell.
            m_prompts->clearMessages();
            // Clicks the centre of row 0's "Ação" cell, the beer; no answer is queued, yet the
            // line goes.
            const QRect cell = grid->visualRect(grid->model()->index(0, 3));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(m_prompts->messages(), QStringList{u"Deseja excluir este registro?"_s});
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->item(0, 0)->text(), u"AGUA MINERAL"_s);
            // Only the water is left: 2,00, and 62,50 + 2,00 = 64,50.
            QCOMPARE(w.label(TFormSaida::Names::consumptionTotal), u"2,00"_s);
            QCOMPARE(w.label(TFormSaida::Names::grandTotal), u"64,50"_s);

            // Two coupons, one note number.
            const qlonglong drawn = m_db->scalar(u"select gen_id(RESERVA, 0) from rdb$database"_s).toLongLong();
            m_prompts->clearMessages();
            // Printing twice raises no message and draws no new note. gen_id with an increment of
            // 0 reads the RESERVA generator without moving it, so the value must equal the one
            // read before.
            w.click(TFormSaida::Names::printCoupon);
            w.click(TFormSaida::Names::printCoupon);
            QCOMPARE(m_prompts->messages(), QStringList());
            QCOMPARE(nota(), note);
            QCOMPARE(saida->record().nota, note);
            QCOMPARE(saida->record().total, 64.5_reais);
            QCOMPARE(m_db->scalar(u"select gen_id(RESERVA, 0) from rdb$database"_s).toLongLong(), drawn);

            // What the coupon carries.
            QString why;
            // Builds the 58 mm coupon from the window's data; why receives any error text and must
            // stay empty.
            const report::Document coupon = report::prepareReport(
                u"CheckOutCupom_receipt_58mm.fr3"_s, saida->couponData(companyRow(*m_logon)), &why);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            QVERIFY2(coupon.warnings.isEmpty(), qPrintable(coupon.warnings.join(u"; "_s)));
            const QString texts = coupon.texts().join(u'\n');
            // The coupon uppercases its lines and shows the water but not the removed beer.
            for (const QString &expected : {u"CUPOM DE SAÍDA"_s, u"POUSADA VELLAMAR"_s, u"CONTROLE:"_s,
                                            u"ESTADIA MÍNIMA (ATÉ 02H)"_s, u"50,00"_s, u"EXCEDENTE (01H )"_s,
                                            u"12,50"_s, u"AGUA MINERAL"_s, u"64,50"_s, u"CINCO"_s})
                QVERIFY2(texts.contains(expected), qPrintable(expected + u" not in:\n"_s + texts));

            // Nested inside the check-out script, this is registered before the checkOut click
            // that opens the payment window.
            m_prompts->window(TFormFecharConta::Names::window, [note4](WindowDriver &pay) {
                QCOMPARE(pay.window()->windowTitle(), u"Pagamento da Estadia"_s);
                QCOMPARE(pay.label(TFormFecharConta::Names::note), note4);
                QCOMPARE(pay.label(TFormFecharConta::Names::amount), u"64,50"_s);
                QVERIFY(pay.label(TFormFecharConta::Names::stay).startsWith(u"Permanencia : "_s));
                auto *combo = pay.find<QComboBox>(TFormFecharConta::Names::paymentForm);
                QCOMPARE(combo->count(), 2);
                // The first form is preselected, shown as its two-digit id and its name.
                QCOMPARE(combo->currentText(), u"01 DINHEIRO"_s);
                pay.click(TFormFecharConta::Names::confirm);
            });
            // After the payment is confirmed, the record holds form 1 and the check-out window is
            // closed.
            w.click(TFormSaida::Names::checkOut);
            QCOMPARE(saida->record().cdPagto, 1);
            QCOMPARE(saida->record().pagamento, u"01 DINHEIRO"_s);
            QVERIFY(!w.window()->isVisible());
            Q_UNUSED(caixa);
        });
        // A click on the occupied room opens the check-out, which runs the whole script above.
        principal.QuartoClick(5, u"0005"_s);
        // A script still pending would mean that window never opened.
        QVERIFY2(m_prompts->pendingScripts(TFormSaida::Names::window) == 0, "check-out was not opened");
        QVERIFY2(m_prompts->pendingScripts(TFormFecharConta::Names::window) == 0, "payment was not opened");
        // Check-out leaves the room in cleaning and clears its note.
        QCOMPARE(state(), 2);
        QCOMPARE(tileWord(), u"LIMPEZA"_s);
        QCOMPARE(nota(), 0);

        // The exit table gets one row, for product 8 only, with quantity 1 in SAIDA and the note
        // as NFISCAL.
        const ResultSet exits = m_db->select(u"select * from estfic"_s);
        QCOMPARE(exits.rowCount(), 1);
        QCOMPARE(exits.text(0, u"CODIGO"_s), u"8"_s);
        QCOMPARE(exits.text(0, u"HISTORICO"_s), u"Nota:"_s + note4 + u" 01 DINHEIRO"_s);
        QCOMPARE(exits.integer(0, u"NFISCAL"_s), note);
        QCOMPARE(exits.integer(0, u"CAIXA"_s), caixa);
        QCOMPARE(exits.number(0, u"SAIDA"_s), 1.0);
        const ResultSet fin = m_db->select(u"select * from financeiro"_s);
        QCOMPARE(fin.rowCount(), 1);
        // The financial history is cut to its first 39 characters.
        QCOMPARE(fin.text(0, u"HISTORICO"_s), (u"N:"_s + note4 + u" APTO:0005 01 DINHEIRO"_s).left(39));
        QCOMPARE(fin.integer(0, u"NOTA"_s), note);
        QCOMPARE(fin.integer(0, u"CAIXA"_s), caixa);
        QCOMPARE(fin.number(0, u"VALOR"_s), 64.5);
        QCOMPARE(fin.text(0, u"ATENDENTE"_s), u"MARIA"_s);
        // The permanence text starts with the entry time in HH:mm.
        QVERIFY(fin.text(0, u"PERMANENCIA"_s).startsWith(u"Permanencia : "_s + since.time().toString(u"HH:mm"_s) + u" a "_s));
        // The room's consumption lines are gone after payment.
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from consumo"_s)), 0);

        // Cleaning.
        m_prompts->window(TFormLimpeza::Names::window, [](WindowDriver &w) {
            QCOMPARE(w.window()->windowTitle(), u"Limpeza Efetuada"_s);
            QCOMPARE(w.label(TFormLimpeza::Names::roomCode), u"0005"_s);
            QCOMPARE(w.label(TFormLimpeza::Names::roomName), u"CINCO"_s);
            // Release brings the room back to free.
            w.click(TFormLimpeza::Names::release);
        });
        // A click on a room in cleaning opens the cleaning window.
        principal.QuartoClick(5, u"0005"_s);
        QCOMPARE(state(), 0);
        QCOMPARE(tileWord(), u"LIVRE"_s);
        // Windows are recorded in opening order: the entry and look-up windows come after the
        // check-out because they are opened from inside it.
        QCOMPARE(m_prompts->windows(),
                 (QStringList{TFormCheckIn::Names::window, TFormSaida::Names::window,
                              TFormInsItens2::Names::window, TFormInsItens2::Names::window,
                              TFormLcPro::Names::window, TFormFecharConta::Names::window,
                              TFormLimpeza::Names::window}));
    }

    // With the overnight rate on, a stay from 21:00 yesterday to 10:00
    // today is charged the night price: the check-out window's stay line
    // and the exit coupon say "Pernoite" with the price, and the total is it.
    void overnightOnTheCheckOutAndTheCoupon()
    {
        // Turns on the overnight rate from 20:00 to 12:00, with a night price of 80 for the
        // category.
        m_db->exec(u"update empresa set pernoite = 1, pernoiteinicio = '20:00', pernoitefim = '12:00'"_s);
        m_db->exec(u"update categoria set pernoite = 80 where id = 1"_s);
        const QDate today = QDate::currentDate();
        m_db->exec(u"update quartos set bloqueado = 1, iniciadata = :d, iniciahora = '21:00:00' where codigo = '0005'"_s,
                   {{"d", today.addDays(-1)}});

        TFormSaida saida(*m_logon, u"0005"_s, u"CINCO"_s);
        // load is given a check-out at 10:00 today, so from 21:00 yesterday the duration is
        // exactly 13:00.
        QVERIFY(saida.load(QDateTime(today, QTime(10, 0))));
        const WindowDriver w(&saida);
        // 13 hours would be 50 + 11 x 12,50 = 187,50; the night is 80,00.
        QCOMPARE(w.label(TFormSaida::Names::stayLine),
                 u"Pernoite (20:00 às 12:00)"_s.leftJustified(29) + u"80,00"_s.rightJustified(9));
        // Each line is its description padded to 29 columns plus the value right-aligned in 9 (38
        // in all, as in "Estadia mínima (até 02h)" plus nine spaces plus "50,00"); with the night
        // price there are no extra hours.
        QCOMPARE(w.label(TFormSaida::Names::extraLine),
                 u"Excedente (00h adicionais)"_s.leftJustified(29) + u"0,00"_s.rightJustified(9));
        QCOMPARE(w.label(TFormSaida::Names::duration), u"13:00"_s);
        QCOMPARE(w.label(TFormSaida::Names::grandTotal), u"80,00"_s);
        // The record keeps the stay line in upper case, with its price.
        QCOMPARE(saida.record().estadia, u"PERNOITE (20:00 ÀS 12:00)"_s);
        QCOMPARE(saida.record().estadiaValor, 80_reais);

        // Both coupon widths must show the night line and no minimum-stay line.
        for (const QString &file : {u"CheckOutCupom_receipt_80mm.fr3"_s, u"CheckOutCupom_receipt_58mm.fr3"_s}) {
            QString why;
            const report::Document coupon =
                report::prepareReport(file, saida.couponData(companyRow(*m_logon)), &why);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            const QString texts = coupon.texts().join(u'\n');
            for (const QString &expected : {u"PERNOITE (20:00 ÀS 12:00)"_s, u"80,00"_s, u"EXCEDENTE (00H )"_s})
                QVERIFY2(texts.contains(expected), qPrintable(file + u": "_s + expected + u" not in:\n"_s + texts));
            QVERIFY2(!texts.contains(u"ESTADIA MÍNIMA"_s), qPrintable(texts));
        }
    }

    // A room reserved for today: the check-in asks whether this is the
    // reservation's guest. "Sim" fills the guest in and marks the
    // reservation used with the check-in; "Não" is a plain check-in that
    // leaves the reservation waiting.
    void reservedRoomOffersItsReservation_data()
    {
        QTest::addColumn<bool>("thatGuest");
        QTest::newRow("the reservation's guest") << true;
        QTest::newRow("someone else") << false;
    }
    void reservedRoomOffersItsReservation()
    {
        QFETCH(bool, thatGuest);
        const QDate today = QDate::currentDate();
        const int room = variantInt(m_db->scalar(u"select id from quartos where codigo = '0005'"_s));
        // Reserves room 0005 by its id for Ana Lima, from today to tomorrow.
        const int res = reservations::reserve(*m_logon, room, u"Ana Lima"_s, today, today.addDays(1));
        // Queues the answer to the question that is asked before the check-in window opens.
        thatGuest ? m_prompts->yes() : m_prompts->no();
        m_prompts->window(TFormCheckIn::Names::window, [thatGuest](WindowDriver &w) {
            // With "Sim" the guest field arrives filled in upper case; with "Não" it arrives
            // empty.
            QCOMPARE(w.find<QLineEdit>(TFormCheckIn::Names::guestOrPlate)->text(),
                     thatGuest ? u"ANA LIMA"_s : QString());
            // isVisibleTo is checked against the window, so the label's own visibility counts even
            // while the window is on screen.
            QCOMPARE(w.find<QLabel>(TFormCheckIn::Names::reservation)->isVisibleTo(w.window()), thatGuest);
            if (thatGuest)
                QVERIFY(w.label(TFormCheckIn::Names::reservation).startsWith(u"Reserva de Ana Lima ("_s));
            w.click(TFormCheckIn::Names::confirm);
        });
        openCheckIn(*m_logon, u"0005"_s, u"CINCO"_s, nullptr);
        // The question is the first message and carries the guest and the period.
        QVERIFY2(m_prompts->messages().value(0).startsWith(
                     u"O apartamento 0005 está reservado para hoje.\nHóspede: Ana Lima\nPeríodo: "_s),
                 qPrintable(m_prompts->messages().value(0)));
        QCOMPARE(m_prompts->windows(), QStringList{TFormCheckIn::Names::window});
        QCOMPARE(state(), 1);
        // Only the reservation's guest marks it USED; otherwise it stays ACTIVE.
        QCOMPARE(m_db->scalar(u"select status from reservation where res_id = :id"_s, {{"id", res}}).toString(),
                 thatGuest ? u"USED"_s : u"ACTIVE"_s);
        QCOMPARE(variantText(m_db->scalar(u"select hospede from quartos where codigo = '0005'"_s)),
                 thatGuest ? u"ANA LIMA"_s : QString());
    }

    // A room without a category is refused before the window opens.
    void roomWithoutCategoryIsNotCheckedIn()
    {
        // A category of 0 counts as none.
        m_db->exec(u"update quartos set categoria = 0 where codigo = '0005'"_s);
        openCheckIn(*m_logon, u"0005"_s, u"CINCO"_s, nullptr);
        // No window opens, one message explains why, and the room stays free.
        QCOMPARE(m_prompts->windows(), QStringList());
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY2(m_prompts->messages().value(0).startsWith(u"O apartamento 0005 não tem categoria"_s),
                 qPrintable(m_prompts->messages().value(0)));
        QCOMPARE(state(), 0);
    }

    void checkInOfARoomTakenMeanwhile()
    {
        // The window is opened on free room 0005 before anyone takes it.
        TFormCheckIn window(*m_logon, u"0005"_s, u"CINCO"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Another workstation takes the room while this window is open.
        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;
        // The other connection's check-in uses a fixed date and 9:30, so its entry can be told
        // apart from one this window would write.
        QCOMPARE(stays::checkIn(otherLogon, u"0005"_s, QDate(2026, 5, 31), QTime(9, 30)).outcome,
                 stays::CheckInResult::Done);
        // The note drawn by the other workstation's check-in.
        const int theirs = nota();

        QTest::keyClick(&window, Qt::Key_Return); // Enter confirms at once
        const QStringList messages = m_prompts->messages();
        // Confirming reports the room as OCUPADO, and the window closes rejected.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.value(0).contains(u"OCUPADO"_s), qPrintable(messages.value(0)));
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        // The note and entry time stay those of the other workstation's check-in.
        QCOMPARE(nota(), theirs);
        QCOMPARE(m_db->scalar(u"select iniciahora from quartos where codigo = '0005'"_s).toTime(), QTime(9, 30));
    }

    void lookUpReturnsTheHighlightedProduct()
    {
        TFormLcPro lookup(*m_logon);
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        QCOMPARE(lookup.windowTitle(), u"Pesquisa Produtos"_s);
        const WindowDriver d(&lookup);
        auto *grid = d.find<QTableWidget>(SearchPanel::Names::list);
        // The list is sorted by name, so CERVEJA is on row 1.
        QCOMPARE(grid->rowCount(), 3); // by name: AGUA, CERVEJA, REFRIGERANTE
        auto *edit = d.find<QLineEdit>(SearchPanel::Names::entry);
        // Down moves the highlight one row, from AGUA to CERVEJA, whose code 7 is the result after
        // Escape.
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!lookup.isVisible());
        QCOMPARE(lookup.resultCode(), u"7"_s);
    }

    void lookUpWithNothingFound()
    {
        // Marks the room occupied before stayOf reads its stay for the entry window.
        m_db->exec(u"update quartos set bloqueado = 1 where codigo = '0005'"_s);
        m_prompts->window(TFormLcPro::Names::window, [](WindowDriver &w) {
            auto *edit = w.find<QLineEdit>(SearchPanel::Names::entry);
            // XYZ matches nothing, so Escape returns no product.
            QTest::keyClicks(edit, u"XYZ"_s);
            QCOMPARE(w.find<QTableWidget>(SearchPanel::Names::list)->rowCount(), 0);
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        TFormInsItens2 entry(*m_logon, stayOf(*m_db, u"0005"_s));
        entry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        const WindowDriver d(&entry);
        d.click(TFormInsItens2::Names::productLookUp);
        // With nothing returned, the code stays empty, the price is 0,00 and the name is blank.
        QCOMPARE(d.find<QLineEdit>(TFormInsItens2::Names::productCode)->text(), QString());
        QCOMPARE(d.label(TFormInsItens2::Names::price), u"0,00"_s);
        QCOMPARE(d.label(TFormInsItens2::Names::productName), QString());
        // Confirming with no product is refused with the message, and the window stays open.
        d.click(TFormInsItens2::Names::confirm);
        QCOMPARE(m_prompts->messages(), QStringList{u"Verifique, codigo, quantidade ou valor do produto"_s});
        QVERIFY(entry.isVisible());

        // An unknown code is emptied, and nothing can be confirmed with it.
        auto *code = d.find<QLineEdit>(TFormInsItens2::Names::productCode);
        code->setText(u"99"_s);
        // Called directly, as leaving the field would call it; the unknown code 99 is cleared.
        entry.lookUpProductOnLeave();
        QCOMPARE(code->text(), QString());
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from consumo"_s)), 0);
    }

    void checkOutOfARoomWithoutEntryTime()
    {
        QVERIFY(openCash(*m_logon, 50_reais, session().operatorName) > 0);
        // An occupied room with an entry date but a null entry time.
        m_db->exec(u"update quartos set bloqueado = 1, nota = 3, iniciadata = current_date, iniciahora = null where codigo = '0005'"_s);
        TFormPrincipal principal(*m_logon);
        principal.MostraCaixa();
        principal.QuartoClick(5, u"0005"_s);
        // The click opens no window, raises one message about the entry time, and leaves the room
        // occupied.
        QCOMPARE(m_prompts->windows(), QStringList());
        const QStringList messages = m_prompts->messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.value(0).contains(u"data ou hora de entrada"_s), qPrintable(messages.value(0)));
        QCOMPARE(state(), 1);
    }

    void paymentWithoutForms()
    {
        // With every payment form deleted, the combo is empty.
        m_db->exec(u"delete from formapaga"_s);
        m_db->exec(u"update quartos set bloqueado = 1, nota = 3, iniciadata = current_date, iniciahora = current_time where codigo = '0005'"_s);
        m_prompts->window(TFormFecharConta::Names::window, [this](WindowDriver &pay) {
            QCOMPARE(pay.find<QComboBox>(TFormFecharConta::Names::paymentForm)->count(), 0);
            // Confirming is refused with one message, and the payment window stays open until its
            // close button is clicked.
            pay.click(TFormFecharConta::Names::confirm);
            QCOMPARE(m_prompts->messages().size(), 1);
            QVERIFY(m_prompts->messages().value(0).startsWith(u"Nenhuma forma de pagamento cadastrada."_s));
            QVERIFY(pay.window()->isVisible());
            pay.click(TFormFecharConta::Names::close); // Retornar
        });
        TFormSaida saida(*m_logon, u"0005"_s, u"CINCO"_s);
        QVERIFY(saida.load());
        saida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&saida));
        // The check-out opens the payment window, whose script runs inside this click.
        WindowDriver(&saida).click(TFormSaida::Names::checkOut);
        QVERIFY(!saida.isVisible()); // check-out closes with the payment window
        // Nothing is paid: the room stays occupied with note 3, and no financial row is written.
        QCOMPARE(state(), 1);
        QCOMPARE(nota(), 3);
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from financeiro"_s)), 0);
    }

    void captionKeysWork()
    {
        // "F3-Incluir Produto", "F2" and "F11-Retornar" do what they say
        // (a shortcut clicks its button a moment later, as a mouse would).
        m_db->exec(u"update quartos set bloqueado = 1, nota = 3, iniciadata = current_date, iniciahora = current_time where codigo = '0005'"_s);
        // Both flags are set from inside the scripts and checked after the check-out key.
        bool lookedUp = false;
        bool closedByF11 = false;
        m_prompts->window(TFormLcPro::Names::window, [&lookedUp](WindowDriver &d) {
            lookedUp = true;
            // The look-up script only records that it ran, then rejects the dialog.
            qobject_cast<QDialog *>(d.window())->reject();
        });
        m_prompts->window(TFormInsItens2::Names::window, [&closedByF11](WindowDriver &d) {
            QWidget *w = d.window();
            // Activates the entry window and waits so the key reaches it; the wait results are
            // ignored.
            w->activateWindow();
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(w);
            // F2 is sent to the window handle so the window's shortcut handles it; it opens the
            // look-up.
            QTest::keyClick(w->windowHandle(), Qt::Key_F2);
            // A predicate that is never true turns qWaitFor into a plain 400 ms wait that keeps
            // processing events.
            [[maybe_unused]] const bool looked = QTest::qWaitFor([] { return false; }, 400);
            // The window is activated again after the look-up has closed, so F11 reaches it.
            w->activateWindow();
            [[maybe_unused]] const bool again = QTest::qWaitForWindowActive(w);
            QTest::keyClick(w->windowHandle(), Qt::Key_F11);
            // Waits up to 3 s for F11 to close the entry window.
            closedByF11 = QTest::qWaitFor([w] { return !w->isVisible(); }, 3000);
        });
        TFormSaida saida(*m_logon, u"0005"_s, u"CINCO"_s);
        QVERIFY(saida.load());
        saida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&saida));
        saida.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&saida));
        // F3 on the check-out opens the entry window, whose script then presses F2 and F11.
        QTest::keyClick(saida.windowHandle(), Qt::Key_F3);
        // Waits up to 5 s for both windows, recorded in that order.
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts->windows(),
                                  (QStringList{TFormInsItens2::Names::window, TFormLcPro::Names::window}),
                                  5000);
        QVERIFY(lookedUp);
        QVERIFY(closedByF11);
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from consumo"_s)), 0); // F11 wrote nothing
    }
};

QTEST_MAIN(TestStayRoad)
#include "test_stayroad.moc"
