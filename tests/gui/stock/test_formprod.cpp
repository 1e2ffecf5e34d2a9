// The products window and the initial count, driven by object name on a
// real database (embedded and through the server): its shape, the code in
// six digits, the two required fields, the unit code stored, the initial
// count on the first save only, deletions refused or allowed, nameless rows
// of another workstation left alone, the name search and the ribbon command.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/stock/products.h"
#include "gui/main/formprincipal.h"
#include "gui/registries/searchpanel.h"
#include "gui/stock/formestini.h"
#include "core/app/numberbounds.h"
#include "gui/stock/formprod.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Qt Test cases that drive the products window TFormProd and the initial count window TFormEstIni
// by object name against a real database, in embedded mode and, for rows built by
// ModeDatabases::addRows, through the server as well. Each test first calls prepare to empty the
// stock tables, reset the generators and seed two groups and two suppliers, then adds its own
// products and stock card lines. A fresh PromptAnswers is made in init and dropped in cleanup, so
// the messages, titles and windows it records belong to one test only. Answers and window
// callbacks are queued on it before the press that raises them. Checks made through
// secondConnection show what another workstation would see.
class TestFormProd : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;
    // Recorder of the messages and windows the code under test raises; replaced before every test,
    // so each starts with empty lists.
    std::unique_ptr<PromptAnswers> m_prompts;

    // Returns the database of the requested mode, emptied of card lines, consumption, products,
    // groups and suppliers, then seeded. Groups are SUCOS (ID 1) and BEBIDAS (ID 2); suppliers are
    // ZETA DISTRIBUIDORA (ID 7) and ALFA BEBIDAS (ID 8). Listed by name, BEBIDAS comes before
    // SUCOS and ALFA before ZETA, which the combo indexes used by the tests rely on.
    Database *prepare(bool server)
    {
        Database &db = *m_dbs.get(server);
        for (const char *t : {"ESTFIC", "CONSUMO", "PRODUTOS", "TIPOS", "FORNECEDOR"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(t));
        // With the generator at 11, the first code drawn is 12. The tests expect 000012 for the
        // first new product and 000013 after it, and a generator value of 13 once two new records
        // have been begun.
        db.exec(u"SET GENERATOR PRODUTOS TO 11"_s);
        db.exec(u"SET GENERATOR ESTFIC TO 0"_s);
        db.exec(u"INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 1, 'SUCOS')"_s);
        db.exec(u"INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 2, 'BEBIDAS')"_s);
        db.exec(u"INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (7, 7, 'ZETA DISTRIBUIDORA')"_s);
        db.exec(u"INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (8, 8, 'ALFA BEBIDAS')"_s);
        return &db;
    }

    // Inserts a product whose ID and code are both the given number, with price 3, unit UN and the
    // given general stock. That price is why a fresh product shows "3,00".
    static void addProduct(Database &db, int code, const QString &name, double stock = 0)
    {
        db.exec(u"INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, UNIDADE, ESTGERAL) VALUES (:c, :c, :n, 3, 'UN', :e)"_s,
                {{"c", code}, {"n", name}, {"e", stock}});
    }
    // Adds one stock card entry of quantity 1 dated today. The product code goes in as text, so
    // later queries compare it with strings such as '5'.
    static void addLine(Database &db, int code, const QString &history)
    {
        db.exec(u"INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA) VALUES (GEN_ID(ESTFIC, 1), :c, "
                "CURRENT_DATE, :h, 1)"_s,
                {{"c", QString::number(code)}, {"h", history}});
    }
    // Counts the card lines of one product, matching the code as text in the same way addLine
    // stores it.
    static int lines(Database &db, int code)
    {
        return db.scalar(u"SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = :c"_s, {{"c", QString::number(code)}}).toInt();
    }

// The fetch-mode macro must declare the bool server that prepare then receives. Only tests whose
// _data function has a server column can use it.
#define OPEN_DATABASE()                                                                                        \
    VELLAMAR_FETCH_MODE();                                                                                     \
    Database &db = *prepare(server)

private slots:
    // The mode databases are opened once for the whole run and closed after the last test.
    void initTestCase() { m_dbs.open(); }
    void cleanupTestCase() { m_dbs.close(); }
    // A new recorder per test, so yes/no answers queued in one test never reach another.
    void init() { m_prompts = std::make_unique<PromptAnswers>(); }
    void cleanup() { m_prompts.reset(); }

    // Embedded only. Product 5 gets group 2, supplier 8, average cost 1.5, cost 1.25 and unit LT,
    // so each combo and figure can be checked against a known row; product 12 only raises the
    // count to two.
    void shape()
    {
        Database &db = *prepare(false);
        addProduct(db, 5, u"AGUA"_s, 2.5);
        db.exec(u"UPDATE PRODUTOS SET CLASSE = 2, FORNECEDOR = 8, MEDIO = 1.5, CUSTO = 1.25, UNIDADE = 'LT' "
                "WHERE ID = 5"_s);
        addProduct(db, 12, u"SUCO"_s);
        auto w = shownWindow<TFormProd>(db);
        WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Cadastro de Produtos"_s);
        QCOMPARE(d.find<QToolButton>(TFormProd::Names::newRecord)->text(), u"Novo"_s);
        QCOMPARE(d.find<QToolButton>(TFormProd::Names::deleteRecord)->text(), u"Excluir"_s);
        QCOMPARE(d.find<QToolButton>(TFormProd::Names::nameSearch)->text(), u"Pesq. Nome"_s);
        QCOMPARE(d.find<QToolButton>(TFormProd::Names::close)->text(), u"Sair"_s);
        QVERIFY(d.find<QToolButton>(TFormProd::Names::titleClose)); // the title bar's close button
        QVERIFY(d.find<QWidget>(TFormProd::Names::navigator));
        QCOMPARE(d.find<QPushButton>(TFormProd::Names::save)->text(), u"Confirmar e Salvar"_s);
        // Two products, padded to five digits.
        QCOMPARE(d.label(TFormProd::Names::total), u"Total Itens : 00002"_s);
        QCOMPARE(d.label(TFormProd::Names::requiredNote), u"(*) campos obrigatórios"_s);
        QCOMPARE(d.find<QLineEdit>(TFormProd::Names::name)->toolTip(),
                 u"Nome do produto \"tente abreviar para que caiba no espaço (40 Caracteres)"_s);
        QCOMPARE(d.find<QLineEdit>(TFormProd::Names::name)->maxLength(), 40);
        QVERIFY(
            d.find<QLineEdit>(TFormProd::Names::price)->toolTip().startsWith(u"Valor de venda do produto"_s));

        auto *grid = d.find<QTableView>(TFormProd::Names::recordGrid);
        QStringList headers;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{u"CODIGO"_s, u"NOME"_s, u"UND"_s, u"CUSTO"_s, u"VALOR"_s}));
        // Rows are ordered by code, so row 1 holds product 12; the code column's delegate pads it
        // to six digits.
        QCOMPARE(qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(0))->displayText(grid->model()->index(1, 0).data(), QLocale()),
                 u"000012"_s);

        // The first product by code, its figures shown and never typed into.
        QCOMPARE(d.text(TFormProd::Names::code), u"000005"_s);
        // The stock 2.5 is shown with a comma as separator; the average cost 1.5 is shown with two
        // decimals as "1,50".
        QCOMPARE(d.text(TFormProd::Names::stock), u"2,5"_s);
        QCOMPARE(d.text(TFormProd::Names::averageCost), u"1,50"_s);
        QVERIFY(d.find<QLineEdit>(TFormProd::Names::stock)->isReadOnly());
        // CLASSE 2 is TIPOS ID 2 (BEBIDAS) and FORNECEDOR 8 is ALFA BEBIDAS, so the combos are
        // matched by ID, not by position.
        QCOMPARE(d.find<QComboBox>(TFormProd::Names::group)->currentText(), u"BEBIDAS"_s);
        QCOMPARE(d.find<QComboBox>(TFormProd::Names::supplier)->currentText(), u"ALFA BEBIDAS"_s);
        QCOMPARE(d.find<QComboBox>(TFormProd::Names::unit)->currentText(), u"LT-Litro"_s);
        // Lists by name, the group and supplier lists with an empty first entry.
        auto *grupos = d.find<QComboBox>(TFormProd::Names::group);
        // Index 0 is the empty entry, so the first name in alphabetical order sits at index 1.
        QCOMPARE(grupos->itemText(1), u"BEBIDAS"_s);
        QCOMPARE(grupos->itemText(2), u"SUCOS"_s);
        auto *unidades = d.find<QComboBox>(TFormProd::Names::unit);
        // The unit list has eight entries regardless of the database, from UN-Unidade to PA-Par.
        QCOMPARE(unidades->count(), 8);
        QCOMPARE(unidades->itemText(0), u"UN-Unidade"_s);
        QCOMPARE(unidades->itemText(7), u"PA-Par"_s);

        // Enter (as Tab) goes as the fields stand on screen: name, group,
        // unit, supplier, barcode, cost, price, minimum, "Confirmar e Salvar".
        QTRY_COMPARE(QApplication::focusWidget(), d.find<QWidget>(TFormProd::Names::name));
        using Names = TFormProd::Names;
        const QStringList order{Names::group, Names::unit,  Names::supplier, Names::barcode,
                                Names::cost,  Names::price, Names::minimum, Names::save};
        // Each Return must move focus to the next name in the list. When focus lands inside an
        // editable combo, the widget holding it is the combo's child, so the combo itself is
        // compared.
        for (const QString &next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget *at = QApplication::focusWidget();
            if (auto *combo = qobject_cast<QComboBox *>(at->parentWidget()))
                at = combo;
            QCOMPARE(at->objectName(), next);
        }
        // Return inside the fields moved focus but never moved the record the window is on.
        QCOMPARE(d.text(TFormProd::Names::code), u"000005"_s); // the list was passed through, not moved
        // Sair hides the window.
        d.press(TFormProd::Names::close);
        QVERIFY(!w->isVisible());
    }

    // Four failing saves. Each names the message expected and the field that must hold focus
    // afterwards. The blank name row shows that a name of spaces counts as none.
    void requiredFields_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no name") << QString() << u"3"_s << u"Obrigatório informar o Nome do produto"_s
                                 << QString(TFormProd::Names::name);
        QTest::newRow("blanks") << u"   "_s << u"3"_s << u"Obrigatório informar o Nome do produto"_s
                                << QString(TFormProd::Names::name);
        QTest::newRow("no price") << u"agua"_s << QString() << u"Obrigatório informar o Valor do produto"_s
                                  << QString(TFormProd::Names::price);
        // A refused price keeps the focus once the message is closed.
        QTest::newRow("price over the bound")
            << u"agua"_s << u"99999999"_s
            << u"\"Vlr Avista (*)\" aceita no máximo %1. Nada foi gravado."_s.arg(maxAmountText())
            << QString(TFormProd::Names::price);
    }
    // A new record is typed and saved. Each row must give one ATENÇÃO message, focus on the faulty
    // field, no initial count window and no row written, so only GELO remains. The window stays on
    // the new record, keeping what was typed.
    void requiredFields()
    {
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Database &db = *prepare(false);
        addProduct(db, 5, u"GELO"_s);
        auto w = shownWindow<TFormProd>(db);
        WindowDriver d(w.get());
        d.press(TFormProd::Names::newRecord);
        QTest::keyClicks(d.find<QLineEdit>(TFormProd::Names::name), nome);
        QTest::keyClicks(d.find<QLineEdit>(TFormProd::Names::price), valor);
        d.press(TFormProd::Names::save);
        QCOMPARE(m_prompts->messages(), QStringList{message});
        QCOMPARE(m_prompts->titles(), QStringList{u"ATENÇÃO"_s});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(m_prompts->windows(), QStringList()); // no initial count
        QCOMPARE(stock::countProducts(db), 1);
        QVERIFY(w->isNew()); // what was typed stays
    }

    void firstSaveOpensInitialCount_data() { ModeDatabases::addRows(); }
    // Runs in both modes. With no products, the window begins a new record by itself and shows the
    // code drawn from the generator, yet writes nothing until saved.
    void firstSaveOpensInitialCount()
    {
        OPEN_DATABASE();
        auto w = shownWindow<TFormProd>(db);
        WindowDriver d(w.get());
        // An empty table: a new product is begun, its code drawn and shown.
        QTRY_VERIFY(w->isNew());
        QCOMPARE(d.text(TFormProd::Names::code), u"000012"_s);
        QCOMPARE(stock::countProducts(db), 0); // nothing written yet
        QTest::keyClicks(d.find<QLineEdit>(TFormProd::Names::name), u"suco laranja"_s);
        d.find<QComboBox>(TFormProd::Names::unit)->setCurrentIndex(1); // LT-Litro
        // Index 2 is SUCOS because index 0 is empty and BEBIDAS is at 1; SUCOS has ID 1, which is
        // the CLASSE checked below.
        d.find<QComboBox>(TFormProd::Names::group)->setCurrentIndex(2); // SUCOS
        d.find<QComboBox>(TFormProd::Names::supplier)->setCurrentIndex(1); // ALFA BEBIDAS
        // The cost is typed with a dot and the price with a comma, and they are stored as 1.5 and
        // 3.5, so both separators are read as decimal.
        QTest::keyClicks(d.find<QLineEdit>(TFormProd::Names::cost), u"1.5"_s);
        QTest::keyClicks(d.find<QLineEdit>(TFormProd::Names::price), u"3,5"_s);

        QString name, typed;
        // Runs when the count window opens during the save below. It captures the product name
        // shown and the count as redisplayed, then closes the window by keyboard: Return from the
        // count moves focus to Confirmar, and Return on Confirmar presses it.
        m_prompts->window(TFormEstIni::Names::window, [&](WindowDriver &e) {
            QCOMPARE(e.window()->windowTitle(), u"Estoque Inicial"_s);
            name = e.label(TFormEstIni::Names::productName);
            QCOMPARE(e.label(TFormEstIni::Names::heading), u"Informe o Estoque Inicial"_s);
            QCOMPARE(e.text(TFormEstIni::Names::count), u"0"_s);
            e.retype(TFormEstIni::Names::count, u"2.5"_s);
            typed = e.text(TFormEstIni::Names::count);
            e.key(TFormEstIni::Names::count, Qt::Key_Return); // on to "Confirmar "
            QCOMPARE(QApplication::focusWidget()->objectName(), TFormEstIni::Names::confirm);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter presses it
            QVERIFY(!e.window()->isVisible());
        });
        d.press(TFormProd::Names::save);
        // Only the count window opened; no message came with a valid first save.
        QCOMPARE(m_prompts->windows(), QStringList{TFormEstIni::Names::window});
        QCOMPARE(m_prompts->messages(), QStringList());
        // The name typed in lower case was stored and shown in capitals, and "2.5" was redisplayed
        // as "2,5".
        QCOMPARE(name, u"SUCO LARANJA"_s);
        QCOMPARE(typed, u"2,5"_s);

        // A second connection reads the rows, so the product and its card line must be visible
        // outside the window's own connection.
        auto ws2 = secondConnection(db);
        const ResultSet p = ws2->select(u"SELECT * FROM PRODUTOS"_s);
        QCOMPARE(p.rowCount(), 1);
        QCOMPARE(p.integer(0, u"ID"_s), 12);
        QCOMPARE(p.integer(0, u"CODIGO"_s), 12);
        QCOMPARE(p.text(0, u"NOME"_s), u"SUCO LARANJA"_s);
        QCOMPARE(p.text(0, u"UNIDADE"_s), u"LT"_s);
        QCOMPARE(p.integer(0, u"CLASSE"_s), 1);
        QCOMPARE(p.integer(0, u"FORNECEDOR"_s), 8);
        QCOMPARE(p.number(0, u"CUSTO"_s), 1.5);
        QCOMPARE(p.number(0, u"VALOR"_s), 3.5);
        QCOMPARE(p.number(0, u"ESTGERAL"_s), 2.5);
        const ResultSet card = ws2->select(u"SELECT CODIGO, HISTORICO, ENTRADA, DATA FROM ESTFIC"_s);
        QCOMPARE(card.rowCount(), 1);
        // The card line's code is stored as text, "12", not as the padded "000012" shown on
        // screen.
        QCOMPARE(card.text(0, u"CODIGO"_s), u"12"_s);
        QCOMPARE(card.text(0, u"HISTORICO"_s), u"Estoque Inicial"_s);
        QCOMPARE(card.number(0, u"ENTRADA"_s), 2.5);
        QCOMPARE(card.value(0, u"DATA"_s).toDate(), QDate::currentDate());
        // The window shows the stock the count set, and the count of products.
        QCOMPARE(d.text(TFormProd::Names::stock), u"2,5"_s);
        QCOMPARE(d.label(TFormProd::Names::total), u"Total Itens : 00001"_s);

        // Saved again: the product has its line, the count is not asked again.
        retype(d.find<QLineEdit>(TFormProd::Names::price), u"4"_s);
        d.press(TFormProd::Names::save);
        QCOMPARE(m_prompts->windows(), QStringList{TFormEstIni::Names::window});
        QCOMPARE(ws2->scalar(u"SELECT VALOR FROM PRODUTOS"_s).toDouble(), 4.0);
        QCOMPARE(ws2->scalar(u"SELECT ESTGERAL FROM PRODUTOS"_s).toDouble(), 2.5); // not overwritten
        QCOMPARE(ws2->scalar(u"SELECT COUNT(*) FROM ESTFIC"_s).toInt(), 1);

        // The next new product takes the next code.
        d.press(TFormProd::Names::newRecord);
        // The code after 12 drawn from the generator.
        QCOMPARE(d.text(TFormProd::Names::code), u"000013"_s);
    }

    // Six rows: three ways of leaving the count window without typing, in each mode.
    void initialCountClosedWithoutTyping_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("closeBy");
        for (bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            QTest::addRow("%s: title bar", mode) << server << QString(TFormEstIni::Names::close);
            QTest::addRow("%s: Confirmar", mode) << server << QString(TFormEstIni::Names::confirm);
            QTest::addRow("%s: Escape", mode) << server << u"Escape"_s;
        }
    }
    // GELO exists with no card line, so saving it unchanged still counts as the first save and
    // opens the count window. However the window is left, a line of quantity 0 is recorded and the
    // stock stays 0.
    void initialCountClosedWithoutTyping()
    {
        OPEN_DATABASE();
        QFETCH(QString, closeBy);
        addProduct(db, 5, u"GELO"_s); // saved before, never counted
        auto w = shownWindow<TFormProd>(db);
        WindowDriver d(w.get());
        bool recorded = false;
        m_prompts->window(TFormEstIni::Names::window, [&](WindowDriver &e) {
            if (closeBy == u"Escape"_s)
                e.key(TFormEstIni::Names::count, Qt::Key_Escape);
            else
                e.press(closeBy);
            // recorded() is read after the close, since it reports what the close did.
            recorded = static_cast<TFormEstIni *>(e.window())->recorded();
        });
        d.press(TFormProd::Names::save); // nothing changed: still the first save with no line
        QCOMPARE(m_prompts->windows(), QStringList{TFormEstIni::Names::window});
        QVERIFY(recorded);
        QCOMPARE(db.scalar(u"SELECT ENTRADA FROM ESTFIC WHERE CODIGO = '5'"_s).toDouble(), 0.0);
        QCOMPARE(db.scalar(u"SELECT ESTGERAL FROM PRODUTOS WHERE ID = 5"_s).toDouble(), 0.0);
        QCOMPARE(d.text(TFormProd::Names::stock), u"0"_s);
    }

    // Embedded only; the count window is built directly for a product code and name instead of
    // through a save.
    void initialCountFailureIsTold()
    {
        Database &db = *prepare(false);
        addProduct(db, 5, u"GELO"_s);
        {
            // The product is gone by the time the count is written.
            TFormEstIni w(db, 5, u"GELO"_s);
            WindowDriver d(&w);
            d.retype(TFormEstIni::Names::count, u"3"_s);
            // Deleting every product after the count is typed leaves the count with no product by
            // the time saveAndClose writes it.
            db.exec(u"DELETE FROM PRODUTOS"_s);
            w.saveAndClose();
            QVERIFY(!w.recorded());
        }
        // The message is checked after the window's scope ends: one message saying nothing was
        // recorded, and no card line.
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY2(m_prompts->messages().at(0).contains(u"não foi gravado"_s), qPrintable(m_prompts->messages().at(0)));
        QCOMPARE(lines(db, 5), 0);
        // A database failure is told as such, not as a number typed wrong.
        m_prompts->clearMessages();
        addProduct(db, 6, u"CAFE"_s);
        {
            TFormEstIni w(db, 6, u"CAFE"_s);
            // The hook throws a database error with code -902 just before commit. The message must
            // then name the product as 000006 and carry the database text, not the wording used
            // for a badly typed number, and no line may remain.
            db.setTestHook([](Database::Step step) {
                if (step == Database::Step::BeforeCommit)
                    throw DbError(u"Sem conexão com o banco de dados."_s, u"simulated"_s, u"-902"_s);
            });
            w.saveAndClose();
            // The hook is cleared while the window is still alive, so later statements on this
            // database run normally.
            db.setTestHook({});
        }
        QCOMPARE(m_prompts->messages().size(), 1);
        const QString told = m_prompts->messages().at(0);
        QVERIFY2(told.contains(u"000006"_s) && told.contains(u"Sem conexão"_s), qPrintable(told));
        QVERIFY(!told.contains(u"numerico"_s));
        QCOMPARE(lines(db, 6), 0);
    }

    void deletion_data() { ModeDatabases::addRows(); }
    // AGUA has only its initial count line; CERVEJA also has a second line. So deletion must be
    // refused for CERVEJA and allowed for AGUA, in both modes.
    void deletion()
    {
        OPEN_DATABASE();
        addProduct(db, 5, u"AGUA"_s);
        addProduct(db, 6, u"CERVEJA"_s);
        addLine(db, 5, u"Estoque Inicial"_s);
        addLine(db, 6, u"Estoque Inicial"_s);
        addLine(db, 6, u"->"_s);
        auto w = shownWindow<TFormProd>(db);
        WindowDriver d(w.get());
        QCOMPARE(d.label(TFormProd::Names::total), u"Total Itens : 00002"_s);
        // CERVEJA has an entry: asked, refused, nothing deleted.
        d.press(TFormProd::Names::last);
        QCOMPARE(d.text(TFormProd::Names::code), u"000006"_s);
        // The queued Sim answers the confirmation question; the refusal follows as a second
        // message.
        m_prompts->yes();
        d.press(TFormProd::Names::deleteRecord);
        QCOMPARE(m_prompts->messages().size(), 2);
        QCOMPARE(m_prompts->messages().at(0), u"Deseja Excluir Esse Registro ?"_s);
        QVERIFY2(m_prompts->messages().at(1).contains(u"movimentação de estoque"_s),
                 qPrintable(m_prompts->messages().at(1)));
        QCOMPARE(lines(db, 6), 2);
        QCOMPARE(stock::countProducts(db), 2);
        // Answered "Não": nothing happens.
        m_prompts->clearMessages();
        // Não leaves the first product and its count untouched.
        d.press(TFormProd::Names::first);
        m_prompts->no();
        d.press(TFormProd::Names::deleteRecord);
        QCOMPARE(stock::countProducts(db), 2);
        // AGUA has only its initial count: it goes with it.
        m_prompts->yes();
        d.press(TFormProd::Names::deleteRecord);
        QCOMPARE(stock::countProducts(db), 1);
        QCOMPARE(lines(db, 5), 0);
        QCOMPARE(lines(db, 6), 2);
        QCOMPARE(d.label(TFormProd::Names::total), u"Total Itens : 00001"_s);
        QCOMPARE(d.text(TFormProd::Names::code), u"000006"_s);
    }

    void namelessRowsOfOthersKept_data() { ModeDatabases::addRows(); }
    // Rows 90 (no name) and 91 (empty name) are written by another connection. Two new records are
    // then begun and left unsaved, once by Sair and once by the title bar's close button.
    void namelessRowsOfOthersKept()
    {
        OPEN_DATABASE();
        addProduct(db, 5, u"AGUA"_s);
        // Rows another workstation has written without a name yet.
        auto ws2 = secondConnection(db);
        ws2->exec(u"INSERT INTO PRODUTOS (ID, CODIGO) VALUES (90, 90)"_s);
        ws2->exec(u"INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (91, 91, '')"_s);
        for (QLatin1StringView leaveBy : {TFormProd::Names::close, TFormProd::Names::titleClose}) {
            auto w = shownWindow<TFormProd>(db);
            WindowDriver d(w.get());
            d.press(TFormProd::Names::newRecord);
            QTest::keyClicks(d.find<QLineEdit>(TFormProd::Names::name), u"sem salvar"_s);
            d.press(leaveBy);
            QVERIFY(!w->isVisible());
        }
        // The other workstation's nameless rows are still there. The total of three shows that
        // neither abandoned record was left behind.
        QCOMPARE(ws2->scalar(u"SELECT COUNT(*) FROM PRODUTOS WHERE ID IN (90, 91)"_s).toInt(), 2);
        QCOMPARE(ws2->scalar(u"SELECT COUNT(*) FROM PRODUTOS"_s).toInt(), 3); // nothing of ours was left
        // Each begun record drew a code (12, then 13) even though neither was saved.
        QCOMPARE(ws2->scalar(u"SELECT GEN_ID(PRODUTOS, 0) FROM RDB$DATABASE"_s).toInt(), 13); // two codes used
        QCOMPARE(m_prompts->windows(), QStringList());
    }

    // Five ways of setting the unit. An empty typed value means KG-Quilo is chosen by index. An
    // entry not in the list, or a text longer than a code, leaves UN stored with a message quoting
    // the text in capitals.
    void unitStored_data()
    {
        QTest::addColumn<QString>("typed"); // empty: "KG-Quilo" chosen from the list
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("chosen") << QString() << u"KG"_s << QString();
        QTest::newRow("code typed") << u"cx"_s << u"CX"_s << QString();
        QTest::newRow("entry typed") << u"pa-par"_s << u"PA"_s << QString();
        QTest::newRow("not in the list") << u"be"_s << u"UN"_s << u"\"BE\" não é uma unidade da lista"_s;
        QTest::newRow("too long") << u"garrafa"_s << u"UN"_s << u"\"GARRAFA\" não é uma unidade da lista"_s;
    }
    // GELO already has its card line, so the save opens no count window and only the unit is under
    // test.
    void unitStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        Database &db = *prepare(false);
        addProduct(db, 5, u"GELO"_s); // unit UN
        addLine(db, 5, u"Estoque Inicial"_s);
        auto w = shownWindow<TFormProd>(db);
        WindowDriver d(w.get());
        auto *unidade = d.find<QComboBox>(TFormProd::Names::unit);
        QCOMPARE(unidade->currentText(), u"UN-Unidade"_s);
        if (typed.isEmpty()) {
            unidade->setCurrentIndex(3);
        } else {
            // The combo is editable, so text is typed into its line edit.
            retype(unidade->lineEdit(), typed);
            // In capitals, completed from the list where it starts an entry.
            QVERIFY2(unidade->currentText().startsWith(upperAZ(typed), Qt::CaseInsensitive),
                     qPrintable(unidade->currentText()));
            // The first two characters, the unit code, match what was typed in capitals; longer
            // text may be completed from the list.
            QCOMPARE(unidade->currentText().left(2), upperAZ(typed).left(2));
        }
        d.press(TFormProd::Names::save);
        QCOMPARE(db.scalar(u"SELECT UNIDADE FROM PRODUTOS WHERE ID = 5"_s).toString(), stored);
        if (message.isEmpty()) {
            QCOMPARE(m_prompts->messages(), QStringList());
            // After a good save the combo shows the list entry for the stored code, such as PA-Par
            // for PA.
            QCOMPARE(unidade->currentText(), stock::unitChoiceFor(stored)); // shown from the list again
        } else {
            QCOMPARE(m_prompts->messages().size(), 1);
            QVERIFY2(m_prompts->messages().at(0).contains(message), qPrintable(m_prompts->messages().at(0)));
        }
    }

    void saveWritesOnlyWhatChanged_data() { ModeDatabases::addRows(); }
    // While the window shows GELO at 3,00, another workstation changes cost, price, stock and
    // average. Only the name is retyped here, and the save must leave the other workstation's
    // values as they are.
    void saveWritesOnlyWhatChanged()
    {
        OPEN_DATABASE();
        addProduct(db, 5, u"GELO"_s);
        addLine(db, 5, u"Estoque Inicial"_s);
        auto w = shownWindow<TFormProd>(db);
        WindowDriver d(w.get());
        QCOMPARE(d.text(TFormProd::Names::price), u"3,00"_s);
        // Meanwhile an entry posted on another workstation sets cost, price
        // and stock.
        auto ws2 = secondConnection(db);
        ws2->exec(u"UPDATE PRODUTOS SET CUSTO = 2, VALOR = 4.5, ESTGERAL = 9, MEDIO = 2 WHERE ID = 5"_s);
        retype(d.find<QLineEdit>(TFormProd::Names::name), u"gelo em cubos"_s);
        d.press(TFormProd::Names::save);
        const ResultSet p = ws2->select(u"SELECT NOME, CUSTO, VALOR, ESTGERAL, MEDIO FROM PRODUTOS"_s);
        QCOMPARE(p.text(0, u"NOME"_s), u"GELO EM CUBOS"_s);
        QCOMPARE(p.number(0, u"CUSTO"_s), 2.0);
        QCOMPARE(p.number(0, u"VALOR"_s), 4.5);
        QCOMPARE(p.number(0, u"ESTGERAL"_s), 9.0);
        QCOMPARE(p.number(0, u"MEDIO"_s), 2.0);
        // After the save the window reads the product again, so it shows 4,50 and a stock of 9.
        QCOMPARE(d.text(TFormProd::Names::price), u"4,50"_s); // read again after saving
        QCOMPARE(d.text(TFormProd::Names::stock), u"9"_s);
        // A price typed here is written.
        retype(d.find<QLineEdit>(TFormProd::Names::price), u"5"_s);
        d.press(TFormProd::Names::save);
        QCOMPARE(ws2->scalar(u"SELECT VALOR FROM PRODUTOS"_s).toDouble(), 5.0);
        QCOMPARE(m_prompts->messages(), QStringList());
        QCOMPARE(m_prompts->windows(), QStringList());
    }

    // Three products, two of them matching "suco", so the list can be checked for filtering and
    // for order by name.
    void nameSearch()
    {
        Database &db = *prepare(false);
        addProduct(db, 5, u"AGUA MINERAL"_s);
        addProduct(db, 6, u"SUCO UVA"_s);
        addProduct(db, 7, u"SUCO LARANJA"_s);
        auto w = shownWindow<TFormProd>(db);
        WindowDriver d(w.get());
        auto *panel = d.find<SearchPanel>(TFormProd::Names::searchOverlay);
        QVERIFY(!panel->isVisible());
        // F2 in the name field opens the search panel and gives focus to its entry.
        QTest::keyClick(d.find<QLineEdit>(TFormProd::Names::name), Qt::Key_F2);
        QVERIFY(panel->isVisible());
        QCOMPARE(QApplication::focusWidget(), panel->entry());
        QTest::keyClicks(panel->entry(), u"suco"_s);
        auto *list = d.find<QTableWidget>(TFormProd::Names::searchList);
        QCOMPARE(list->rowCount(), 2);
        // Column 1 holds the name; LARANJA comes before UVA although its code is higher.
        QCOMPARE(list->item(0, 1)->text(), u"SUCO LARANJA"_s); // by name
        QCOMPARE(list->item(1, 1)->text(), u"SUCO UVA"_s);
        // Return on the selected row moves the window to that product, hides the panel and returns
        // focus to the name field.
        list->setCurrentCell(1, 1);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!panel->isVisible());
        QCOMPARE(d.text(TFormProd::Names::code), u"000006"_s);
        QCOMPARE(d.text(TFormProd::Names::name), u"SUCO UVA"_s);
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormProd::Names::name)); // back in the name
        // "Pesq. Nome" opens it too; leaving it for another field hides it.
        d.press(TFormProd::Names::nameSearch);
        QVERIFY(panel->isVisible());
        // Focus moving to another field hides the panel; QTRY waits because the panel may hide
        // only after events are processed.
        d.find<QLineEdit>(TFormProd::Names::cost)->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!panel->isVisible());
    }

    // The main window is built from a logon fixture with an operator at level 0. At that level the
    // products command must be available, and clicking it opens the products window, whose title
    // the callback captures.
    void ribbonOpensIt()
    {
        LogonFixture fx;
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        TFormPrincipal::liveHeartbeatMs() = 0;
        TFormPrincipal principal(fx.logon);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QToolButton *command = principal.command(TFormPrincipal::Names::productsCommand);
        QCOMPARE(command->text(), u"Cadastro Produto"_s);
        QVERIFY(principal.commandAvailable(TFormPrincipal::Names::productsCommand));
        QString title;
        m_prompts->window(TFormProd::Names::window,
                          [&](WindowDriver &d) { title = d.window()->windowTitle(); });
        QTest::mouseClick(command, Qt::LeftButton);
        QCOMPARE(m_prompts->windows(), QStringList{TFormProd::Names::window});
        QCOMPARE(title, u"Cadastro de Produtos"_s);
    }
};

// QTEST_MAIN supplies main; the .moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestFormProd)
#include "test_formprod.moc"
