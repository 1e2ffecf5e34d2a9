// The room categories window driven by object name on a real database: its
// shape, the price captions that follow the billing mode, the price keys
// (digits and one comma), saving and the failed save told, deletion refused
// while rooms use the category, and the board following a renamed category
// when the window closes.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "gui/main/formprincipal.h"
#include "gui/main/roomboard.h"
#include "gui/registries/formcategoria.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

namespace {

// Lists each category by id as "id name price extra", with the prices passed through money(). A
// row with id 2, price 90.5 and extra 30 reads "2 LUXO 90,50 30,00", and an empty extra reads
// "0,00".
QStringList categories(Database &db)
{
    QStringList out;
    const ResultSet rs = db.select(u"SELECT ID, NOME, VALOR, ADCIONAL FROM CATEGORIA ORDER BY ID"_s);
    for (int r = 0; r < rs.rowCount(); ++r)
        out << u"%1 %2 %3 %4"_s.arg(rs.text(r, u"ID"_s), rs.text(r, u"NOME"_s), money(rs.number(r, u"VALOR"_s)),
                                    money(rs.number(r, u"ADCIONAL"_s)));
    return out;
}

} // namespace

// Each test starts on a freshly logged-on database that holds exactly two categories and no rooms,
// with a new set of prompt answers.
class TestFormCategoria : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Points into the database owned by m_fx, so it is valid only while m_fx lives; cleanup ends
    // it.
    Database *m_db = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;

private slots:
    // Rooms are removed before categories, so no room is left pointing at a removed category.
    // Setting the generator to 2 makes the next category created through the window get id 3,
    // which priceKeys and failedSaveIsTold rely on.
    void init()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_db->exec(u"DELETE FROM QUARTOS"_s);
        m_db->exec(u"DELETE FROM CATEGORIA"_s);
        m_db->exec(u"INSERT INTO CATEGORIA (ID, NOME, VALOR, ADCIONAL) VALUES (1, 'CASAL', 50, 20)"_s);
        m_db->exec(u"INSERT INTO CATEGORIA (ID, NOME, VALOR, ADCIONAL) VALUES (2, 'LUXO', 90.5, 30)"_s);
        m_db->exec(u"SET GENERATOR CATEGORIA TO 2"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        // The prompt answers are dropped before the fixture, the reverse of the order they were
        // created in.
        m_prompts.reset();
        m_fx.reset();
    }

    void shape()
    {
        // The window opens on the first category by id, so the edit fields hold category 1.
        auto w = shownWindow<TFormCategoria>(m_fx->logon);
        WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Cadastro Categorias de Hospedagem"_s);
        QCOMPARE(d.find<QToolButton>(TFormCategoria::Names::newRecord)->text(), u"Novo "_s);
        QCOMPARE(d.find<QToolButton>(TFormCategoria::Names::deleteRecord)->text(), u"Exluir"_s);
        QCOMPARE(d.find<QToolButton>(TFormCategoria::Names::close)->text(), u"Retornar"_s);
        QCOMPARE(d.find<QPushButton>(TFormCategoria::Names::save)->text(), u"Confirmar e Salvar"_s);
        QCOMPARE(d.label(TFormCategoria::Names::codeCaption), u"Codigo"_s);
        QCOMPARE(d.label(TFormCategoria::Names::descriptionCaption), u"Descrição"_s);
        // The code comes from the generator, so the field is read-only.
        QVERIFY(d.find<QLineEdit>(TFormCategoria::Names::code)->isReadOnly());
        QCOMPARE(d.find<QLineEdit>(TFormCategoria::Names::description)->maxLength(), 40);
        auto *grid = d.find<QTableView>(TFormCategoria::Names::recordGrid);
        const QAbstractItemModel *m = grid->model();
        const QStringList titles{u"Codigo"_s, u"DESCRIÇÂO"_s, u"VALOR"_s, u"ADCIONAL"_s, u"PERNOITE"_s};
        for (int c = 0; c < titles.size(); ++c)
            QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), titles.at(c));
        // Row 1 is category 2: its price of 90.5 is shown with a comma and two decimals.
        QCOMPARE(m->index(1, 2).data().toString(), u"90,50"_s);
        QCOMPARE(m->index(1, 3).data().toString(), u"30,00"_s);
        QCOMPARE(d.text(TFormCategoria::Names::description), u"CASAL"_s);
        QCOMPARE(d.text(TFormCategoria::Names::basePrice), u"50,00"_s);
        QCOMPARE(d.text(TFormCategoria::Names::extraPrice), u"20,00"_s);
        QCOMPARE(d.label(TFormCategoria::Names::nightPriceCaption), u"Valor Pernoite"_s);
        QCOMPARE(d.text(TFormCategoria::Names::nightPrice), QString()); // sells no night
    }

    // The night price of the overnight rate: the same keys and two
    // decimals as the other prices; emptied, the category sells no night.
    void nightPrice()
    {
        auto w = shownWindow<TFormCategoria>(m_fx->logon);
        WindowDriver d(w.get());
        // Typing "8a5.5,0" gives "85,50". The letter is dropped, the point becomes the comma, the
        // later comma is refused as a second one, and the rest is kept.
        auto *noite = d.find<QLineEdit>(TFormCategoria::Names::nightPrice);
        noite->setFocus();
        QTest::keyClicks(noite, u"8a5.5,0"_s);
        QCOMPARE(noite->text(), u"85,50"_s);
        d.click(TFormCategoria::Names::save);
        QCOMPARE(m_prompts->messages(), QStringList());
        // The shown text is stored as a number, 85.5, and the field and the grid then show it with
        // two decimals.
        QCOMPARE(m_db->scalar(u"SELECT PERNOITE FROM CATEGORIA WHERE ID = 1"_s).toDouble(), 85.5);
        QCOMPARE(noite->text(), u"85,50"_s);
        auto *grid = d.find<QTableView>(TFormCategoria::Names::recordGrid);
        // Column 4 is the night price column of the grid.
        QCOMPARE(grid->model()->index(0, 4).data().toString(), u"85,50"_s);

        // Emptying the field and saving stores null, not zero, and raises no message.
        noite->selectAll();
        QTest::keyClick(noite, Qt::Key_Backspace);
        d.click(TFormCategoria::Names::save);
        QCOMPARE(m_prompts->messages(), QStringList());
        QVERIFY(m_db->scalar(u"SELECT PERNOITE FROM CATEGORIA WHERE ID = 1"_s).isNull());
    }

    // The grid by keyboard: arrows choose the record, Tab and Shift+Tab
    // leave the grid (a list of records, not cells); a price column is as
    // wide as the prices it shows.
    void gridByKeyboard()
    {
        // A third category with a four-digit price gives the price columns something wide to fit.
        m_db->exec(u"INSERT INTO CATEGORIA (ID, NOME, VALOR, ADCIONAL) VALUES (3, 'SUITE MASTER', 1500.5, 30)"_s);
        auto w = shownWindow<TFormCategoria>(m_fx->logon);
        WindowDriver d(w.get());
        auto *grid = d.find<QTableView>(TFormCategoria::Names::recordGrid);
        grid->setFocus();
        // Focus arrives through the event loop, so the test waits for it before sending keys.
        QTRY_VERIFY(grid->hasFocus());
        // Down moves from the first record to the second, and the edit fields follow the chosen
        // record.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(d.text(TFormCategoria::Names::description), u"LUXO"_s);
        // Shift+Tab from the grid lands on the save button, so the grid comes right after it in
        // the tab order.
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(d.find<QPushButton>(TFormCategoria::Names::save)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        QCOMPARE(d.text(TFormCategoria::Names::description), u"LUXO"_s); // Tab moved no record
        // Columns 2 to 4 are the three prices. Each must be at least as wide as its contents ask
        // for.
        for (int c : {2, 3, 4})
            QVERIFY2(grid->columnWidth(c) >= static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(c),
                     qPrintable(QString::number(c)));
    }

    // tipoTaxa 5 gives the daily captions. The other values shown give hourly ones: 0 gives
    // "(01h)", 3 gives "(04h)", and 1, used in the second half of the test, gives "(02h)".
    void priceCaptionsFollowTheMode_data()
    {
        QTest::addColumn<int>("tipoTaxa");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("extra");
        QTest::newRow("daily (5)") << 5 << u"Valor 1 diaria"_s << u"Demais diarias"_s;
        QTest::newRow("one hour (0)") << 0 << u"Valor período mínimo (01h)"_s << u"Demais horas"_s;
        QTest::newRow("four hours (3)") << 3 << u"Valor período mínimo (04h)"_s << u"Demais horas"_s;
    }
    void priceCaptionsFollowTheMode()
    {
        QFETCH(int, tipoTaxa);
        QFETCH(QString, base);
        QFETCH(QString, extra);
        // The mode is stored on the EMPRESA row before the window is first shown.
        m_db->exec(u"UPDATE EMPRESA SET TIPOTAXA = :t"_s, {{"t", tipoTaxa}});
        auto w = shownWindow<TFormCategoria>(m_fx->logon);
        WindowDriver d(w.get());
        QCOMPARE(d.label(TFormCategoria::Names::basePriceCaption), base);
        QCOMPARE(d.label(TFormCategoria::Names::extraPriceCaption), extra);
        // Read again each time the window is shown.
        w->hide();
        // While the window is hidden, the mode switches to the other kind: 5 becomes 1 and any
        // other value becomes 5. The captions can then only be right if they are read again when
        // the window is shown.
        m_db->exec(u"UPDATE EMPRESA SET TIPOTAXA = :t"_s, {{"t", tipoTaxa == 5 ? 1 : 5}});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(d.label(TFormCategoria::Names::basePriceCaption),
                 tipoTaxa == 5 ? u"Valor período mínimo (02h)"_s : u"Valor 1 diaria"_s);
        QCOMPARE(d.label(TFormCategoria::Names::extraPriceCaption),
                 tipoTaxa == 5 ? u"Demais horas"_s : u"Demais diarias"_s);
    }

    // Each row gives the characters typed into the base price, the text shown right after typing,
    // and the two-decimal text shown and stored after saving.
    void priceKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored"); // after saving, two decimals
        QTest::newRow("comma") << u"12,5"_s << u"12,5"_s << u"12,50"_s;
        QTest::newRow("letter ignored") << u"1a2,x5"_s << u"12,5"_s << u"12,50"_s;
        QTest::newRow("second comma ignored") << u"1,2,3"_s << u"1,23"_s << u"1,23"_s;
        QTest::newRow("point taken as the comma") << u"7.25"_s << u"7,25"_s << u"7,25"_s;
        QTest::newRow("point after a comma ignored") << u"7,2.5"_s << u"7,25"_s << u"7,25"_s;
        // In this row "\b" stands for one Backspace press, which priceKeys replays.
        QTest::newRow("backspace") << u"99\b8"_s << u"98"_s << u"98,00"_s;
    }
    void priceKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        auto w = shownWindow<TFormCategoria>(m_fx->logon);
        WindowDriver d(w.get());
        // The new record takes id 3 from the generator. The description typed in small letters is
        // stored in capitals.
        d.click(TFormCategoria::Names::newRecord);
        QTest::keyClicks(d.find<QLineEdit>(TFormCategoria::Names::description), u"suite"_s);
        auto *valor = d.find<QLineEdit>(TFormCategoria::Names::basePrice);
        valor->setFocus();
        // Characters go one at a time so that "\b" becomes a real Backspace press instead of text.
        for (const QChar c : typed) {
            if (c == u'\b')
                QTest::keyClick(valor, Qt::Key_Backspace);
            else
                QTest::keyClicks(valor, QString(c));
        }
        QCOMPARE(valor->text(), shown);
        d.click(TFormCategoria::Names::save);
        QCOMPARE(m_prompts->messages(), QStringList());
        // The extra price was never typed, so it is stored as 0,00.
        QCOMPARE(categories(*m_db).last(), u"3 SUITE %1 0,00"_s.arg(stored));
        QCOMPARE(valor->text(), stored);
    }

    // A save with no description is refused with a message. The form stays on the new record with
    // its typed values, and nothing is inserted.
    void failedSaveIsTold()
    {
        auto w = shownWindow<TFormCategoria>(m_fx->logon);
        WindowDriver d(w.get());
        d.click(TFormCategoria::Names::newRecord);
        QTest::keyClicks(d.find<QLineEdit>(TFormCategoria::Names::basePrice), u"10"_s);
        d.click(TFormCategoria::Names::save); // no description
        QCOMPARE(m_prompts->messages(), QStringList{u"Preencha \"Descrição\". Nada foi gravado."_s});
        QVERIFY(w->isNew());
        QCOMPARE(d.text(TFormCategoria::Names::basePrice), u"10"_s); // kept to correct
        // Still only the two categories from init.
        QCOMPARE(categories(*m_db).size(), 2);
    }

    // Each row gives how many rooms use category 1, the prompts expected in order, and how many
    // categories remain. With rooms present, the delete is refused after the confirmation; with
    // none, one category is left.
    void deleteRefusedWhileRoomsUseIt_data()
    {
        QTest::addColumn<int>("rooms");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("left");
        QTest::newRow("two rooms") << 2
                                   << QStringList{u"Deseja Excluir Esse Registro  ?"_s,
                                                  u"Este registro é usado por 2 apartamento(s) e não pode ser excluído."_s}
                                   << 2;
        QTest::newRow("no room") << 0 << QStringList{u"Deseja Excluir Esse Registro  ?"_s} << 1;
    }
    void deleteRefusedWhileRoomsUseIt()
    {
        QFETCH(int, rooms);
        QFETCH(QStringList, messages);
        QFETCH(int, left);
        // Every room is put in category 1, the category shown when the window opens and the one
        // the delete targets.
        for (int i = 1; i <= rooms; ++i)
            m_db->exec(u"INSERT INTO QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO) VALUES (:c, 'Q', 1, 0)"_s,
                       {{"c", fourDigits(i)}});
        auto w = shownWindow<TFormCategoria>(m_fx->logon);
        WindowDriver d(w.get());
        // Answering yes to the confirmation is what lets the check for rooms, or the deletion,
        // take place.
        m_prompts->yes();
        d.click(TFormCategoria::Names::deleteRecord);
        QCOMPARE(m_prompts->messages(), messages);
        QCOMPARE(categories(*m_db).size(), left);
        // The first prompt is the confirmation; its title is checked.
        QCOMPARE(m_prompts->titles().first(), u"ATENÇÃO"_s);
    }

    // A board heading shows the category name. After a rename in the category window and its
    // close, the heading on the main window must show the new name.
    void boardFollowsAfterTheWindow()
    {
        m_db->exec(u"INSERT INTO QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO) VALUES ('0001', 'UM', 1, 0)"_s);
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        TFormPrincipal::liveHeartbeatMs() = 0;
        TFormPrincipal principal(m_fx->logon);
        principal.resize(1000, 700);
        principal.show();
        // The board fills through the event loop, so the test waits up to 5 seconds for the single
        // room's tile.
        QVERIFY(QTest::qWaitFor([&] { return principal.board()->tiles().size() == 1; }, 5000));
        QCOMPARE(principal.board()->headings().at(0)->text(), u"CASAL"_s);
        QToolButton *command = principal.command(TFormPrincipal::Names::roomCategoriesCommand);
        QCOMPARE(command->text(), u"Tipos de Quartos"_s);
        QVERIFY(command->isEnabled());
        // This handler runs inside the command click. It replaces the description, saves, then
        // closes the window, all before the click returns.
        m_prompts->window(TFormCategoria::Names::window, [](WindowDriver &d) {
            auto *nome = d.find<QLineEdit>(TFormCategoria::Names::description);
            nome->selectAll();
            QTest::keyClicks(nome, u"casal luxo"_s);
            d.click(TFormCategoria::Names::save);
            d.click(TFormCategoria::Names::close);
        });
        QTest::mouseClick(command, Qt::LeftButton);
        QCOMPARE(m_prompts->windows(), QStringList{TFormCategoria::Names::window});
        // The name typed in small letters reaches the heading in capitals once the window has
        // closed.
        QCOMPARE(principal.board()->headings().at(0)->text(), u"CASAL LUXO"_s);
    }
};

QTEST_MAIN(TestFormCategoria)
#include "test_formcategoria.moc"
