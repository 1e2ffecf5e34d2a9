// The agreement types window on a real database, driven by object name:
// its fields, the fee ("Taxa") that takes only digits and one comma with
// two decimals, and the name search "Pesq. Nome".
#include "core/app/database.h"
#include "gui/registries/formtiporeserva.h"
#include "gui/registries/searchpanel.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Each slot works on an empty TIPORESERVA whose generator is reset to 0. The logon fixture and the
// database it owns are built once and shared by every slot.
class TestFormTipoReserva : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from m_fx, which owns the database. It is nulled before the fixture is destroyed so
    // it never points at a freed object.
    Database *m_db = nullptr;

    QVariant taxaOf(int id)
    {
        // Returns the raw scalar, so a caller can tell a NULL fee (isNull) from a stored number.
        return m_db->scalar(u"SELECT TAXA FROM TIPORESERVA WHERE ID = :id"_s, {{"id", id}});
    }

private slots:
    void initTestCase()
    {
        // Built once for the whole class: all slots share one database and logon.
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
    }
    void cleanupTestCase()
    {
        // The raw pointer is cleared first, then the fixture that owns its target is released.
        m_db = nullptr;
        m_fx.reset();
    }
    void init()
    {
        // Runs before every slot. Rows are deleted, and the generator goes back to 0 so a record
        // saved through the window gets ID 1.
        m_db->exec(u"DELETE FROM TIPORESERVA"_s);
        m_db->exec(u"SET GENERATOR TIPORESERVA TO 0"_s);
    }

    void fieldsAndTheFee()
    {
        // Collects every message the window shows; an empty list later means no prompt came up.
        PromptAnswers answers;
        auto w = shownWindow<TFormTipoReserva>(m_fx->logon);
        WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Cadastro Tipos de Convenios"_s);
        auto *grid = d.find<QTableView>(TFormTipoReserva::Names::recordGrid);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Codigo"_s);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"DESCRIÇÂO"_s);
        QCOMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(d.label(TFormTipoReserva::Names::feeCaption), u"Taxa"_s);

        d.click(TFormTipoReserva::Names::newRecord);
        d.type(TFormTipoReserva::Names::description, u"empresa azul"_s);
        d.type(TFormTipoReserva::Names::contact, u"joao"_s);
        d.type(TFormTipoReserva::Names::telephone, u"(31) 3333-0000 r. 2"_s);
        auto *taxa = d.find<QLineEdit>(TFormTipoReserva::Names::fee);
        // The window's taxa() accessor must hand back the same widget found by object name.
        QCOMPARE(w->taxa(), taxa);
        QVERIFY(taxa->isVisible());
        // Digits and one comma; a point, a letter, a second comma and a
        // third decimal are not taken; Backspace is.
        QTest::keyClicks(taxa, u"1.2a"_s);
        // Traced: '1' kept, '.' refused, '2' kept, 'a' refused, leaving "12".
        QCOMPARE(taxa->text(), u"12"_s);
        QTest::keyClicks(taxa, u",5,x79"_s);
        // Traced: the first ',' is kept, then '5'; the second ',' and 'x' are refused; '7' becomes
        // the second decimal and '9', a third decimal, is refused.
        QCOMPARE(taxa->text(), u"12,57"_s);
        QTest::keyClick(taxa, Qt::Key_Backspace);
        // Backspace is always taken, removing the last character of "12,57".
        QCOMPARE(taxa->text(), u"12,5"_s);
        QTest::keyClicks(d.find<QPlainTextEdit>(TFormTipoReserva::Names::notes), u"linha um"_s);
        // Tab goes from the notes to the fee, then to "Confirmar e Salvar".
        d.find<QPlainTextEdit>(TFormTipoReserva::Names::notes)->setFocus();
        // Focus is set by hand first so the Tab press starts from the notes field.
        QTest::keyClick(d.find<QPlainTextEdit>(TFormTipoReserva::Names::notes), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), taxa);
        // Return on the fee moves focus on as Tab would, here to the save button.
        QTest::keyClick(taxa, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QPushButton>(TFormTipoReserva::Names::save));
        d.click(TFormTipoReserva::Names::save);
        QCOMPARE(answers.messages(), QStringList());

        const ResultSet row = m_db->select(u"SELECT ID, NOME, CONTATO, FONE, TAXA, OBS FROM TIPORESERVA"_s);
        QCOMPARE(row.rowCount(), 1);
        // Description, contact and phone are stored upper-cased; the notes below keep their case.
        QCOMPARE(row.text(0, u"NOME"_s), u"EMPRESA AZUL"_s);
        QCOMPARE(row.text(0, u"CONTATO"_s), u"JOAO"_s);
        QCOMPARE(row.text(0, u"FONE"_s), u"(31) 3333-0000 R. 2"_s);
        QCOMPARE(row.text(0, u"OBS"_s), u"linha um"_s);
        // "12,5" with a comma is stored as the number 12.5, then redisplayed with two decimals.
        QCOMPARE(row.number(0, u"TAXA"_s), 12.5);
        QCOMPARE(taxa->text(), u"12,50"_s); // two decimals on screen

        // A changed fee is saved by moving; an emptied one is stored empty.
        m_db->exec(u"INSERT INTO TIPORESERVA (ID, NOME, TAXA) VALUES (2, 'OUTRA', 3.456)"_s);
        // The generator is moved past the hand-inserted ID 2 so a later generated ID does not
        // collide with it.
        m_db->exec(u"SET GENERATOR TIPORESERVA TO 2"_s);
        // Reloads the table so the inserted row can be reached with the navigation buttons.
        w->load();
        d.click(TFormTipoReserva::Names::last);
        // The stored 3.456 is shown rounded to two decimals with a comma.
        QCOMPARE(taxa->text(), u"3,46"_s);
        taxa->selectAll();
        QTest::keyClick(taxa, Qt::Key_Backspace);
        QTest::keyClicks(taxa, u"0,75"_s);
        // No save click: moving to another record is enough to write the edited fee of record 2.
        d.click(TFormTipoReserva::Names::first);
        QCOMPARE(taxaOf(2).toDouble(), 0.75);
        taxa->selectAll();
        QTest::keyClick(taxa, Qt::Key_Backspace);
        d.click(TFormTipoReserva::Names::last);
        // Record 1's fee was emptied before moving away, so TAXA is stored NULL rather than 0.
        QVERIFY(taxaOf(1).isNull());
        QCOMPARE(d.text(TFormTipoReserva::Names::description), u"OUTRA"_s);
        QCOMPARE(answers.messages(), QStringList());

        // A lone comma can't be read: told, nothing written, the text kept.
        taxa->selectAll();
        QTest::keyClick(taxa, Qt::Key_Backspace);
        QTest::keyClicks(taxa, u","_s);
        d.click(TFormTipoReserva::Names::save);
        // Exactly one message, naming the field in quotes; record 2 keeps 0.75 and the comma stays
        // in the field to be corrected.
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().at(0).contains(u"\"Taxa\""_s), qPrintable(answers.messages().at(0)));
        QCOMPARE(taxaOf(2).toDouble(), 0.75);
        QCOMPARE(taxa->text(), u","_s);
    }

    void searchByName()
    {
        m_db->exec(u"INSERT INTO TIPORESERVA (ID, NOME) VALUES (1, 'EMPRESA AZUL')"_s);
        // The doubled quote is SQL escaping, so the stored name holds one apostrophe.
        m_db->exec(u"INSERT INTO TIPORESERVA (ID, NOME) VALUES (2, 'SANTA CASA D''ABADIA')"_s);
        // Adds IDs 10 to 89 with zero-padded names, for example i = 7 gives "AGENCIA 07", for 82
        // rows in all.
        for (int i = 0; i < 80; ++i)
            m_db->exec(u"INSERT INTO TIPORESERVA (ID, NOME) VALUES (:id, :nome)"_s,
                       {{"id", 10 + i}, {"nome", u"AGENCIA %1"_s.arg(i, 2, 10, QLatin1Char('0'))}});
        PromptAnswers answers;
        auto w = shownWindow<TFormTipoReserva>(m_fx->logon);
        WindowDriver d(w.get());
        auto *panel = d.find<SearchPanel>(TFormTipoReserva::Names::searchOverlay);
        // The search overlay starts hidden and opens only through the name search button.
        QVERIFY(!panel->isVisible());
        QCOMPARE(d.find<QToolButton>(TFormTipoReserva::Names::nameSearch)->text(), u"Pesq. Nome"_s);
        d.click(TFormTipoReserva::Names::nameSearch);
        QVERIFY(panel->isVisible());
        QCOMPARE(d.label(SearchPanel::Names::caption), u"Nome Pesquisa"_s);
        auto *list = d.find<QTableWidget>(TFormTipoReserva::Names::searchList);
        QCOMPARE(list->horizontalHeaderItem(0)->text(), u"CODIGO"_s);
        QCOMPARE(list->horizontalHeaderItem(1)->text(), u"NOME"_s);
        // Of 82 rows, 78 are listed; the "AGENCIA" names sort before "EMPRESA" and "SANTA", so
        // AGENCIA 00 is first.
        QCOMPARE(list->rowCount(), 78); // an empty entry: the first 78 by name
        QCOMPARE(list->item(0, 1)->text(), u"AGENCIA 00"_s);

        d.type(SearchPanel::Names::entry, u"d'ab"_s);
        // The entry upper-cases what is typed, and the apostrophe is kept in the filter, so only
        // D'ABADIA matches.
        QCOMPARE(d.text(SearchPanel::Names::entry), u"D'AB"_s);
        QCOMPARE(list->rowCount(), 1);
        const QPoint cell = list->visualItemRect(list->item(0, 1)).center();
        // A single click only selects, so the panel stays open.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell); // a click alone does not pick
        QVERIFY(panel->isVisible());
        // A double click picks the row, closes the panel and loads record 2 into the form.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(!panel->isVisible());
        QCOMPARE(d.text(TFormTipoReserva::Names::code), u"2"_s);
        QCOMPARE(d.text(TFormTipoReserva::Names::description), u"SANTA CASA D'ABADIA"_s);
        QCOMPARE(answers.messages(), QStringList());
    }
};

QTEST_MAIN(TestFormTipoReserva)
#include "test_formtiporeserva.moc"
