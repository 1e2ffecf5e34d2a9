// The suppliers window and its look-up on a real database, driven by
// object name: the look-up's answer (Enter in the entry, Enter in the
// list, a double click, its close button, no match), the window moving to
// the supplier picked, Enter between the entries, and a new supplier
// written only when saved.
#include "core/app/database.h"
#include "gui/app/titledwindow.h"
#include "gui/registries/formbuscafor.h"
#include "gui/registries/formforne.h"
#include "gui/registries/searchpanel.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Drives the suppliers window and its look-up against the FORNECEDOR table of one fixture shared
// by the whole class. init empties that table before each test, so row counts and generated
// numbers start from known values.
class TestFormForne : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from m_fx->db, so it is only valid while m_fx lives; cleanupTestCase clears it
    // before resetting the fixture.
    Database *m_db = nullptr;

    // Gives each name the next free ID after the current maximum, with CODIGO equal to ID and CNPJ
    // "CNPJ <id>". It then moves the generator to the last ID, so the window's next new supplier
    // draws the number after it. On the empty table left by init, {"ZETA", "ALFA LTDA"} become IDs
    // 1 and 2 and the generator is set to 2.
    void insertSuppliers(std::initializer_list<const char *> names)
    {
        // COALESCE turns the NULL maximum of an empty table into 0, so the first name gets ID 1.
        int id = m_db->scalar(u"SELECT COALESCE(MAX(ID), 0) FROM FORNECEDOR"_s).toInt();
        for (const char *n : names) {
            ++id;
            m_db->exec(u"INSERT INTO FORNECEDOR (ID, CODIGO, NOME, CNPJ) VALUES (:id, :id, :nome, :cnpj)"_s,
                       {{"id", id}, {"nome", QString::fromUtf8(n)}, {"cnpj", u"CNPJ %1"_s.arg(id)}});
        }
        // Without this step, a supplier saved by the window could draw an ID already taken by the
        // rows inserted here.
        m_db->exec(u"SET GENERATOR FORNECEDOR TO %1"_s.arg(id));
    }
    // Used to check that leaving, or a refused save, wrote no row.
    int count() { return m_db->scalar(u"SELECT COUNT(*) FROM FORNECEDOR"_s).toInt(); }

private slots:
    void initTestCase()
    {
        // One fixture serves every test; each test is kept apart by init clearing the table, not
        // by a new database.
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
    }
    void cleanupTestCase()
    {
        m_db = nullptr;
        m_fx.reset();
    }
    void init()
    {
        // Resetting the generator along with the rows makes IDs predictable: the first supplier
        // inserted by insertSuppliers is 1, and one saved by the window follows the last inserted.
        m_db->exec(u"DELETE FROM FORNECEDOR"_s);
        m_db->exec(u"SET GENERATOR FORNECEDOR TO 0"_s);
    }

    // Each row gives the text typed in the look-up's entry, how the look-up is closed, the code it
    // must hand back, and the name the suppliers window shows afterwards. lookUp inserts ZETA 1,
    // ALFA LTDA 2, BETA D'OESTE 3 and GAMA 4, and the list is ordered by name. So Enter with
    // nothing typed picks ALFA LTDA, code 2, while "xyz" matches nothing, hands back an empty code
    // and leaves the window on GAMA.
    void lookUp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("closeBy"); // "entry", "list", "double", "close"
        QTest::addColumn<QString>("answer");  // the code handed back
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("Enter at once: first by name") << QString() << u"entry"_s << u"2"_s << u"ALFA LTDA"_s;
        QTest::newRow("Enter in the list") << u"be"_s << u"list"_s << u"3"_s << u"BETA D'OESTE"_s;
        QTest::newRow("double click") << u"d'o"_s << u"double"_s << u"3"_s << u"BETA D'OESTE"_s;
        // The close button still hands back a code: with "zet" typed, the only match, ZETA, comes
        // back as 1.
        QTest::newRow("close button") << u"zet"_s << u"close"_s << u"1"_s << u"ZETA"_s;
        QTest::newRow("no match") << u"xyz"_s << u"entry"_s << QString() << u"GAMA"_s;
    }
    void lookUp()
    {
        QFETCH(QString, typed);
        QFETCH(QString, closeBy);
        QFETCH(QString, answer);
        QFETCH(QString, shownAfter);
        insertSuppliers({"ZETA", "ALFA LTDA", "BETA D'OESTE", "GAMA"});
        PromptAnswers answers;
        // Starts as a value no row expects, so a look-up that never opened, or a handler that
        // stopped early, fails the comparison at the end.
        QString handedBack = u"(not closed)"_s;
        // The handler runs while the look-up is open, after the search button is clicked below. It
        // checks the look-up's first state, closes it the row's way, and records the code handed
        // back.
        answers.window(TFormBuscaFor::Names::window, [&](WindowDriver &d) {
            auto *busca = qobject_cast<TFormBuscaFor *>(d.window());
            QVERIFY(busca);
            QCOMPARE(busca->windowTitle(), u"Pesquisa Fornecedores"_s);
            QCOMPARE(d.label(SearchPanel::Names::caption), u"Digite"_s);
            auto *list = d.find<QTableWidget>(TFormBuscaFor::Names::supplierList);
            QCOMPARE(list->horizontalHeaderItem(0)->text(), u"CODIGO"_s);
            QCOMPARE(list->horizontalHeaderItem(1)->text(), u"NOME"_s);
            QCOMPARE(list->horizontalHeaderItem(2)->text(), u"CNPJ"_s);
            QCOMPARE(list->rowCount(), 4);
            // Row 0 is ALFA LTDA (ID 2), not ZETA (ID 1), because the list is sorted by name
            // rather than by insertion.
            QCOMPARE(list->item(0, 1)->text(), u"ALFA LTDA"_s);
            QCOMPARE(list->item(0, 2)->text(), u"CNPJ 2"_s);
            QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(SearchPanel::Names::entry));
            d.type(SearchPanel::Names::entry, typed);
            // The entry turns what is typed to upper case, so "d'o" reads "D'O".
            QCOMPARE(d.text(SearchPanel::Names::entry), typed.toUpper());
            if (closeBy == u"entry"_s) {
                d.key(SearchPanel::Names::entry, Qt::Key_Return);
            } else if (closeBy == u"list"_s) {
                list->setFocus();
                d.key(TFormBuscaFor::Names::supplierList, Qt::Key_Return);
            } else if (closeBy == u"double"_s) {
                // The single click comes first to show that selecting a row leaves the look-up
                // open; only the double click closes it.
                const QPoint cell = list->visualItemRect(list->item(0, 1)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
                QVERIFY(busca->isVisible()); // a click alone does not close it
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
            } else {
                d.click(TitledWindow::Names::close);
            }
            QVERIFY(!busca->isVisible());
            handedBack = busca->codigo();
        });
        auto w = shownWindow<TFormForne>(m_fx->logon);
        WindowDriver d(w.get());
        // Moving to GAMA gives a known record to compare against when the look-up finds nothing.
        d.click(TFormForne::Names::last);
        QCOMPARE(d.text(TFormForne::Names::name), u"GAMA"_s);
        QCOMPARE(d.find<QToolButton>(TFormForne::Names::supplierSearch)->text(), u"Pesquisa"_s);
        d.click(TFormForne::Names::supplierSearch);
        // The look-up must open exactly once, and no message box may appear however it is closed.
        QCOMPARE(answers.windows(), QStringList{TFormBuscaFor::Names::window});
        QCOMPARE(handedBack, answer);
        QCOMPARE(d.text(TFormForne::Names::name), shownAfter);
        QCOMPARE(answers.messages(), QStringList());
    }

    // The window lists its suppliers, as every registry does.
    void listsTheSuppliers()
    {
        insertSuppliers({"ZETA", "ALFA LTDA"});
        TFormForne w(m_fx->logon);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const WindowDriver d(&w);
        // The grid is found by its object name as it stands.
        auto *grid = d.find<QTableView>(u"DBGrid1"_s);
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->model()->rowCount(), 2);
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        // Titles are checked by membership, not by column position; a failure prints every title
        // found.
        QVERIFY2(titles.contains(u"Fornecedor"_s) && titles.contains(u"CNPJ/CPF"_s), qPrintable(titles.join(u", "_s)));
    }

    void lookUpListsThirty()
    {
        // Adds 35 rows named FORNECEDOR 00 to FORNECEDOR 34, zero-padded to two digits, with ID i
        // + 1. So FORNECEDOR 31 has ID and code 32.
        for (int i = 0; i < 35; ++i)
            m_db->exec(u"INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (:id, :id, :nome)"_s,
                       {{"id", i + 1}, {"nome", u"FORNECEDOR %1"_s.arg(i, 2, 10, QLatin1Char('0'))}});
        TFormBuscaFor busca(m_fx->logon);
        busca.show();
        QVERIFY(QTest::qWaitForWindowExposed(&busca));
        // Only 30 of the 35 rows are listed before anything is typed.
        QCOMPARE(busca.panel()->list()->rowCount(), 30);
        QTest::keyClicks(busca.panel()->entry(), u"fornecedor 3"_s);
        // "fornecedor 3" matches FORNECEDOR 30 to 34, five rows.
        QCOMPARE(busca.panel()->list()->rowCount(), 5);
        // Down moves the selection from FORNECEDOR 30 to FORNECEDOR 31 while the keyboard stays in
        // the entry; Return then hands back its code.
        QTest::keyClick(busca.panel()->entry(), Qt::Key_Down);
        QTest::keyClick(busca.panel()->entry(), Qt::Key_Return);
        QCOMPARE(busca.codigo(), u"32"_s); // FORNECEDOR 31
    }

    void newSupplier()
    {
        // With one supplier, ZETA with ID 1, and the generator at 1, the single supplier saved
        // below must get ID and code 2.
        insertSuppliers({"ZETA"});
        PromptAnswers answers;
        {
            // "Novo " and leaving: nothing written, no number drawn.
            auto w = shownWindow<TFormForne>(m_fx->logon);
            WindowDriver d(w.get());
            d.click(TFormForne::Names::newRecord);
            QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormForne::Names::name));
            d.click(TFormForne::Names::close);
            QVERIFY(!w->isVisible());
            QCOMPARE(count(), 1);
            // GEN_ID with an increment of 0 reads the generator without advancing it. A value
            // still at 1 means that starting a new record and closing drew no number.
            QCOMPARE(m_db->scalar(u"SELECT GEN_ID(FORNECEDOR, 0) FROM RDB$DATABASE"_s).toInt(), 1);
        }
        {
            // Something typed and left unsaved: nothing written either.
            auto w = shownWindow<TFormForne>(m_fx->logon);
            WindowDriver d(w.get());
            d.click(TFormForne::Names::newRecord);
            d.type(TFormForne::Names::city, u"belo horizonte"_s);
            d.click(TitledWindow::Names::close);
            // Closing through the title bar after typing a city still leaves only ZETA.
            QCOMPARE(count(), 1);
        }
        auto w = shownWindow<TFormForne>(m_fx->logon);
        WindowDriver d(w.get());
        d.click(TFormForne::Names::newRecord);
        // Enter goes on like Tab: "Endereço" to "Cidade", "Telefone" to "Fax".
        d.type(TFormForne::Names::name, u"distribuidora sul"_s);
        d.key(TFormForne::Names::name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormForne::Names::address));
        d.type(TFormForne::Names::address, u"rua a, 10"_s);
        d.key(TFormForne::Names::address, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormForne::Names::city));
        // The focus is moved straight to the telephone, skipping the fields after the city, so
        // that Enter is checked there as well.
        d.find<QLineEdit>(TFormForne::Names::telephone)->setFocus();
        d.type(TFormForne::Names::telephone, u"3133330000"_s);
        d.key(TFormForne::Names::telephone, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormForne::Names::fax));
        // The e-mail is turned to lower case, while the name and address are stored in upper case.
        d.type(TFormForne::Names::email, u"Vendas@Sul.COM"_s);
        QCOMPARE(d.text(TFormForne::Names::email), u"vendas@sul.com"_s);
        QCOMPARE(d.find<QLineEdit>(TFormForne::Names::state)->maxLength(), 2);
        d.click(TFormForne::Names::save);
        QCOMPARE(answers.messages(), QStringList());
        // Excluding ID 1 leaves only the supplier just saved.
        const ResultSet row =
            m_db->select(u"SELECT ID, CODIGO, NOME, ENDERECO, FONE, EMAIL FROM FORNECEDOR WHERE ID <> 1"_s);
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.value(0, u"ID"_s).toInt(), 2);
        QCOMPARE(row.value(0, u"CODIGO"_s).toInt(), 2); // the code is the number
        QCOMPARE(row.text(0, u"NOME"_s), u"DISTRIBUIDORA SUL"_s);
        QCOMPARE(row.text(0, u"ENDERECO"_s), u"RUA A, 10"_s);
        QCOMPARE(row.text(0, u"EMAIL"_s), u"vendas@sul.com"_s);
        // After the save, the code field shows the number that was drawn.
        QCOMPARE(d.text(TFormForne::Names::code), u"2"_s);

        // A supplier with no name is not written; the operator is told.
        d.click(TFormForne::Names::newRecord);
        d.type(TFormForne::Names::city, u"contagem"_s);
        d.click(TFormForne::Names::save);
        QCOMPARE(answers.messages(), QStringList{u"Preencha \"Fornecedor\". Nada foi gravado."_s});
        // Two rows: ZETA and the supplier saved above. The window stays on the unsaved new record.
        QCOMPARE(count(), 2);
        QVERIFY(w->isNew());

        // Deleting asks its own question.
        answers.clearMessages();
        d.click(TFormForne::Names::deleteRecord); // leaves the new row first
        // The queued "no" answers the confirmation raised by the second click, so both suppliers
        // remain.
        answers.no();
        d.click(TFormForne::Names::deleteRecord);
        QCOMPARE(answers.messages(), QStringList{u"Deseja Excluir Esse Registro ?"_s});
        QCOMPARE(count(), 2);
    }
};

QTEST_MAIN(TestFormForne)
#include "test_formforne.moc"
