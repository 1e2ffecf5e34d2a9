// A whole stay from the board, through the real windows, on a real database.
#include "core/app/logon.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/main/board.h"
#include "core/stays/checkout.h"
#include "gui/app/prompts.h"
#include "core/stays/roomstate.h"
#include "gui/main/formprincipal.h"
#include "gui/stays/formcheckin.h"
#include "gui/stays/formlcpro.h"
#include "gui/stays/forminsitens2.h"
#include "gui/stays/formsaida.h"
#include "report/output.h"
#include "support/testdb.h"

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

namespace {

template <typename T>
T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning("no %s in %s", qPrintable(name), qPrintable(w->objectName()));
    return c;
}

QString labelText(QWidget *w, const QString &name)
{
    auto *l = child<QLabel>(w, name);
    return l ? l->text() : u"<none>"_s;
}

void click(QWidget *w, const QString &name)
{
    auto *b = child<QPushButton>(w, name);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestStayRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TLogon> m_logon;
    QStringList m_messages;
    // Scripts for the windows, by object name, taken in order.
    QHash<QString, QList<std::function<int(QDialog *)>>> m_drivers;
    QStringList m_windowsSeen;

    void drive(const QString &window, std::function<int(QDialog *)> script)
    {
        m_drivers[window].append(std::move(script));
    }

    int state() { return variantInt(m_db->scalar(u"select bloqueado from quartos where codigo = '0005'"_s)); }
    int nota() { return variantInt(m_db->scalar(u"select nota from quartos where codigo = '0005'"_s)); }
    QString tileWord() { return statePictureWord(statePicture(m_db->scalar(u"select bloqueado from quartos where codigo = '0005'"_s))); }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_db = freshDatabase(*m_home);
        m_logon = std::make_unique<TLogon>(*m_db);
        session().operatorName = u"MARIA"_s;
        m_db->exec(u"update empresa set empresa = 'POUSADA VELLAMAR', impressora = 'Nao Imprimir', tipotaxa = 1, toleranca = 1"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0005', 'CINCO', 1, 0)"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (2, 'CARTAO')"_s);
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (1, 7, 'CERVEJA LATA', 3.456)"_s);
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (2, 8, 'AGUA MINERAL', 2)"_s);
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (3, 9, 'REFRIGERANTE', 5)"_s);
        m_messages.clear();
        m_drivers.clear();
        m_windowsSeen.clear();
        Prompts::setHandler([this](const PromptRequest &r) -> std::optional<QString> {
            if (r.kind == PromptRequest::Message) {
                m_messages << r.text;
                return u"S"_s;
            }
            if (r.kind != PromptRequest::Window)
                return u""_s;
            const QString name = r.window->objectName();
            m_windowsSeen << name;
            auto &queue = m_drivers[name];
            if (queue.isEmpty()) {
                qWarning("unexpected window %s", qPrintable(name));
                return u"0"_s;
            }
            auto script = queue.takeFirst();
            r.window->show();
            [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(r.window);
            const int result = script(r.window);
            // VELLAMAR_SHOTS=folder keeps a picture of each window as it was left.
            if (const QString shots = qEnvironmentVariable("VELLAMAR_SHOTS"); !shots.isEmpty())
                r.window->grab().save(u"%1/%2-%3.png"_s.arg(shots).arg(m_windowsSeen.size()).arg(name));
            return QString::number(result);
        });
    }
    void cleanup()
    {
        Prompts::clearHandler();
        m_logon.reset();
        m_db.reset();
        m_home.reset();
    }

    void wholeStayFromTheBoard()
    {
        QCOMPARE(m_logon->AbrirCaixa(50, session().operatorName), u"OK"_s);
        const int caixa = m_logon->VerEmpresa().integer(0, u"CAIXA"_s);
        TFormPrincipal principal(*m_logon);
        principal.MostraCaixa();
        principal.MontaQuartos();
        QCOMPARE(tileWord(), u"LIVRE"_s);

        // Check-in.
        drive(u"TFormCheckIn"_s, [](QDialog *w) {
            [&] {
                QCOMPARE(w->windowTitle(), u"Iniciar Período"_s);
                QCOMPARE(labelText(w, u"Label11"_s), u"0005"_s);
                QCOMPARE(labelText(w, u"Label4"_s), u"CINCO"_s);
                click(w, u"BitBtn3"_s);
            }();
            return w->result();
        });
        principal.QuartoClick(5, u"0005"_s);
        QCOMPARE(m_windowsSeen, QStringList{u"TFormCheckIn"_s});
        QCOMPARE(state(), 1);
        QCOMPARE(tileWord(), u"OCUPADO"_s);
        const int note = nota();
        QVERIFY(note > 0);
        const QString note4 = stays::noteText(note);

        // The stay began 2 h 16 min ago: minimum 2 h, tolerance 15 -> 3 hours.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-(2 * 3600 + 16 * 60 + 20));
        m_db->exec(u"update quartos set iniciadata = :d, iniciahora = :h where codigo = '0005'"_s,
                   {{"d", since.date()}, {"h", QTime(since.time().hour(), since.time().minute(), since.time().second())}});

        // Product 7 by its code: 1.5 refused, 2 accepted.
        drive(u"TFormInsItens2"_s, [this](QDialog *w) {
            [&] {
                QCOMPARE(w->windowTitle(), u"Incluir Consumo"_s);
                auto *code = child<QLineEdit>(w, u"Edit1"_s);
                auto *quant = child<QLineEdit>(w, u"Edit2"_s);
                QVERIFY(code && quant);
                QCOMPARE(quant->text(), u"1"_s);
                code->setFocus();
                QTest::keyClicks(code, u"7"_s);
                QTest::keyClick(code, Qt::Key_Return); // Enter moves on like Tab
                QCOMPARE(labelText(w, u"LabelNome"_s), u"CERVEJA LATA"_s);
                QCOMPARE(labelText(w, u"LabelValor"_s), u"3,46"_s);
                quant->setText(u"1.5"_s);
                click(w, u"BitBtn1"_s);
                QCOMPARE(m_messages.value(0), u"Verifique, codigo, quantidade ou valor do produto"_s);
                QVERIFY(w->isVisible());
                quant->setText(u"2"_s);
                click(w, u"BitBtn1"_s);
            }();
            return w->result();
        });
        // Product 8 through the look-up, closed with Esc on the highlighted line.
        drive(u"TFormInsItens2"_s, [](QDialog *w) {
            [&] {
                click(w, u"SpeedButton1"_s);
                QCOMPARE(child<QLineEdit>(w, u"Edit1"_s)->text(), u"8"_s);
                QCOMPARE(labelText(w, u"LabelNome"_s), u"AGUA MINERAL"_s);
                QCOMPARE(labelText(w, u"LabelValor"_s), u"2,00"_s);
                click(w, u"BitBtn1"_s);
            }();
            return w->result();
        });
        drive(u"TFormLcPro"_s, [](QDialog *w) {
            [&] {
                QCOMPARE(w->windowTitle(), u"Pesquisa Produtos"_s);
                auto *grid = child<QTableWidget>(w, u"DBGrid1"_s);
                QCOMPARE(grid->rowCount(), 3);
                auto *edit = child<QLineEdit>(w, u"Edit1"_s);
                QTest::keyClicks(edit, u"ag"_s);
                QCOMPARE(edit->text(), u"AG"_s);
                QCOMPARE(grid->rowCount(), 1);
                QCOMPARE(grid->item(0, 1)->text(), u"AGUA MINERAL"_s);
                QTest::keyClick(edit, Qt::Key_Escape);
                QVERIFY(!w->isVisible());
            }();
            return w->result();
        });

        drive(u"TFormSaida"_s, [this, note, note4, caixa](QDialog *w) {
            [&] {
                auto *saida = qobject_cast<TFormSaida *>(w);
                QVERIFY(saida);
                QCOMPARE(w->windowTitle(), u"Finalizar / Conferir Quarto"_s);
                QCOMPARE(labelText(w, u"Label11"_s), u"0005"_s);
                QCOMPARE(labelText(w, u"Label4"_s), u"CINCO"_s);
                QCOMPARE(labelText(w, u"LabelPermanencia"_s), u"03"_s);
                QCOMPARE(labelText(w, u"LabelDuracao"_s), u"02:16"_s);
                QCOMPARE(labelText(w, u"LabelMinima"_s), u"02"_s);
                QCOMPARE(labelText(w, u"LabelCobrar"_s), u"01"_s);
                QCOMPARE(labelText(w, u"LabelEstadia"_s), u"Estadia mínima (até 02h)         50,00"_s);
                QCOMPARE(labelText(w, u"LabelExcedente"_s), u"Excedente (01h adicionais)       12,50"_s);
                QCOMPARE(labelText(w, u"LabelTotalGeral"_s), u"62,50"_s);

                click(w, u"SpeedButton9"_s);
                click(w, u"SpeedButton9"_s);
                auto *grid = child<QTableWidget>(w, u"DBGrid1"_s);
                QCOMPARE(grid->rowCount(), 2);
                QCOMPARE(grid->horizontalHeaderItem(3)->text(), u"Ação"_s);
                QCOMPARE(labelText(w, u"LabelTotalConsumo"_s), u"8,92"_s);
                QCOMPARE(labelText(w, u"LabelTotalGeral"_s), u"71,42"_s);

                // Remove the beer with a click on its "Ação" cell.
                m_messages.clear();
                const QRect cell = grid->visualRect(grid->model()->index(0, 3));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                QCOMPARE(m_messages, QStringList{u"Deseja excluir este registro?"_s});
                QCOMPARE(grid->rowCount(), 1);
                QCOMPARE(grid->item(0, 0)->text(), u"AGUA MINERAL"_s);
                QCOMPARE(labelText(w, u"LabelTotalConsumo"_s), u"2,00"_s);
                QCOMPARE(labelText(w, u"LabelTotalGeral"_s), u"64,50"_s);

                // Two coupons, one note number.
                const qlonglong drawn = m_db->scalar(u"select gen_id(RESERVA, 0) from rdb$database"_s).toLongLong();
                m_messages.clear();
                click(w, u"BitBtn1"_s);
                click(w, u"BitBtn1"_s);
                QCOMPARE(m_messages, QStringList());
                QCOMPARE(nota(), note);
                QCOMPARE(saida->record().nota, note);
                QCOMPARE(saida->record().total, 64.5);
                QCOMPARE(m_db->scalar(u"select gen_id(RESERVA, 0) from rdb$database"_s).toLongLong(), drawn);

                // What the coupon carries.
                QString why;
                const report::Document coupon = report::prepareReport(
                    u"CheckOutCupom_receipt_58mm.fr3"_s, saida->couponData(m_logon->VerEmpresa()), &why);
                QVERIFY2(why.isEmpty(), qPrintable(why));
                QVERIFY2(coupon.warnings.isEmpty(), qPrintable(coupon.warnings.join(u"; "_s)));
                const QString texts = coupon.texts().join(u'\n');
                for (const QString &expected : {u"CUPOM DE SAÍDA"_s, u"POUSADA VELLAMAR"_s, u"CONTROLE:"_s,
                                                u"ESTADIA MíNIMA (ATé 02H)"_s, u"50,00"_s, u"EXCEDENTE (01H )"_s,
                                                u"12,50"_s, u"AGUA MINERAL"_s, u"64,50"_s, u"CINCO"_s})
                    QVERIFY2(texts.contains(expected), qPrintable(expected + u" not in:\n"_s + texts));

                drive(u"TFormFecharConta"_s, [note4](QDialog *pay) {
                    [&] {
                        QCOMPARE(pay->windowTitle(), u"Pagamento da Estadia"_s);
                        QCOMPARE(labelText(pay, u"LabelNota"_s), note4);
                        QCOMPARE(labelText(pay, u"LabelValor"_s), u"64,50"_s);
                        QVERIFY(labelText(pay, u"LabelPermanencia"_s).startsWith(u"Permanencia : "_s));
                        auto *combo = child<QComboBox>(pay, u"ComboBox1"_s);
                        QCOMPARE(combo->count(), 2);
                        QCOMPARE(combo->currentText(), u"01 DINHEIRO"_s);
                        click(pay, u"BitBtn3"_s);
                    }();
                    return pay->result();
                });
                click(w, u"BitBtn3"_s);
                QCOMPARE(saida->record().cdPagto, 1);
                QCOMPARE(saida->record().pagamento, u"01 DINHEIRO"_s);
                QVERIFY(!w->isVisible());
                Q_UNUSED(caixa);
            }();
            return w->result();
        });
        principal.QuartoClick(5, u"0005"_s);
        QVERIFY2(m_drivers.value(u"TFormSaida"_s).isEmpty(), "check-out was not opened");
        QVERIFY2(m_drivers.value(u"TFormFecharConta"_s).isEmpty(), "payment was not opened");
        QCOMPARE(state(), 2);
        QCOMPARE(tileWord(), u"LIMPEZA"_s);
        QCOMPARE(nota(), 0);

        const ResultSet exits = m_db->select(u"select * from estfic"_s);
        QCOMPARE(exits.rowCount(), 1);
        QCOMPARE(exits.text(0, u"CODIGO"_s), u"8"_s);
        QCOMPARE(exits.text(0, u"HISTORICO"_s), u"Nota:"_s + note4 + u" 01 DINHEIRO"_s);
        QCOMPARE(exits.integer(0, u"NFISCAL"_s), note);
        QCOMPARE(exits.integer(0, u"CAIXA"_s), caixa);
        QCOMPARE(exits.number(0, u"SAIDA"_s), 1.0);
        const ResultSet fin = m_db->select(u"select * from financeiro"_s);
        QCOMPARE(fin.rowCount(), 1);
        QCOMPARE(fin.text(0, u"HISTORICO"_s), (u"N:"_s + note4 + u" APTO:0005 01 DINHEIRO"_s).left(39));
        QCOMPARE(fin.integer(0, u"NOTA"_s), note);
        QCOMPARE(fin.integer(0, u"CAIXA"_s), caixa);
        QCOMPARE(fin.number(0, u"VALOR"_s), 64.5);
        QCOMPARE(fin.text(0, u"ATENDENTE"_s), u"MARIA"_s);
        QVERIFY(fin.text(0, u"PERMANENCIA"_s).startsWith(u"Permanencia : "_s + since.time().toString(u"HH:mm"_s) + u" a "_s));
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from consumo"_s)), 0);

        // Cleaning.
        drive(u"TFormLimpeza"_s, [](QDialog *w) {
            [&] {
                QCOMPARE(w->windowTitle(), u"Limpeza Efetuada"_s);
                QCOMPARE(labelText(w, u"Label11"_s), u"0005"_s);
                QCOMPARE(labelText(w, u"Label4"_s), u"CINCO"_s);
                click(w, u"BitBtn3"_s);
            }();
            return w->result();
        });
        principal.QuartoClick(5, u"0005"_s);
        QCOMPARE(state(), 0);
        QCOMPARE(tileWord(), u"LIVRE"_s);
        QCOMPARE(m_windowsSeen, (QStringList{u"TFormCheckIn"_s, u"TFormSaida"_s, u"TFormInsItens2"_s,
                                             u"TFormInsItens2"_s, u"TFormLcPro"_s, u"TFormFecharConta"_s,
                                             u"TFormLimpeza"_s}));
    }

    void checkInOfARoomTakenMeanwhile()
    {
        TFormCheckIn window(*m_logon, u"0005"_s, u"CINCO"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Another workstation takes the room while this window is open.
        auto other = secondConnection(*m_db);
        TLogon otherLogon(*other);
        QCOMPARE(stays::checkIn(otherLogon, u"0005"_s, QDate(2026, 5, 31), QTime(9, 30)).outcome,
                 stays::CheckInResult::Done);
        const int theirs = nota();

        QTest::keyClick(&window, Qt::Key_Return); // Enter confirms at once
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.value(0).contains(u"OCUPADO"_s), qPrintable(m_messages.value(0)));
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(nota(), theirs);
        QCOMPARE(m_db->scalar(u"select iniciahora from quartos where codigo = '0005'"_s).toTime(), QTime(9, 30));
    }

    void lookUpReturnsTheHighlightedProduct()
    {
        TFormLcPro lookup(*m_logon);
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        QCOMPARE(lookup.windowTitle(), u"Pesquisa Produtos"_s);
        auto *grid = child<QTableWidget>(&lookup, u"DBGrid1"_s);
        QCOMPARE(grid->rowCount(), 3); // by name: AGUA, CERVEJA, REFRIGERANTE
        auto *edit = child<QLineEdit>(&lookup, u"Edit1"_s);
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!lookup.isVisible());
        QCOMPARE(lookup.resultCode(), u"7"_s);
    }

    void lookUpWithNothingFound()
    {
        m_db->exec(u"update quartos set bloqueado = 1 where codigo = '0005'"_s);
        drive(u"TFormLcPro"_s, [](QDialog *w) {
            [&] {
                auto *edit = child<QLineEdit>(w, u"Edit1"_s);
                QTest::keyClicks(edit, u"XYZ"_s);
                QCOMPARE(child<QTableWidget>(w, u"DBGrid1"_s)->rowCount(), 0);
                QTest::keyClick(edit, Qt::Key_Escape);
            }();
            return w->result();
        });
        TFormInsItens2 entry(*m_logon, u"0005"_s);
        entry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        click(&entry, u"SpeedButton1"_s);
        QCOMPARE(child<QLineEdit>(&entry, u"Edit1"_s)->text(), QString());
        QCOMPARE(labelText(&entry, u"LabelValor"_s), u"0,00"_s);
        QCOMPARE(labelText(&entry, u"LabelNome"_s), QString());
        click(&entry, u"BitBtn1"_s);
        QCOMPARE(m_messages, QStringList{u"Verifique, codigo, quantidade ou valor do produto"_s});
        QVERIFY(entry.isVisible());

        // An unknown code is emptied, and nothing can be confirmed with it.
        auto *code = child<QLineEdit>(&entry, u"Edit1"_s);
        code->setText(u"99"_s);
        entry.Edit1Exit();
        QCOMPARE(code->text(), QString());
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from consumo"_s)), 0);
    }

    void checkOutOfARoomWithoutEntryTime()
    {
        QCOMPARE(m_logon->AbrirCaixa(50, session().operatorName), u"OK"_s);
        m_db->exec(u"update quartos set bloqueado = 1, nota = 3, iniciadata = current_date, iniciahora = null where codigo = '0005'"_s);
        TFormPrincipal principal(*m_logon);
        principal.MostraCaixa();
        principal.QuartoClick(5, u"0005"_s);
        QCOMPARE(m_windowsSeen, QStringList());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.value(0).contains(u"data ou hora de entrada"_s), qPrintable(m_messages.value(0)));
        QCOMPARE(state(), 1);
    }

    void paymentWithoutForms()
    {
        m_db->exec(u"delete from formapaga"_s);
        m_db->exec(u"update quartos set bloqueado = 1, nota = 3, iniciadata = current_date, iniciahora = current_time where codigo = '0005'"_s);
        drive(u"TFormFecharConta"_s, [this](QDialog *pay) {
            [&] {
                QCOMPARE(child<QComboBox>(pay, u"ComboBox1"_s)->count(), 0);
                click(pay, u"BitBtn3"_s);
                QCOMPARE(m_messages.size(), 1);
                QVERIFY(m_messages.value(0).startsWith(u"Nenhuma forma de pagamento cadastrada."_s));
                QVERIFY(pay->isVisible());
                click(pay, u"BitBtn1"_s); // Retornar
            }();
            return pay->result();
        });
        TFormSaida saida(*m_logon, u"0005"_s, u"CINCO"_s);
        QVERIFY(saida.load());
        saida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&saida));
        click(&saida, u"BitBtn3"_s);
        QVERIFY(!saida.isVisible()); // check-out closes with the payment window
        QCOMPARE(state(), 1);
        QCOMPARE(nota(), 3);
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from financeiro"_s)), 0);
    }

    void captionKeysWork()
    {
        // "F3-Incluir Produto", "F2" and "F11-Retornar" do what they say
        // (a shortcut clicks its button a moment later, as a mouse would).
        m_db->exec(u"update quartos set bloqueado = 1, nota = 3, iniciadata = current_date, iniciahora = current_time where codigo = '0005'"_s);
        bool lookedUp = false;
        bool closedByF11 = false;
        drive(u"TFormLcPro"_s, [&lookedUp](QDialog *w) {
            lookedUp = true;
            w->reject();
            return w->result();
        });
        drive(u"TFormInsItens2"_s, [&closedByF11](QDialog *w) {
            w->activateWindow();
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(w);
            QTest::keyClick(w->windowHandle(), Qt::Key_F2);
            [[maybe_unused]] const bool looked = QTest::qWaitFor([] { return false; }, 400);
            w->activateWindow();
            [[maybe_unused]] const bool again = QTest::qWaitForWindowActive(w);
            QTest::keyClick(w->windowHandle(), Qt::Key_F11);
            closedByF11 = QTest::qWaitFor([w] { return !w->isVisible(); }, 3000);
            return w->result();
        });
        TFormSaida saida(*m_logon, u"0005"_s, u"CINCO"_s);
        QVERIFY(saida.load());
        saida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&saida));
        saida.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&saida));
        QTest::keyClick(saida.windowHandle(), Qt::Key_F3);
        QTRY_COMPARE_WITH_TIMEOUT(m_windowsSeen, (QStringList{u"TFormInsItens2"_s, u"TFormLcPro"_s}), 5000);
        QVERIFY(lookedUp);
        QVERIFY(closedByF11);
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from consumo"_s)), 0); // F11 wrote nothing
    }
};

QTEST_MAIN(TestStayRoad)
#include "test_stayroad.moc"
