// The stay windows by keyboard and where they open, on a real database
// (embedded and server rows): the product look-up starts in its entry, Tab
// leaves the check-out grid for "Check-out / Pagamento", Delete removes a
// line after the question, the window under the stay windows has the
// keyboard back when they close, and messages and lists open over (or
// under) what they belong to.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "gui/app/mensagem.h"
#include "gui/app/prompts.h"
#include "gui/app/titledwindow.h"
#include "gui/registries/formquartos.h"
#include "gui/registries/searchpanel.h"
#include "gui/stays/formfecharconta.h"
#include "gui/stays/forminsitens2.h"
#include "gui/stays/formlcpro.h"
#include "gui/stays/formsaida.h"
#include "gui/stays/roomwindows.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/staydata.h"
#include "support/windowdriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

namespace {

// Stands in for the board: a window whose entry holds the keyboard.
class Board : public TitledWindow
{
public:
    Board() : TitledWindow(u"Quadro"_s)
    {
        auto *v = new QVBoxLayout(body());
        entry = new QLineEdit(body());
        entry->setObjectName(u"EditQuadro"_s);
        v->addWidget(entry);
        resize(760, 560);
    }
    QLineEdit *entry = nullptr;
};

} // namespace

class TestStayKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;

    int lines() { return variantInt(m_db->scalar(u"select count(*) from consumo where quarto = '0005'"_s)); }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        session().operatorName = u"MARIA"_s;
        m_db->exec(u"update empresa set impressora = 'Nao Imprimir', tipotaxa = 1, toleranca = 1"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        const QDateTime since = QDateTime::currentDateTime().addSecs(-3600);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado, iniciadata, iniciahora, nota) "
                   "values ('0005', 'CINCO', 1, 1, :d, :h, 12)"_s,
                   {{"d", since.date()}, {"h", QTime(since.time().hour(), since.time().minute())}});
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (1, 7, 'CERVEJA LATA', 3.5)"_s);
        m_db->exec(u"insert into produtos (id, codigo, nome, valor) values (2, 8, 'AGUA MINERAL', 2)"_s);
        m_db->exec(u"insert into consumo (id, quarto, codigo, quant, valor, nome) values (1, '0005', 7, 2, 3.5, 'CERVEJA LATA')"_s);
        m_db->exec(u"insert into consumo (id, quarto, codigo, quant, valor, nome) values (2, '0005', 8, 1, 2, 'AGUA MINERAL')"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    // The look-up opens with the keyboard in its search entry: what is
    // typed searches, and Space types a space instead of closing it.
    void lookUpStartsInItsEntry()
    {
        auto w = shownWindow<TFormLcPro>(m_fx->logon);
        const WindowDriver d(w.get());
        auto *entry = d.find<QLineEdit>(SearchPanel::Names::entry);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(entry));
        QTest::keyClicks(QApplication::focusWidget(), u"agua "_s);
        QCOMPARE(entry->text(), u"AGUA "_s);
        QVERIFY(w->isVisible());
        auto *list = d.find<QTableWidget>(SearchPanel::Names::list);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 1)->text(), u"AGUA MINERAL"_s);
    }

    // From the consumption grid Tab reaches "Check-out / Pagamento" (and
    // Shift+Tab leaves the grid too); Enter there opens the payment.
    void tabLeavesTheGridForCheckOut()
    {
        auto w = std::make_unique<TFormSaida>(m_fx->logon, u"0005"_s, u"CINCO"_s);
        QVERIFY(w->load());
        QVERIFY(showActive(w.get()));
        const WindowDriver d(w.get());
        auto *grid = d.find<QTableWidget>(TFormSaida::Names::consumptionGrid);
        QCOMPARE(grid->rowCount(), 2);
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(d.find<QPushButton>(TFormSaida::Names::checkOut)));
        QCOMPARE(d.find<QPushButton>(TFormSaida::Names::checkOut)->text(), u"Check-out / Pagamento"_s);

        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != grid);

        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid, Qt::Key_Tab);
        m_prompts->window(TFormFecharConta::Names::window,
                          [](WindowDriver &pay) { pay.click(TFormFecharConta::Names::close); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_prompts->windows(), QStringList{TFormFecharConta::Names::window});
    }

    // Delete on a line asks the question of the "Ação" icon; "Sim" removes
    // the line from the room's account, "Não" keeps it.
    void deleteKeyRemovesTheLine_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("Sim") << u"S"_s << true;
        QTest::newRow("Não") << u"N"_s << false;
    }
    void deleteKeyRemovesTheLine()
    {
        QFETCH(QString, answer);
        QFETCH(bool, removed);
        auto w = std::make_unique<TFormSaida>(m_fx->logon, u"0005"_s, u"CINCO"_s);
        QVERIFY(w->load());
        QVERIFY(showActive(w.get()));
        const WindowDriver d(w.get());
        auto *grid = d.find<QTableWidget>(TFormSaida::Names::consumptionGrid);
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentCell(1, 0);
        QCOMPARE(grid->item(1, 0)->text(), u"AGUA MINERAL"_s);
        m_prompts->answer(answer);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(m_prompts->messages(), QStringList{u"Deseja excluir este registro?"_s});
        QCOMPARE(variantInt(m_db->scalar(u"select count(*) from consumo where id = 2"_s)), removed ? 0 : 1);
        QCOMPARE(lines(), removed ? 1 : 2);
        QCOMPARE(grid->rowCount(), removed ? 1 : 2);
        QCOMPARE(d.label(TFormSaida::Names::consumptionTotal), removed ? u"7,00"_s : u"9,00"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    }

    // The payment window closes, the check-out window with it: the board
    // has the keyboard back, in the control that had it, without a click.
    void keyboardBackToTheBoardAfterPayment()
    {
        Board board;
        QVERIFY(showActive(&board));
        board.entry->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board.entry));
        m_prompts->window(TFormSaida::Names::window, [](WindowDriver &w) {
            auto *grid = w.find<QTableWidget>(TFormSaida::Names::consumptionGrid);
            grid->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(grid, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        m_prompts->window(TFormFecharConta::Names::window,
                          [](WindowDriver &pay) { pay.click(TFormFecharConta::Names::close); });
        openCheckOut(m_fx->logon, u"0005"_s, u"CINCO"_s, &board);
        QCOMPARE(m_prompts->windows(),
                 (QStringList{TFormSaida::Names::window, TFormFecharConta::Names::window}));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&board));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board.entry));
        QTest::keyClicks(QApplication::focusWidget(), u"5"_s);
        QCOMPARE(board.entry->text(), u"5"_s);
    }

    // The real message dialogs open centred on the window that asks, where
    // the operator has put it: the entry window's "Verifique, codigo,
    // quantidade ou valor do produto" and the payment window's "Nenhuma
    // forma de pagamento cadastrada".
    void messagesCentredOnTheirWindow_data()
    {
        QTest::addColumn<QString>("asker");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("Incluir Consumo") << QString(TFormInsItens2::Names::window)
                                          << QString(TFormInsItens2::Names::confirm) << u"Verifique"_s;
        QTest::newRow("Pagamento da Estadia")
            << QString(TFormFecharConta::Names::window) << QString(TFormFecharConta::Names::confirm)
            << u"Nenhuma forma"_s;
    }
    void messagesCentredOnTheirWindow()
    {
        QFETCH(QString, asker);
        QFETCH(QString, button);
        QFETCH(QString, message);
        m_prompts.reset(); // the real dialogs
        m_db->exec(u"delete from formapaga"_s);
        Board board;
        QVERIFY(showActive(&board));
        std::unique_ptr<TitledWindow> w;
        if (asker == TFormInsItens2::Names::window)
            w = std::make_unique<TFormInsItens2>(m_fx->logon, stayOf(*m_db, u"0005"_s), &board);
        else
            w = std::make_unique<TFormFecharConta>(m_fx->logon, u"0005"_s, u"CINCO"_s,
                                                   u"Permanencia : 10:00 a 11:00"_s, u"0012"_s,
                                                   50_reais, nullptr, &board);
        QVERIFY(showActive(w.get()));
        QVERIFY((w->frameGeometry().center() - board.frameGeometry().center()).manhattanLength() <= 3);
        // The operator dragged it aside, away from the screen's centre where
        // a lost dialog would open.
        w->move(w->screen()->availableGeometry().topLeft() + QPoint(7, 9));
        const QPoint expected = w->frameGeometry().center();
        QPoint centre;
        QString text;
        QTimer::singleShot(0, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || m->objectName() != TFormMensagem::Names::window)
                return;
            centre = m->frameGeometry().center();
            text = m->findChild<QTextEdit *>(TFormMensagem::Names::text)->toPlainText();
            m->findChild<QPushButton *>(TFormMensagem::Names::confirm)->click();
        });
        w->findChild<QPushButton *>(button)->click();
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QVERIFY2((centre - expected).manhattanLength() <= 3,
                 qPrintable(u"message at %1,%2, its window's centre %3,%4"_s.arg(centre.x()).arg(centre.y())
                                .arg(expected.x()).arg(expected.y())));
        // And the window that asked has the keyboard again.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w.get()));
    }

    // The rooms window asks "Apartamento não cadastrado, Cadastra?" as the
    // code is left; once answered, what the operator types goes on into the
    // description, not nowhere.
    void roomQuestionLeavesTheKeyboardInTheWindow()
    {
        m_prompts.reset(); // the real dialog, answered with Enter ("Sim")
        Board board;
        QVERIFY(showActive(&board));
        TFormQuartos rooms(m_fx->logon, &board);
        QVERIFY(showActive(&rooms));
        auto *code = rooms.findChild<QLineEdit *>(TFormQuartos::Names::code);
        auto *nome = rooms.findChild<QLineEdit *>(TFormQuartos::Names::description);
        QVERIFY(code && nome);
        code->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(code, u"99"_s);
        QString asked;
        QTimer::singleShot(0, [&asked] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || m->objectName() != TFormMensagem::Names::window)
                return;
            asked = m->findChild<QTextEdit *>(TFormMensagem::Names::text)->toPlainText();
            QTest::keyClick(m, Qt::Key_Return);
        });
        QTest::keyClick(code, Qt::Key_Tab);
        QCOMPARE(asked, u"Apartamento não cadastrado, Cadastra?"_s);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&rooms));
        QTest::keyClicks(QApplication::focusWidget(), u"quarto novo"_s);
        QCOMPARE(nome->text(), u"QUARTO NOVO"_s);
        QCOMPARE(code->text(), u"0099"_s);
    }

    // The payment-form list drops attached below its box.
    void paymentListBelowItsBox()
    {
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (2, 'CARTAO')"_s);
        Board board;
        QVERIFY(showActive(&board));
        TFormFecharConta pay(m_fx->logon, u"0005"_s, u"CINCO"_s, u"Permanencia : 10:00 a 11:00"_s, u"0012"_s,
                             50_reais, nullptr, &board);
        QVERIFY(showActive(&pay));
        auto *combo = WindowDriver(&pay).find<QComboBox>(TFormFecharConta::Names::paymentForm);
        QCOMPARE(combo->count(), 2);
        combo->showPopup();
        QWidget *list = combo->view()->window();
        QTRY_VERIFY(list->isVisible());
        const QPoint boxBottomLeft = combo->mapToGlobal(QPoint(0, combo->height()));
        const QRect at = list->frameGeometry();
        QVERIFY2(qAbs(at.top() - boxBottomLeft.y()) <= 3 && qAbs(at.left() - boxBottomLeft.x()) <= 3,
                 qPrintable(u"list at %1,%2, box's bottom-left %3,%4"_s.arg(at.left()).arg(at.top())
                                .arg(boxBottomLeft.x()).arg(boxBottomLeft.y())));
        combo->hidePopup();
    }
};

QTEST_MAIN(TestStayKeys)
#include "test_staykeys.moc"
