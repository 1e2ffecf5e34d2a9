// The rooms window driven by object name on a real database: its shape,
// the code field (12 -> 0012, the room found, "Apartamento não cadastrado,
// Cadastra?" answered both ways, a bad code told), the maintenance rules,
// a new room added by typing its code, deletion refused for a room in use,
// the name search, the first focus and keyboard order, what was typed
// dropped by a move, an empty table, and the board rebuilt when the window
// closes.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "gui/main/formprincipal.h"
#include "gui/main/roomboard.h"
#include "gui/registries/formquartos.h"
#include "gui/registries/searchpanel.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

namespace {

// "CODIGO NOME CATEGORIA BLOQUEADO" of every room, by code.
QStringList rooms(Database &db)
{
    QStringList out;
    // Ordering by CODIGO, then ID, gives a stable list to compare whole. A NULL BLOQUEADO is
    // written as "null", so it cannot be taken for an empty value. For example, seed room 0002
    // reads "0002 DOIS 2 1".
    const ResultSet rs = db.select(u"SELECT CODIGO, NOME, CATEGORIA, BLOQUEADO FROM QUARTOS ORDER BY CODIGO, ID"_s);
    for (int r = 0; r < rs.rowCount(); ++r)
        out << u"%1 %2 %3 %4"_s.arg(rs.text(r, u"CODIGO"_s), rs.text(r, u"NOME"_s), rs.text(r, u"CATEGORIA"_s),
                                    rs.isNull(r, u"BLOQUEADO"_s) ? u"null"_s : rs.text(r, u"BLOQUEADO"_s));
    return out;
}

// Leaves the code field as the operator does: focus in it, the code typed
// over what it held, then Enter (which moves on like Tab).
void typeCode(WindowDriver &d, const QString &code)
{
    // retype replaces what the code field held. Return then moves the focus on, which is when the
    // window looks the code up.
    d.retype(TFormQuartos::Names::code, code);
    d.key(TFormQuartos::Names::code, Qt::Key_Return);
}

} // namespace

// Each test gets a fresh fixture and the same seed of two categories and four rooms. So every test
// starts from the same data, whatever the previous test wrote or deleted.
class TestFormQuartos : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    // Holds the queued answers to the window's message boxes and records what was asked. It is
    // made per test, so prompts from one test never show up in the next.
    std::unique_ptr<PromptAnswers> m_prompts;

private slots:
    void init()
    {
        // Made in init, not initTestCase, so that deleted or added rooms do not carry over.
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_db->exec(u"DELETE FROM QUARTOS"_s);
        m_db->exec(u"DELETE FROM CATEGORIA"_s);
        m_db->exec(u"INSERT INTO CATEGORIA (ID, NOME, VALOR, ADCIONAL) VALUES (1, 'CASAL', 50, 20)"_s);
        // This name is longer than 15 characters, so shape can see it cut short in the grid.
        m_db->exec(u"INSERT INTO CATEGORIA (ID, NOME, VALOR, ADCIONAL) VALUES (2, 'LUXO COM VISTA PARA O MAR', 90, 30)"_s);
        m_db->exec(u"SET GENERATOR CATEGORIA TO 2"_s);
        // Each tuple is CODIGO, NOME, CATEGORIA, BLOQUEADO, NOTA. Going by the tests' row names,
        // BLOQUEADO 0 is free, 1 occupied, 2 cleaning and 3 maintenance, so the four rooms cover
        // one of each. NOTA 17 on 0002 is checked later to survive a save.
        const char *const seed[] = {
            "('0001', 'UM', 1, 0, 0)", "('0002', 'DOIS', 2, 1, 17)", "('0003', 'TRES', 1, 3, 0)",
            "('0012', 'DOZE', 2, 2, 0)"};
        for (const char *values : seed)
            m_db->exec(u"INSERT INTO QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO, NOTA) VALUES "_s
                       + QString::fromLatin1(values));
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        // The prompt answers are released before the fixture, the reverse of the order in which
        // they were made.
        m_prompts.reset();
        m_fx.reset();
    }

    // Checks captions, field limits, the grid's columns, the empty first state, and when
    // "Confirmar e Salvar" is on. It ends with navigator moves that raise no prompt.
    void shape()
    {
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Cadastro de Apartamentos"_s);
        QCOMPARE(d.find<QToolButton>(TFormQuartos::Names::newRecord)->text(), u"Novo Apto"_s);
        QCOMPARE(d.find<QToolButton>(TFormQuartos::Names::deleteRecord)->text(), u"Exluir"_s);
        QCOMPARE(d.find<QToolButton>(TFormQuartos::Names::nameSearch)->text(), u"Pesq. Nome"_s);
        QCOMPARE(d.find<QToolButton>(TFormQuartos::Names::close)->text(), u"Retornar"_s);
        QVERIFY(d.find<QWidget>(TFormQuartos::Names::navigator));
        QCOMPARE(d.label(TFormQuartos::Names::codeCaption), u"Codigo"_s);
        QCOMPARE(d.label(TFormQuartos::Names::descriptionCaption), u"Descrição"_s);
        QCOMPARE(d.label(TFormQuartos::Names::categoryCaption), u"Categorias"_s);
        QCOMPARE(d.find<QCheckBox>(TFormQuartos::Names::maintenance)->text(), u"Em Manutenção"_s);
        QCOMPARE(d.find<QLineEdit>(TFormQuartos::Names::description)->maxLength(), 40);
        auto *grid = d.find<QTableView>(TFormQuartos::Names::recordGrid);
        const QAbstractItemModel *m = grid->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), u"APTO"_s);
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), u"CATEGORIA"_s);
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), u"DESCRIÇÂO"_s);
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->index(1, 0).data().toString(), u"0002"_s);
        // The CATEGORIA column shows only the first 15 characters of "LUXO COM VISTA PARA O MAR".
        QCOMPARE(m->index(1, 1).data().toString(), u"LUXO COM VISTA "_s); // 15 characters
        QCOMPARE(m->index(1, 2).data().toString(), u"DOIS"_s);
        // Fields empty, picker showing nothing, the first room current.
        QCOMPARE(d.text(TFormQuartos::Names::code), QString());
        QCOMPARE(d.text(TFormQuartos::Names::description), QString());
        // -1 means no category is picked, although both categories are loaded.
        QCOMPARE(d.find<QComboBox>(TFormQuartos::Names::category)->currentIndex(), -1);
        QCOMPARE(d.find<QComboBox>(TFormQuartos::Names::category)->count(), 2);
        // Row 0 is current in the grid while the fields stay empty: the window does not load a
        // room until the operator moves.
        QCOMPARE(grid->currentIndex().row(), 0);
        // "Confirmar e Salvar" only while the code holds something.
        auto *salvar = d.find<QPushButton>(TFormQuartos::Names::save);
        QCOMPARE(salvar->text(), u"Confirmar e Salvar"_s);
        QVERIFY(!salvar->isEnabled());
        // A lone space does not count as a code; the button turns on only once "1" is typed.
        QTest::keyClicks(d.find<QLineEdit>(TFormQuartos::Names::code), u" "_s);
        QVERIFY(!salvar->isEnabled());
        QTest::keyClicks(d.find<QLineEdit>(TFormQuartos::Names::code), u"1"_s);
        QVERIFY(salvar->isEnabled());
        // The navigator and the grid show a room in the fields.
        d.click(TFormQuartos::Names::last);
        QCOMPARE(d.text(TFormQuartos::Names::code), u"0012"_s);
        QCOMPARE(d.text(TFormQuartos::Names::description), u"DOZE"_s);
        QCOMPARE(d.find<QComboBox>(TFormQuartos::Names::category)->currentText(), u"LUXO COM VISTA PARA O MAR"_s);
        d.click(TFormQuartos::Names::previous);
        QCOMPARE(d.text(TFormQuartos::Names::code), u"0003"_s);
        // 0003 is seeded with BLOQUEADO 3, which shows as a ticked box.
        QVERIFY(d.find<QCheckBox>(TFormQuartos::Names::maintenance)->isChecked());
        QCOMPARE(m_prompts->asked().size(), 0);
        d.click(TFormQuartos::Names::close);
        QVERIFY(!w->isVisible());
    }

    // The code takes the keyboard first; with a room shown, Tab goes
    // through the entries to "Confirmar e Salvar", the grid and back to the
    // code (the bar's buttons never take the keyboard).
    void firstFocusAndKeyboardOrder()
    {
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        // QTRY_COMPARE polls, because the code may take the keyboard only after the window's
        // events have run.
        QTRY_COMPARE(QApplication::focusWidget(), d.find<QWidget>(TFormQuartos::Names::code));
        // Tabbing away from "1" shows room 0001, which is why the description reads UM after the
        // loop.
        QTest::keyClicks(QApplication::focusWidget(), u"1"_s);
        QStringList order;
        // Six Tabs go once round the whole chain and land back on the code, so the toolbar's
        // buttons cannot be in it.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QCOMPARE(order, (QStringList{TFormQuartos::Names::description, TFormQuartos::Names::category,
                                     TFormQuartos::Names::maintenance, TFormQuartos::Names::save,
                                     TFormQuartos::Names::recordGrid, TFormQuartos::Names::code}));
        QCOMPARE(d.text(TFormQuartos::Names::description), u"UM"_s);
        QCOMPARE(m_prompts->asked().size(), 0);
    }

    // Each row types a code after room 0001 is shown. "12" is padded to 0012 and found, showing
    // category 2 and an enabled, unticked box. "2" finds the occupied 0002, whose box is disabled.
    // "99" is unknown and asks "Cadastra?": Não empties the fields and keeps the focus on the
    // code, while Sim pads the code to 0099 and keeps 0001's UM and CASAL.
    void codeField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer"); // to "Cadastra?"; empty: not asked
        QTest::addColumn<QString>("code");   // the code field afterwards
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<bool>("boxEnabled");
        QTest::addColumn<bool>("boxTicked");
        QTest::addColumn<QString>("focus"); // where the focus is afterwards
        const QString codeField(TFormQuartos::Names::code);
        const QString description(TFormQuartos::Names::description);
        QTest::newRow("12 -> 0012, cleaning") << u"12"_s << QString() << u"0012"_s << u"DOZE"_s
                                             << u"LUXO COM VISTA PARA O MAR"_s << true << false << description;
        QTest::newRow("occupied: box off and disabled")
            << u"2"_s << QString() << u"0002"_s << u"DOIS"_s << u"LUXO COM VISTA PARA O MAR"_s << false << false
            << description;
        QTest::newRow("maintenance: box ticked")
            << u"0003"_s << QString() << u"0003"_s << u"TRES"_s << u"CASAL"_s << true << true << description;
        QTest::newRow("unknown, Não clears") << u"99"_s << u"N"_s << QString() << QString() << QString() << true
                                            << false << codeField;
        QTest::newRow("unknown, Sim keeps the code")
            << u"99"_s << u"S"_s << u"0099"_s << u"UM"_s << u"CASAL"_s << true << false << description;
    }
    void codeField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QString, code);
        QFETCH(QString, nome);
        QFETCH(QString, categoria);
        QFETCH(bool, boxEnabled);
        QFETCH(bool, boxTicked);
        QFETCH(QString, focus);
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        // Room 0001 is shown first (its description and category stay for
        // a new code).
        auto *grid = d.find<QTableView>(TFormQuartos::Names::recordGrid);
        // Clicking column 2 of row 0 shows room 0001, so a new code has a description and category
        // to keep.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
        QCOMPARE(d.text(TFormQuartos::Names::description), u"UM"_s);
        // The answer is queued before the code is left, because the question is asked during that
        // step.
        if (!answer.isEmpty())
            m_prompts->answer(answer);
        typeCode(d, typed);
        QCOMPARE(m_prompts->messages(),
                 answer.isEmpty() ? QStringList() : QStringList{u"Apartamento não cadastrado, Cadastra?"_s});
        if (!answer.isEmpty())
            QCOMPARE(m_prompts->titles(), QStringList{u"ATENÇÃO"_s});
        QCOMPARE(d.text(TFormQuartos::Names::code), code);
        // With Não the description is cleared, so the nome column does not apply to that row.
        QCOMPARE(d.text(TFormQuartos::Names::description), answer == u"N"_s ? QString() : nome);
        QCOMPARE(d.find<QComboBox>(TFormQuartos::Names::category)->currentText(), categoria);
        QCOMPARE(d.find<QCheckBox>(TFormQuartos::Names::maintenance)->isEnabled(), boxEnabled);
        QCOMPARE(d.find<QCheckBox>(TFormQuartos::Names::maintenance)->isChecked(), boxTicked);
        // The focus lands on the description after a found or accepted code, but stays on the code
        // after Não.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        // Nothing is written by leaving the code field.
        QCOMPARE(rooms(*m_db).size(), 4);
    }

    void badCodeIsTold()
    {
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        // A code with a space inside is refused with a single message, and the focus goes back to
        // the code.
        typeCode(d, u"1 2"_s);
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY2(m_prompts->messages().at(0).contains(u"sem espaços entre eles"_s), qPrintable(m_prompts->messages().at(0)));
        QCOMPARE(QApplication::focusWidget(), d.find<QWidget>(TFormQuartos::Names::code));
        // A refused code is not saved: the button waits for a new code.
        auto *salvar = d.find<QPushButton>(TFormQuartos::Names::save);
        QVERIFY(!salvar->isEnabled());
        // Clicking the disabled button must neither save nor raise a second message.
        d.click(TFormQuartos::Names::save);
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(rooms(*m_db).size(), 4);
        // Corrected, it is looked at again (and found) when the button takes the focus.
        auto *edit = d.find<QLineEdit>(TFormQuartos::Names::code);
        edit->selectAll();
        QTest::keyClicks(edit, u"12"_s);
        // The button turns on again only once the code has changed.
        QVERIFY(salvar->isEnabled());
        // Taking the focus looks up 12, which finds 0012 without a question. So the message count
        // stays at one, and 0012 keeps its stored values.
        d.click(TFormQuartos::Names::save);
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(d.text(TFormQuartos::Names::code), u"0012"_s);
        QCOMPARE(d.text(TFormQuartos::Names::description), u"DOZE"_s);
        QVERIFY(rooms(*m_db).contains(u"0012 DOZE 2 2"_s));
    }

    // Rows trace BLOQUEADO through one save. Ticking the box stores 3, and unticking a maintenance
    // room stores 0. Leaving the box alone keeps the stored value, so cleaning room 0012, saved
    // with an unticked box, stays 2 rather than becoming 0.
    void maintenanceRules_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("toggle"); // click "Em Manutenção" before saving
        QTest::addColumn<QString>("stored");
        QTest::newRow("maintenance saved unticked -> free") << u"3"_s << true << u"0003 TRES 1 0"_s;
        QTest::newRow("free ticked -> maintenance") << u"1"_s << true << u"0001 UM 1 3"_s;
        QTest::newRow("cleaning ticked -> maintenance") << u"12"_s << true << u"0012 DOZE 2 3"_s;
        QTest::newRow("cleaning saved as it is") << u"12"_s << false << u"0012 DOZE 2 2"_s;
        QTest::newRow("maintenance saved ticked") << u"3"_s << false << u"0003 TRES 1 3"_s;
    }
    void maintenanceRules()
    {
        QFETCH(QString, code);
        QFETCH(bool, toggle);
        QFETCH(QString, stored);
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        // Leaving the code loads that room, so the save below updates a stored room.
        typeCode(d, code);
        if (toggle)
            d.click(TFormQuartos::Names::maintenance);
        d.click(TFormQuartos::Names::save);
        QCOMPARE(m_prompts->messages(), QStringList());
        QVERIFY(rooms(*m_db).contains(stored));
        // There are still four rooms: saving a found room updates it and adds none.
        QCOMPARE(rooms(*m_db).size(), 4);
    }

    void occupiedRoomKeepsItsState()
    {
        // Checks that the description and category change while BLOQUEADO stays 1 (box disabled)
        // and NOTA keeps its 17. So the save writes only what the window edits.
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        typeCode(d, u"2"_s);
        QVERIFY(!d.find<QCheckBox>(TFormQuartos::Names::maintenance)->isEnabled());
        auto *nome = d.find<QLineEdit>(TFormQuartos::Names::description);
        nome->selectAll();
        QTest::keyClicks(nome, u"dois reformado"_s);
        d.find<QComboBox>(TFormQuartos::Names::category)->setCurrentIndex(0); // CASAL
        d.click(TFormQuartos::Names::save);
        // "dois reformado" is stored in upper case, and CASAL is stored as category 1.
        QVERIFY(rooms(*m_db).contains(u"0002 DOIS REFORMADO 1 1"_s));
        QCOMPARE(m_db->scalar(u"SELECT NOTA FROM QUARTOS WHERE CODIGO = '0002'"_s).toInt(), 17);
    }

    // Moving to another room, whichever way, drops what was typed: nothing
    // is written and the room moved to shows as stored ("Novo Apto" keeps
    // the description and category for rooms alike).
    void movingDropsWhatWasTyped_data()
    {
        // There are three ways to move: the navigator's next, a click on grid row 1, or Novo Apto.
        // The first two land on 0002; Novo Apto empties the code but keeps the typed description,
        // shown as OUTRO.
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("code"); // the code field afterwards
        QTest::addColumn<QString>("nome");
        QTest::newRow("navigator") << QString(TFormQuartos::Names::next) << u"0002"_s << u"DOIS"_s;
        QTest::newRow("grid") << QString(TFormQuartos::Names::recordGrid) << u"0002"_s << u"DOIS"_s;
        QTest::newRow("Novo Apto") << QString(TFormQuartos::Names::newRecord) << QString() << u"OUTRO"_s;
    }
    void movingDropsWhatWasTyped()
    {
        QFETCH(QString, move);
        QFETCH(QString, code);
        QFETCH(QString, nome);
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        const QStringList before = rooms(*m_db);
        // Shows room 0001, then changes its description, category and box; none of these may reach
        // the database.
        typeCode(d, u"1"_s);
        auto *edit = d.find<QLineEdit>(TFormQuartos::Names::description);
        edit->selectAll();
        QTest::keyClicks(edit, u"outro"_s);
        d.find<QComboBox>(TFormQuartos::Names::category)->setCurrentIndex(1);
        d.click(TFormQuartos::Names::maintenance);
        if (move == TFormQuartos::Names::recordGrid) {
            auto *grid = d.find<QTableView>(move);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(1, 2)).center());
        } else {
            d.click(move);
        }
        QCOMPARE(d.text(TFormQuartos::Names::code), code);
        QCOMPARE(d.text(TFormQuartos::Names::description), nome);
        QCOMPARE(m_prompts->asked().size(), 0);
        // Comparing the whole list with the one taken before the changes proves that no room was
        // written.
        QCOMPARE(rooms(*m_db), before);
    }

    void newRoomByItsCode()
    {
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        // The navigator starts on the first room without showing it (its
        // "first" is off): a click on the grid shows it.
        QVERIFY(!d.find<QToolButton>(TFormQuartos::Names::first)->isEnabled());
        auto *grid = d.find<QTableView>(TFormQuartos::Names::recordGrid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
        QCOMPARE(d.text(TFormQuartos::Names::code), u"0001"_s);
        // Novo Apto empties only the code and gives it the keyboard; the save button waits for a
        // code.
        d.click(TFormQuartos::Names::newRecord);
        QCOMPARE(d.text(TFormQuartos::Names::code), QString());
        QCOMPARE(QApplication::focusWidget(), d.find<QWidget>(TFormQuartos::Names::code));
        QCOMPARE(d.text(TFormQuartos::Names::description), u"UM"_s); // kept for rooms alike
        QVERIFY(!d.find<QPushButton>(TFormQuartos::Names::save)->isEnabled());
        // The queued yes answers the "Cadastra?" raised when Return leaves the new code 13.
        m_prompts->yes();
        QTest::keyClicks(d.find<QLineEdit>(TFormQuartos::Names::code), u"13"_s);
        QTest::keyClick(d.find<QLineEdit>(TFormQuartos::Names::code), Qt::Key_Return);
        QCOMPARE(m_prompts->messages(), QStringList{u"Apartamento não cadastrado, Cadastra?"_s});
        QCOMPARE(rooms(*m_db).size(), 4); // nothing written yet
        // The new room takes what was kept from 0001: UM, category 1 and BLOQUEADO 0.
        d.click(TFormQuartos::Names::save);
        QVERIFY(rooms(*m_db).contains(u"0013 UM 1 0"_s));
        // It appears in the grid as the current room.
        QCOMPARE(grid->model()->rowCount(), 5);
        // After the save, the current grid row is the new room.
        QCOMPARE(grid->model()->index(grid->currentIndex().row(), 0).data().toString(), u"0013"_s);

        // A second one typed and saved straight away (the code is looked
        // at when the save button takes the focus).
        d.click(TFormQuartos::Names::newRecord);
        auto *edit2 = d.find<QLineEdit>(TFormQuartos::Names::description);
        // There is no Return here, so the code is still unchecked when save is clicked; the yes
        // must therefore be queued before the click.
        QTest::keyClicks(d.find<QLineEdit>(TFormQuartos::Names::code), u"14"_s);
        m_prompts->yes();
        d.click(TFormQuartos::Names::save);
        Q_UNUSED(edit2);
        QVERIFY(rooms(*m_db).contains(u"0014 UM 1 0"_s));
        // Two "Cadastra?" questions in all, one for 13 and one for 14.
        QCOMPARE(m_prompts->messages().size(), 2);

        // A room without a category is refused before anything is
        // written, with the focus on the category list.
        d.click(TFormQuartos::Names::newRecord);
        QTest::keyClicks(d.find<QLineEdit>(TFormQuartos::Names::code), u"15"_s);
        // Clears the category carried over from 0001, so the save has to refuse.
        d.find<QComboBox>(TFormQuartos::Names::category)->setCurrentIndex(-1);
        m_prompts->yes();
        d.click(TFormQuartos::Names::save);
        QCOMPARE(m_prompts->messages().last(),
                 u"Escolha a categoria do apartamento: é ela que dá o preço das estadias. Nada foi gravado."_s);
        QCOMPARE(QApplication::focusWidget(), d.find<QWidget>(TFormQuartos::Names::category));
        // Six rooms: the four seeded plus 0013 and 0014, and no 0015.
        QCOMPARE(rooms(*m_db).size(), 6);
    }

    // With no room yet the window opens on a new one: the code takes the
    // keyboard, there is nothing to move to or delete, and the first room
    // is added by its code.
    void firstRoomIntoAnEmptyTable()
    {
        // An empty table makes the window start on a new record rather than on a stored room.
        m_db->exec(u"DELETE FROM QUARTOS"_s);
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        QTRY_COMPARE(QApplication::focusWidget(), d.find<QWidget>(TFormQuartos::Names::code));
        // No navigator button and no delete can be used while there is no room.
        for (const QLatin1StringView button : {TFormQuartos::Names::first, TFormQuartos::Names::previous,
                                               TFormQuartos::Names::next, TFormQuartos::Names::last,
                                               TFormQuartos::Names::deleteRecord})
            QVERIFY2(!d.find<QToolButton>(button)->isEnabled(), button.data());
        QVERIFY(!d.find<QPushButton>(TFormQuartos::Names::save)->isEnabled());
        // Queued for the "Cadastra?" raised when the code 7 is left.
        m_prompts->yes();
        typeCode(d, u"7"_s);
        QTest::keyClicks(d.find<QLineEdit>(TFormQuartos::Names::description), u"sete"_s);
        d.find<QComboBox>(TFormQuartos::Names::category)->setCurrentIndex(0); // CASAL
        d.click(TFormQuartos::Names::save);
        QCOMPARE(m_prompts->messages(), QStringList{u"Apartamento não cadastrado, Cadastra?"_s});
        // The table holds only the new room, padded to 0007, with CASAL (1) and free (0).
        QCOMPARE(rooms(*m_db), QStringList{u"0007 SETE 1 0"_s});
        QCOMPARE(d.find<QTableView>(TFormQuartos::Names::recordGrid)->model()->rowCount(), 1);
        QCOMPARE(d.text(TFormQuartos::Names::code), u"0007"_s);
        // With a stored room current, delete becomes available.
        QVERIFY(d.find<QToolButton>(TFormQuartos::Names::deleteRecord)->isEnabled());
    }

    void sameCodeAddedElsewhereMeanwhile()
    {
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        d.click(TFormQuartos::Names::newRecord);
        m_prompts->yes();
        typeCode(d, u"20"_s);
        QTest::keyClicks(d.find<QLineEdit>(TFormQuartos::Names::description), u"x"_s);
        d.find<QComboBox>(TFormQuartos::Names::category)->setCurrentIndex(0);
        // Another connection adds 0020 after the window accepted 20 as new but before the save, so
        // the earlier check had passed.
        auto other = secondConnection(*m_db);
        other->exec(u"INSERT INTO QUARTOS (CODIGO, NOME, BLOQUEADO) VALUES ('0020', 'DO OUTRO', 0)"_s);
        d.click(TFormQuartos::Names::save);
        QCOMPARE(m_prompts->messages().last(), u"Já existe um apartamento com o código 0020. Nada foi gravado."_s);
        // The other connection's row has no category, which shows as nothing between two spaces;
        // it is left as that connection wrote it.
        QVERIFY(rooms(*m_db).contains(u"0020 DO OUTRO  0"_s));
        // Five rooms: the seed plus only the other connection's 0020.
        QCOMPARE(rooms(*m_db).size(), 5);
    }

    // Row 0 is the free 0001 and row 1 the occupied 0002. The free room goes on Sim, leaving 3,
    // and stays on Não. The occupied room is asked the same question, is then refused with the
    // message, and all 4 rooms stay.
    void deleteRefusedOrAsked_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("told"); // after the question; empty: nothing
        QTest::addColumn<int>("left");
        QTest::newRow("free, Sim") << 0 << u"S"_s << QString() << 3;
        QTest::newRow("free, Não") << 0 << u"N"_s << QString() << 4;
        QTest::newRow("occupied") << 1 << u"S"_s
                                  << u"O apartamento 0002 está ocupado e não pode ser excluído: a estada em andamento e o "
                                     "seu consumo ficariam sem apartamento."_s
                                  << 4;
    }
    void deleteRefusedOrAsked()
    {
        QFETCH(int, row);
        QFETCH(QString, answer);
        QFETCH(QString, told);
        QFETCH(int, left);
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        // Next, then first, makes the first room current and shown, since the window opens on it
        // with first disabled and the fields empty.
        d.click(TFormQuartos::Names::next);
        d.click(TFormQuartos::Names::first);
        if (row > 0)
            d.click(TFormQuartos::Names::next);
        m_prompts->answer(answer);
        d.click(TFormQuartos::Names::deleteRecord);
        QStringList expected{u"Deseja Excluir Esse Registro ?"_s};
        if (!told.isEmpty())
            expected << told;
        QCOMPARE(m_prompts->messages(), expected);
        QCOMPARE(rooms(*m_db).size(), left);
        // The grid is refreshed to the same count as the table.
        QCOMPARE(d.find<QTableView>(TFormQuartos::Names::recordGrid)->model()->rowCount(), left);
    }

    void searchByName()
    {
        // Two rooms share a name ('' is SQL's escaped quote) but differ in category and state, so
        // the code and the box show which one was picked.
        m_db->exec(u"INSERT INTO QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO) VALUES ('0030', 'SUITE D''AGUA', 1, 0)"_s);
        m_db->exec(u"INSERT INTO QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO) VALUES ('0031', 'SUITE D''AGUA', 2, 3)"_s);
        auto w = shownWindow<TFormQuartos>(m_fx->logon);
        WindowDriver d(w.get());
        auto *panel = d.find<SearchPanel>(TFormQuartos::Names::searchOverlay);
        QVERIFY(!panel->isVisible());
        d.click(TFormQuartos::Names::nameSearch);
        QVERIFY(panel->isVisible());
        auto *list = panel->findChild<QTableWidget *>(TFormQuartos::Names::searchList);
        // Six rooms: the four seeded plus the two added here.
        QCOMPARE(list->rowCount(), 6);
        // "d'a" keeps only the two SUITE D'AGUA rows, listed by code.
        QTest::keyClicks(panel->entry(), u"d'a"_s);
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->item(0, 0)->text(), u"0030"_s);
        QCOMPARE(list->item(1, 1)->text(), u"SUITE D'AGUA"_s);
        // The second of two rooms alike is the one picked.
        const QPoint second = list->visualItemRect(list->item(1, 1)).center();
        // Row 1 is selected and then double-clicked; the pick must be 0031, not the first of the
        // two equal names.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
        QVERIFY(!panel->isVisible());
        QCOMPARE(d.text(TFormQuartos::Names::code), u"0031"_s);
        // The ticked box confirms 0031 (BLOQUEADO 3) rather than 0030 (BLOQUEADO 0).
        QVERIFY(d.find<QCheckBox>(TFormQuartos::Names::maintenance)->isChecked());
        QCOMPARE(m_prompts->asked().size(), 0);
    }

    void boardRebuiltAfterTheWindow_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("level 0") << 0;
        QTest::newRow("level 1") << 1;
    }
    void boardRebuiltAfterTheWindow()
    {
        QFETCH(int, level);
        // The operator's level decides whether the rooms command can be used; session() is shared,
        // so each row sets it.
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = level;
        TFormPrincipal::liveHeartbeatMs() = 0;
        TFormPrincipal principal(m_fx->logon);
        principal.resize(1000, 700);
        principal.show();
        // Waits up to 5000 ms for one tile per seeded room.
        QVERIFY(QTest::qWaitFor([&] { return principal.board()->tiles().size() == 4; }, 5000));
        QToolButton *command = principal.command(TFormPrincipal::Names::roomsCommand);
        QCOMPARE(command->text(), u"Cadastro Quarto"_s);
        QVERIFY(principal.commandAvailable(TFormPrincipal::Names::roomsCommand));
        // The command is listed at both levels but enabled only at level 0, so level 1 ends here.
        QCOMPARE(command->isEnabled(), level == 0);
        if (level != 0)
            return;
        // The yes answers the "Cadastra?" raised when save takes the focus with 13 typed.
        m_prompts->yes();
        // Runs when the command opens the rooms window: it adds 0013 TREZE with CASAL, then closes
        // the window.
        m_prompts->window(TFormQuartos::Names::window, [](WindowDriver &d) {
            d.click(TFormQuartos::Names::newRecord);
            QTest::keyClicks(d.find<QLineEdit>(TFormQuartos::Names::code), u"13"_s);
            QTest::keyClicks(d.find<QLineEdit>(TFormQuartos::Names::description), u"treze"_s);
            d.find<QComboBox>(TFormQuartos::Names::category)->setCurrentIndex(0);
            d.click(TFormQuartos::Names::save);
            d.click(TFormQuartos::Names::close);
        });
        QTest::mouseClick(command, Qt::LeftButton);
        QCOMPARE(m_prompts->windows(), QStringList{QString(TFormQuartos::Names::window)});
        QVERIFY(rooms(*m_db).contains(u"0013 TREZE 1 0"_s));
        // The board was built again at once: the new room's tile is there.
        QCOMPARE(principal.board()->tiles().size(), 5);
        // The new tile's picture is named after the padded code, IMG0013.
        QVERIFY(principal.board()->pictureNamed(u"IMG0013"_s));
    }
};

QTEST_MAIN(TestFormQuartos)
#include "test_formquartos.moc"
