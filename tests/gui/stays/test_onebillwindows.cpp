// The stay windows when the stay left its room on another workstation, and
// check-in of a room that keeps lines of no stay, on a real database
// (embedded and server rows).
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/stays/transfer.h"
#include "gui/app/prompts.h"
#include "gui/stays/formcheckin.h"
#include "gui/stays/forminsitens2.h"
#include "gui/stays/formsaida.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/staydata.h"
#include "support/testdb.h"
#include "support/windowdriver.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Each test runs once per ModeDatabases row, embedded and server. PromptAnswers answers the
// prompts and scripts any window opened on top of the one under test.
class TestOneBillWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // m_db points into m_fx, which owns the connection; the windows themselves get m_fx->logon.
    Database *m_db = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;

    int count(const QString &sql) { return variantInt(m_db->scalar(sql)); }

    // Room 0005 occupied an hour ago with one beer; 0007 free.
    void prepare()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        session().operatorName = u"MARIA"_s;
        m_db->exec(u"update empresa set impressora = 'Nao Imprimir'"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        // The start is one hour back, cut to whole minutes, because the hour column is given only
        // hour and minute.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-3600);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado, iniciadata, iniciahora, nota) "
                   "values ('0005', 'CINCO', 1, 1, :d, :h, 12)"_s,
                   {{"d", since.date()}, {"h", QTime(since.time().hour(), since.time().minute())}});
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0007', 'SETE', 1, 0)"_s);
        // This is the one consumo line of the stay: product 7, CERVEJA LATA, at 3,50, quantity 2.
        chargeLine(*m_db, u"0005"_s, u"CERVEJA LATA"_s, 7, 3.5_reais, 2);
        m_prompts = std::make_unique<PromptAnswers>();
    }

    // Another workstation moves the stay of 0005 to 0007.
    void transferElsewhere()
    {
        // The second connection plays the other workstation. The transfer commits there, so what
        // the open window shows is out of date.
        auto other = secondConnection(*m_db);
        Database &logon = *other;
        // Done means the stay of 0005, with its line, now sits under 0007.
        QCOMPARE(stays::transferStay(logon, u"0005"_s, u"0007"_s).outcome, stays::TransferResult::Done);
    }

    // The check-out of 0005 on the screen; meanwhile another workstation
    // moves the stay to 0007. Null when the window could not be shown.
    std::unique_ptr<TFormSaida> checkOutShownThenMovedElsewhere()
    {
        prepare();
        auto saida = std::make_unique<TFormSaida>(m_fx->logon, u"0005"_s, u"CINCO"_s);
        // When load() fails the caller gets null, and the caller's QVERIFY fails instead of using
        // the window.
        if (!saida->load())
            return nullptr;
        saida->show();
        if (!QTest::qWaitForWindowExposed(saida.get()))
            return nullptr;
        // The move comes only after the window is exposed, so the window still shows the stay as
        // it was at 0005.
        transferElsewhere();
        return saida;
    }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void lineForAStayThatLeftIsRefused()
    {
        const auto shown = checkOutShownThenMovedElsewhere();
        QVERIFY(shown);
        TFormSaida &saida = *shown;
        // The item window is scripted for when it opens: code 7, Enter, then confirm. That tries
        // to add a beer to the stay the window still takes to be at 0005.
        m_prompts->window(TFormInsItens2::Names::window, [](WindowDriver &w) {
            auto *code = w.find<QLineEdit>(TFormInsItens2::Names::productCode);
            code->setFocus();
            QTest::keyClicks(code, u"7"_s);
            QTest::keyClick(code, Qt::Key_Return);
            w.click(TFormInsItens2::Names::confirm);
        });
        // addProduct returns only after the item window and the refusal prompt have both been
        // answered.
        saida.addProduct();
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY2(m_prompts->messages().value(0).contains(u"não está mais com esta estadia"_s),
                 qPrintable(m_prompts->messages().value(0)));
        // The account of 0005 is not that stay's any more: the window closes
        // and the board shows the room as it is.
        QVERIFY(!saida.isVisible());
        // Nothing is written at 0005, and 0007 holds only the moved line, so the refused line was
        // not added anywhere.
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0005'"_s), 0);
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0007'"_s), 1);
    }

    void removingALineOfAStayThatLeftIsRefused()
    {
        const auto shown = checkOutShownThenMovedElsewhere();
        QVERIFY(shown);
        TFormSaida &saida = *shown;
        // The grid has one row: the beer line, as it was loaded before the move.
        auto *grid = WindowDriver(&saida).find<QTableWidget>(TFormSaida::Names::consumptionGrid);
        QCOMPARE(grid->rowCount(), 1);
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        // The delete confirmation is the first prompt, so the refusal comes as the second message.
        m_prompts->yes(); // "Deseja excluir este registro?"
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(m_prompts->messages().size(), 2);
        QVERIFY2(m_prompts->messages().value(1).contains(u"não está mais com esta estadia"_s),
                 qPrintable(m_prompts->messages().value(1)));
        QVERIFY(!saida.isVisible());
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0007'"_s), 1); // the line is the stay's still
    }

    void checkInShowsLeftoverLines_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("removed, then the check-in") << u"S"_s;
        QTest::newRow("left as they are, no check-in") << u"N"_s;
    }
    void checkInShowsLeftoverLines()
    {
        QFETCH(QString, answer);
        prepare();
        // This line belongs to no stay, since 0007 is free. Its 3 x 3,50 = 10,50 is the sum the
        // prompt must list.
        m_db->exec(u"insert into CONSUMO (ID, QUARTO, CODIGO, QUANT, VALOR, NOME) "
                   "values (GEN_ID(CONSUMO, 1), '0007', '7', 3, 3.5, 'CERVEJA LATA')"_s);
        TFormCheckIn w(m_fx->logon, u"0007"_s, u"SETE"_s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The queued answer goes to the question about the leftover lines, asked when confirm is
        // clicked.
        m_prompts->answer(answer);
        WindowDriver(&w).click(TFormCheckIn::Names::confirm);
        QVERIFY(!m_prompts->asked().isEmpty());
        const PromptAnswers::Asked &asked = m_prompts->asked().first();
        QCOMPARE(asked.messageKind, u"2N"_s); // "Não" is the default button
        QVERIFY2(asked.text.contains(u"3 x CERVEJA LATA = 10,50"_s) && asked.text.contains(u"Total: R$ 10,50"_s)
                     && asked.text.contains(u"não serão cobrados do novo hóspede"_s),
                 qPrintable(asked.text));
        // The window closes whichever answer is given; the dialog result tells the two cases
        // apart.
        QVERIFY(!w.isVisible());
        if (answer == u"S"_s) {
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QCOMPARE(count(u"select bloqueado from quartos where codigo = '0007'"_s), 1);
            QCOMPARE(count(u"select count(*) from consumo where quarto = '0007'"_s), 0);
            // On "S" the leftover line is deleted before the check-in, and one historico row
            // records its total of 10,50.
            QCOMPARE(count(u"select count(*) from historico where acao = 'CONSUMO ANTIGO 0007 EXCL. 10,50'"_s), 1);
        } else {
            QCOMPARE(w.result(), int(QDialog::Rejected));
            // On "N" the room stays free and the leftover line is kept as it was.
            QCOMPARE(count(u"select bloqueado from quartos where codigo = '0007'"_s), 0);
            QCOMPARE(count(u"select count(*) from consumo where quarto = '0007'"_s), 1);
        }
    }
};

QTEST_MAIN(TestOneBillWindows)
#include "test_onebillwindows.moc"
