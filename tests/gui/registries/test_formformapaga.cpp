// The payment-forms registry on the registry base, driven through the real
// window by object name on a real database: adding, editing, moving,
// refusals told to the operator, deletion asked both ways, the name search
// of the base, and the ribbon command that opens the window.
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/registries/paymentforms.h"
#include "gui/app/prompts.h"
#include "gui/app/titledwindow.h"
#include "gui/main/formprincipal.h"
#include "gui/registries/formformapaga.h"
#include "gui/registries/searchpanel.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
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

// A registry of room categories built on the base the way the next windows
// will be: amounts, a rule checked before saving, an entry of its own for
// a column, and rows that rooms refer to.
class CategoryWindow : public RegistryWindow
{
public:
    // Builds the spec for the CATEGORIA table, which also names its generator. There are four
    // fields with object names DBEdit1 to DBEdit4, and each grid title equals its column. ID
    // cannot be typed into, and NOME holds at most 40 characters in capitals. referencedBy names
    // QUARTOS.CATEGORIA and gives the word used when a delete is refused, as in "usado por 1
    // apartamento(s)".
    static registries::TableSpec table()
    {
        using namespace registries;
        TableSpec t;
        t.table = u"CATEGORIA"_s;
        t.generator = u"CATEGORIA"_s;
        // Column and object names are plain ASCII, so Latin-1 works for them; captions carry
        // accented letters and are read as UTF-8.
        auto field = [](const char *column, const char *caption, FieldKind kind, const char *objectName) {
            Field f;
            f.column = QString::fromLatin1(column);
            f.caption = QString::fromUtf8(caption);
            f.kind = kind;
            f.gridTitle = f.column;
            f.objectName = QString::fromLatin1(objectName);
            return f;
        };
        t.fields = {field("ID", "Codigo", FieldKind::Integer, "DBEdit1"), field("NOME", "Descrição", FieldKind::Text, "DBEdit2"),
                    field("VALOR", "Valor 1 Hora", FieldKind::Money, "DBEdit3"),
                    field("ADCIONAL", "Demais horas", FieldKind::Money, "DBEdit4")};
        t.fields[0].readOnly = true;
        t.fields[1].maxLength = 40;
        t.fields[1].letterCase = LetterCase::Upper;
        t.referencedBy = {{u"QUARTOS"_s, u"CATEGORIA"_s, u"apartamento(s)"_s}};
        return t;
    }

    // The window's own entry is bound to ADCIONAL before load(), so the first row shown already
    // goes through it. hooksOfTheBase checks that the entry made for the column (DBEdit4) is
    // hidden and that editor("ADCIONAL") returns this one.
    explicit CategoryWindow(Database &db) : RegistryWindow(db, table(), u"Categorias"_s)
    {
        // The additional price in an entry of the window's own.
        m_adicional = new QLineEdit(body());
        m_adicional->setObjectName(u"EditAdicional"_s);
        // The reader parses with a decimal comma and gives a null QVariant when parsing fails. The
        // writer clears the entry for null and otherwise formats with money(): the 5.0 from
        // newRecord is shown as "5,00".
        bindEditor(u"ADCIONAL"_s, m_adicional, [this]() -> QVariant {
            bool ok = false;
            const double x = parseDecimalComma(m_adicional->text(), &ok);
            return ok ? QVariant(x) : QVariant();
        }, [this](const QVariant &v) { m_adicional->setText(v.isNull() ? QString() : money(variantDouble(v))); });
        load();
    }
    QLineEdit *m_adicional = nullptr;

protected:
    // Runs before a save. A missing or non-positive VALOR throws a Refusal whose text the base
    // shows to the operator, and nothing is written (checked by the count of 0 in hooksOfTheBase).
    void validate(registries::Record &values, bool) override
    {
        if (values.value(u"VALOR"_s).isNull() || values.value(u"VALOR"_s).toDouble() <= 0)
            throw Refusal(u"Informe o valor da primeira hora."_s);
    }
    // Seeds every new row with 5.0 in ADCIONAL; it is shown as "5,00" and stored as 5.0 when the
    // row is saved.
    void newRecord(registries::Record &values) override { values.insert(u"ADCIONAL"_s, 5.0); }
};

} // namespace

// Each test starts with an empty FORMAPAGA table, the generator at 0 and a fresh set of prompt
// answers.
class TestFormFormaPaga : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    // Recreated in init and dropped in cleanup, so messages and preset answers never carry from
    // one test into the next.
    std::unique_ptr<PromptAnswers> m_prompts;

    // Lists the table as "ID NOME" lines in ID order, e.g. {"1 DINHEIRO", "2 PIX"}, so a
    // comparison shows both the numbers and the text.
    QStringList stored()
    {
        QStringList out;
        const ResultSet rs = m_db->select(u"SELECT ID, NOME FROM FORMAPAGA ORDER BY ID"_s);
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, u"ID"_s) + u" "_s + rs.text(r, u"NOME"_s);
        return out;
    }
    // Numbers rows from the current highest ID plus one and then moves the generator to the last
    // one used. On an empty table {"DINHEIRO", "PIX"} gets IDs 1 and 2 and the generator ends at
    // 2, so the window's next saved row draws 3.
    void insertForms(std::initializer_list<const char *> names)
    {
        int id = variantInt(m_db->scalar(u"SELECT COALESCE(MAX(ID), 0) FROM FORMAPAGA"_s));
        for (const char *n : names)
            m_db->exec(u"INSERT INTO FORMAPAGA (ID, NOME) VALUES (:id, :nome)"_s,
                       {{"id", ++id}, {"nome", QString::fromUtf8(n)}});
        m_db->exec(u"SET GENERATOR FORMAPAGA TO %1"_s.arg(id));
    }

private slots:
    void initTestCase()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
    }
    void cleanupTestCase()
    {
        m_db = nullptr;
        m_fx.reset();
    }
    // Empties the table and resets the generator, so the first row saved by the window gets code
    // 1.
    void init()
    {
        m_db->exec(u"DELETE FROM FORMAPAGA"_s);
        m_db->exec(u"SET GENERATOR FORMAPAGA TO 0"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup() { m_prompts.reset(); }

    // Two rows are loaded; the grid shows both, and the first is current.
    void shape()
    {
        insertForms({"DINHEIRO", "PIX"});
        auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
        WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Cadastro Tipos de Pagamento"_s);
        QCOMPARE(d.find<QToolButton>(TFormFormaPaga::Names::newRecord)->text(), u"Novo "_s);
        QCOMPARE(d.find<QToolButton>(TFormFormaPaga::Names::deleteRecord)->text(), u"Exluir"_s);
        QCOMPARE(d.find<QToolButton>(TFormFormaPaga::Names::close)->text(), u"Retornar"_s);
        QCOMPARE(d.find<QPushButton>(TFormFormaPaga::Names::save)->text(), u"Confirmar e Salvar"_s);
        QVERIFY(d.find<QWidget>(TFormFormaPaga::Names::navigator));
        QVERIFY(!w->findChild<QToolButton *>(
            TFormFormaPaga::Names::nameSearch)); // payment forms have no name search
        auto *grid = d.find<QTableView>(TFormFormaPaga::Names::recordGrid);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Codigo"_s);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"DESCRIÇÂO"_s);
        QCOMPARE(grid->model()->rowCount(), 2);
        // The columns are fitted to the grid: the name takes the spare width.
        QVERIFY(grid->columnWidth(1) > grid->columnWidth(0));
        // The first row is shown; the code can't be typed into.
        auto *codigo = d.find<QLineEdit>(TFormFormaPaga::Names::code);
        QCOMPARE(codigo->text(), u"1"_s);
        QVERIFY(codigo->isReadOnly());
        QCOMPARE(d.find<QLineEdit>(TFormFormaPaga::Names::description)->text(), u"DINHEIRO"_s);
        QCOMPARE(d.find<QLineEdit>(TFormFormaPaga::Names::description)->maxLength(), 40);
        QCOMPARE(grid->currentIndex().row(), 0);
        // On the first row there is nothing before it, so the navigator's previous button is
        // disabled.
        QVERIFY(!d.find<QToolButton>(TFormFormaPaga::Names::previous)->isEnabled());
        d.press(TFormFormaPaga::Names::close);
        QVERIFY(!w->isVisible());
    }

    void addAndEdit()
    {
        auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
        WindowDriver d(w.get());
        auto *codigo = d.find<QLineEdit>(TFormFormaPaga::Names::code);
        auto *nome = d.find<QLineEdit>(TFormFormaPaga::Names::description);
        // An empty table: a new row is begun at once, ready for typing.
        QTRY_VERIFY(w->isNew());
        QVERIFY(nome->isEnabled());

        // Pressing new on a row that is already new keeps it new. The code stays empty because a
        // number is drawn only when saving, after which it shows "1".
        d.press(TFormFormaPaga::Names::newRecord);
        QVERIFY(w->isNew());
        QCOMPARE(codigo->text(), QString());
        QCOMPARE(QApplication::focusWidget(), nome);
        QTest::keyClicks(nome, u"dinheiro"_s);
        QCOMPARE(nome->text(), u"DINHEIRO"_s); // shown in capitals as typed
        QCOMPARE(stored(), QStringList());     // nothing written before saving
        d.press(TFormFormaPaga::Names::save);
        QCOMPARE(stored(), QStringList{u"1 DINHEIRO"_s});
        QCOMPARE(codigo->text(), u"1"_s);
        QVERIFY(!w->isNew());

        // Enter moves on like Tab (through the tick box under the
        // description), and Enter on "Confirmar e Salvar" saves.
        d.press(TFormFormaPaga::Names::newRecord);
        QTest::keyClicks(nome, u"cartao"_s);
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QWidget>(TFormFormaPaga::Names::cashDrawer));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QPushButton>(TFormFormaPaga::Names::save));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(stored(), (QStringList{u"1 DINHEIRO"_s, u"2 CARTAO"_s}));
        QCOMPARE(d.find<QTableView>(TFormFormaPaga::Names::recordGrid)->currentIndex().row(), 1);

        // An edit is saved by moving to another row, navigator or grid.
        d.press(TFormFormaPaga::Names::first);
        QCOMPARE(nome->text(), u"DINHEIRO"_s);
        retype(nome, u"especie"_s);
        d.press(TFormFormaPaga::Names::next);
        QCOMPARE(nome->text(), u"CARTAO"_s);
        QCOMPARE(stored(), (QStringList{u"1 ESPECIE"_s, u"2 CARTAO"_s}));
        retype(nome, u"cartao de credito"_s);
        d.clickRow(TFormFormaPaga::Names::recordGrid, 0);
        QCOMPARE(codigo->text(), u"1"_s);
        QCOMPARE(stored(), (QStringList{u"1 ESPECIE"_s, u"2 CARTAO DE CREDITO"_s}));
        // None of these saves asked the operator anything.
        QCOMPARE(m_prompts->asked().size(), 0);

        // Closing drops what was not saved.
        retype(nome, u"nao fica"_s);
        // The typed "nao fica" is not written; the stored rows are those of the last save.
        d.press(TFormFormaPaga::Names::close);
        QCOMPARE(stored(), (QStringList{u"1 ESPECIE"_s, u"2 CARTAO DE CREDITO"_s}));
    }

    // The cash flag: marked forms are the ones counted in the drawer when
    // the cash is closed; shown as stored, saved as 1 or 0.
    void cashFlag()
    {
        insertForms({"DINHEIRO", "PIX"});
        m_db->exec(u"UPDATE FORMAPAGA SET DINHEIRO = 1 WHERE ID = 2"_s);
        auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
        WindowDriver d(w.get());
        auto *flag = d.find<QCheckBox>(TFormFormaPaga::Names::cashDrawer);
        // Lists "ID:value" for each row, with "-" for NULL. So "1:-" shows that row 1 was never
        // written, and "2:0" that PIX was saved unmarked.
        auto flags = [this] {
            QStringList out;
            const ResultSet rs = m_db->select(u"SELECT ID, DINHEIRO FROM FORMAPAGA ORDER BY ID"_s);
            for (int r = 0; r < rs.rowCount(); ++r)
                out << rs.text(r, u"ID"_s) + u":"_s + (rs.isNull(r, u"DINHEIRO"_s) ? u"-"_s : rs.text(r, u"DINHEIRO"_s));
            return out;
        };
        QVERIFY(!flag->isChecked()); // DINHEIRO, never marked
        // Enter from the description reaches the tick box, then moves on.
        auto *nome = d.find<QLineEdit>(TFormFormaPaga::Names::description);
        nome->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(flag));
        QTest::keyClick(flag, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != flag);
        d.press(TFormFormaPaga::Names::next);
        QVERIFY(flag->isChecked()); // PIX
        // Unticking PIX, which was stored as 1, saves it as 0. Ticking DINHEIRO afterwards stores
        // 1 where it was NULL.
        flag->click();
        d.press(TFormFormaPaga::Names::save);
        QCOMPARE(flags(), (QStringList{u"1:-"_s, u"2:0"_s}));
        d.press(TFormFormaPaga::Names::first);
        flag->click();
        d.press(TFormFormaPaga::Names::save);
        QCOMPARE(flags(), (QStringList{u"1:1"_s, u"2:0"_s}));
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void newRowLeftUnsavedLeavesNothing_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("Retornar") << QString(TFormFormaPaga::Names::close);
        QTest::newRow("close button") << QString(TitledWindow::Names::close);
        QTest::newRow("Exluir") << QString(TFormFormaPaga::Names::deleteRecord);
        QTest::newRow("navigator") << QString(TFormFormaPaga::Names::first);
    }
    // A new row left by closing, by the title band, by delete or by the navigator writes nothing.
    // The generator is still at 1 from insertForms, so no code was drawn, and no prompt is shown.
    void newRowLeftUnsavedLeavesNothing()
    {
        QFETCH(QString, leaveBy);
        insertForms({"DINHEIRO"});
        auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
        WindowDriver d(w.get());
        d.press(TFormFormaPaga::Names::newRecord);
        d.press(leaveBy);
        QCOMPARE(stored(), QStringList{u"1 DINHEIRO"_s});
        QCOMPARE(m_db->scalar(u"SELECT GEN_ID(FORMAPAGA, 0) FROM RDB$DATABASE"_s).toInt(), 1); // no number drawn
        QCOMPARE(m_prompts->asked().size(), 0);
        // Where the window stays open, it shows the stored row again instead of the discarded new
        // one.
        if (w->isVisible())
            QCOMPARE(d.find<QLineEdit>(TFormFormaPaga::Names::description)->text(), u"DINHEIRO"_s);
    }

    // With the generator at 99 the next code is 100, outside 1 to 99. With the generator at 1 the
    // code would be 2, but the name is only blank spaces. Each case is refused with its own
    // message.
    void failedSaveIsToldAndKept_data()
    {
        QTest::addColumn<int>("generator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("code over 99") << 99 << u"vale"_s << u"fora do limite de 1 a 99"_s;
        QTest::newRow("blank name") << 1 << u"  "_s << u"Preencha \"Descrição\"."_s;
    }
    void failedSaveIsToldAndKept()
    {
        QFETCH(int, generator);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        insertForms({"DINHEIRO"});
        m_db->exec(u"SET GENERATOR FORMAPAGA TO %1"_s.arg(generator));
        auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
        WindowDriver d(w.get());
        auto *nome = d.find<QLineEdit>(TFormFormaPaga::Names::description);
        d.press(TFormFormaPaga::Names::newRecord);
        QTest::keyClicks(nome, typed);
        d.press(TFormFormaPaga::Names::save);
        QCOMPARE(m_prompts->asked().size(), 1);
        QCOMPARE(m_prompts->asked().at(0).title, u"ATENÇÃO"_s);
        QVERIFY2(m_prompts->asked().at(0).text.contains(message), qPrintable(m_prompts->asked().at(0).text));
        // Nothing written, and what was typed is still there to correct.
        QCOMPARE(stored(), QStringList{u"1 DINHEIRO"_s});
        QVERIFY(w->isNew());
        // The entry turns typed letters to capitals, so upperAZ gives the text expected to remain.
        QCOMPARE(nome->text(), upperAZ(typed));
        // Moving away tries the save again and stays when it fails.
        d.press(TFormFormaPaga::Names::first);
        QCOMPARE(m_prompts->asked().size(), 2);
        QVERIFY(w->isNew());
    }

    void editOfARowDeletedElsewhere()
    {
        insertForms({"DINHEIRO", "PIX"});
        auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
        WindowDriver d(w.get());
        auto *nome = d.find<QLineEdit>(TFormFormaPaga::Names::description);
        retype(nome, u"especie"_s);
        // A second connection deletes row 1 while it is being edited here. The save then reports
        // that the row was deleted on another terminal, keeps the typed text and leaves only PIX
        // in the table.
        auto other = secondConnection(*m_db);
        other->exec(u"DELETE FROM FORMAPAGA WHERE ID = 1"_s);
        d.press(TFormFormaPaga::Names::save);
        QCOMPARE(m_prompts->asked().size(), 1);
        QVERIFY2(m_prompts->asked().at(0).text.contains(u"excluído em outro terminal"_s), qPrintable(m_prompts->asked().at(0).text));
        QCOMPARE(nome->text(), u"ESPECIE"_s);
        QCOMPARE(stored(), QStringList{u"2 PIX"_s});
    }

    // "S" deletes PIX and shows the next row, CHEQUE. "N" keeps all three rows and shows PIX
    // again, without the edit in progress.
    void deleteAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("Sim deletes") << u"S"_s << QStringList{u"1 DINHEIRO"_s, u"3 CHEQUE"_s} << u"CHEQUE"_s;
        QTest::newRow("Não keeps") << u"N"_s << QStringList{u"1 DINHEIRO"_s, u"2 PIX"_s, u"3 CHEQUE"_s} << u"PIX"_s;
    }
    void deleteAsks()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, left);
        QFETCH(QString, shownAfter);
        insertForms({"DINHEIRO", "PIX", "CHEQUE"});
        auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
        WindowDriver d(w.get());
        auto *nome = d.find<QLineEdit>(TFormFormaPaga::Names::description);
        d.press(TFormFormaPaga::Names::next);
        retype(nome, u"alterado"_s); // an edit in progress is dropped, not saved
        m_prompts->answer(answer);
        d.press(TFormFormaPaga::Names::deleteRecord);
        QCOMPARE(m_prompts->asked().size(), 1);
        QCOMPARE(m_prompts->asked().at(0).title, u"ATENÇÃO"_s);
        // The question is compared in full, including its double space before the question mark.
        QCOMPARE(m_prompts->asked().at(0).text, u"Deseja Excluir Esse Registro  ?"_s);
        QCOMPARE(stored(), left);
        QCOMPARE(nome->text(), shownAfter);
        QCOMPARE(d.find<QTableView>(TFormFormaPaga::Names::recordGrid)->model()->rowCount(), left.size());
    }

    // The window opens where the operator types: on an empty table a new
    // row is begun (typing and Enter store it), otherwise the first entry
    // of the row shown.
    void firstFocusIsWhereTheOperatorTypes()
    {
        {
            // On an empty table focus lands on the description of a new row. Keystrokes are sent
            // to whatever holds focus, and the third Enter, on the button, saves; QTRY_COMPARE
            // keeps polling until the row is counted.
            auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
            WindowDriver d(w.get());
            auto *nome = d.find<QLineEdit>(TFormFormaPaga::Names::description);
            QTRY_COMPARE(QApplication::focusWidget(), nome);
            QTest::keyClicks(QApplication::focusWidget(), u"dinheiro"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // to the tick box
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // to "Confirmar e Salvar"
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(variantInt(m_db->scalar(u"SELECT COUNT(*) FROM FORMAPAGA WHERE NOME = 'DINHEIRO'"_s)), 1);
        }
        // With one stored row, a second window shows it and focuses its description.
        auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
        WindowDriver d(w.get());
        QTRY_COMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormFormaPaga::Names::description));
        QCOMPARE(d.find<QLineEdit>(TFormFormaPaga::Names::description)->text(), u"DINHEIRO"_s);
    }

    void deleteOnAnEmptyTableAsksNothing()
    {
        auto w = shownWindow<TFormFormaPaga>(m_fx->logon);
        WindowDriver d(w.get());
        // On an empty table delete asks no question.
        d.press(TFormFormaPaga::Names::deleteRecord);
        QCOMPARE(m_prompts->asked().size(), 0);
    }

    void searchOfTheBase()
    {
        // Payment forms have no name search; the base's search panel is
        // tried on the same table with the panel switched on.
        insertForms({"DINHEIRO", "PAGAMENTO D'AGUA", "PIX", "CHEQUE"});
        // Built directly on the base with the payment-forms spec. enableSearch is called before
        // load, and the test presses the base's name search.
        RegistryWindow w(m_fx->logon, registries::paymentFormsTable(), u"Pesquisa de teste"_s);
        w.enableSearch();
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        WindowDriver d(&w);
        auto *panel = d.find<SearchPanel>(RegistryWindow::Names::searchOverlay);
        QVERIFY(!panel->isVisible());
        d.press(RegistryWindow::Names::nameSearch);
        QVERIFY(panel->isVisible());
        QCOMPARE(d.find<QLabel>(SearchPanel::Names::caption)->text(), u"Nome Pesquisa"_s);
        auto *entry = d.find<QLineEdit>(SearchPanel::Names::entry);
        auto *list = d.find<QTableWidget>(RegistryWindow::Names::searchList);
        // Column 1 holds the name, and results are ordered by name, so CHEQUE comes first among
        // the four.
        QCOMPARE(list->rowCount(), 4); // an empty entry lists them all, by name
        QCOMPARE(list->item(0, 1)->text(), u"CHEQUE"_s);

        // A quote typed is just a character; a double click picks.
        QTest::keyClicks(entry, u"d'a"_s);
        QCOMPARE(entry->text(), u"D'A"_s);
        QCOMPARE(list->rowCount(), 1);
        const QPoint cell = list->visualItemRect(list->item(0, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell); // a click alone does not pick
        QVERIFY(panel->isVisible());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(!panel->isVisible());
        QCOMPARE(d.find<QLineEdit>(TFormFormaPaga::Names::description)->text(), u"PAGAMENTO D'AGUA"_s);
        // The picked row is the second inserted, so its code is 2.
        QCOMPARE(d.find<QLineEdit>(TFormFormaPaga::Names::code)->text(), u"2"_s);

        // An edit in progress is saved before the search moves; a
        // character typed in the list picks too.
        d.retype(TFormFormaPaga::Names::description, u"agua"_s);
        d.press(RegistryWindow::Names::nameSearch);
        QCOMPARE(entry->text(), QString());
        QTest::keyClicks(entry, u"pi"_s);
        QTest::keyClick(entry, Qt::Key_Return); // to the list
        QCOMPARE(QApplication::focusWidget(), list);
        // Any character typed with the list focused picks its current row, here the only match,
        // PIX.
        QTest::keyClick(list, Qt::Key_X);
        QVERIFY(!panel->isVisible());
        QCOMPARE(d.find<QLineEdit>(TFormFormaPaga::Names::description)->text(), u"PIX"_s);
        QCOMPARE(stored(), (QStringList{u"1 DINHEIRO"_s, u"2 AGUA"_s, u"3 PIX"_s, u"4 CHEQUE"_s}));

        // At most 78 results; Esc hides the panel.
        for (int i = 0; i < 80; ++i)
            m_db->exec(u"INSERT INTO FORMAPAGA (ID, NOME) VALUES (:id, :nome)"_s,
                       {{"id", 100 + i}, {"nome", u"VALE %1"_s.arg(i, 2, 10, QLatin1Char('0'))}});
        d.press(RegistryWindow::Names::nameSearch);
        QTest::keyClicks(entry, u"vale"_s);
        QCOMPARE(list->rowCount(), 78);
        QCOMPARE(list->item(77, 1)->text(), u"VALE 77"_s);
        QTest::keyClick(entry, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(w.isVisible());
    }

    void searchFailureIsShown()
    {
        // A failed search empties the list and says why in the panel; the
        // next change of the text tries again.
        bool fail = true;
        // The search function receives the typed text and the limit. It throws DbError while fail
        // is set, and afterwards returns one row whose name is the text followed by the limit.
        SearchPanel panel({{u"ID"_s, u"CODIGO"_s, SearchPanel::Column::Number}, {u"NOME"_s, u"NOME"_s}},
                          [&fail](const QString &typed, int limit) {
                              if (fail)
                                  throw DbError(u"A conexão com o banco de dados foi perdida."_s, u"-902"_s, {});
                              return ResultSet({u"ID"_s, u"NOME"_s}, {{7, typed + QString::number(limit)}});
                          });
        panel.show();
        panel.refresh();
        QCOMPARE(panel.list()->rowCount(), 0);
        QVERIFY(panel.errorLabel()->isVisible());
        QCOMPARE(panel.errorLabel()->text(), u"A pesquisa falhou: A conexão com o banco de dados foi perdida."_s);
        QCOMPARE(panel.currentRow(), -1);
        fail = false;
        QTest::keyClicks(panel.entry(), u"x"_s);
        QVERIFY(!panel.errorLabel()->isVisible());
        // Typing "x" reached the search as "X" with a limit of 78, giving "X78"; the entry raises
        // the case and 78 is the default limit.
        QCOMPARE(panel.list()->item(0, 1)->text(), u"X78"_s); // raised text, default limit
        QCOMPARE(panel.currentValue(u"ID"_s).toInt(), 7);
    }

    void hooksOfTheBase()
    {
        // Rooms are deleted first because QUARTOS rows refer to categories.
        m_db->exec(u"DELETE FROM QUARTOS"_s);
        m_db->exec(u"DELETE FROM CATEGORIA"_s);
        CategoryWindow w(*m_db);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        WindowDriver d(&w);
        // The window's own entry took the place of the one made for the column.
        QVERIFY(!w.findChild<QLineEdit *>(u"DBEdit4"_s)->isVisible());
        QCOMPARE(w.editor(u"ADCIONAL"_s), w.m_adicional);
        QVERIFY(w.m_adicional->isVisible());

        d.press(RegistryWindow::Names::newRecord);
        QCOMPARE(w.m_adicional->text(), u"5,00"_s); // what a new row starts with
        QTest::keyClicks(d.find<QLineEdit>(u"DBEdit2"_s), u"suite"_s);
        d.press(RegistryWindow::Names::save);
        QCOMPARE(m_prompts->messages(), QStringList{u"Informe o valor da primeira hora."_s});
        QCOMPARE(variantInt(m_db->scalar(u"SELECT COUNT(*) FROM CATEGORIA"_s)), 0);

        // An amount takes a comma; a typed point becomes one.
        auto *valor = d.find<QLineEdit>(u"DBEdit3"_s);
        // The point typed becomes a comma; after that, another comma, a point or a letter is
        // ignored.
        QTest::keyClicks(valor, u"12.5"_s);
        QCOMPARE(valor->text(), u"12,5"_s);
        QTest::keyClicks(valor, u",.x"_s); // a second comma, or a letter, is not taken
        QCOMPARE(valor->text(), u"12,5"_s);
        d.press(RegistryWindow::Names::save);
        // Still only the one refusal prompt: this second save was accepted without a question.
        QCOMPARE(m_prompts->asked().size(), 1);
        const ResultSet row = m_db->select(u"SELECT ID, NOME, VALOR, ADCIONAL FROM CATEGORIA"_s);
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.text(0, u"NOME"_s), u"SUITE"_s);
        QCOMPARE(row.number(0, u"VALOR"_s), 12.5);
        QCOMPARE(row.number(0, u"ADCIONAL"_s), 5.0);
        // After the save the entry shows the stored amount with two decimals.
        QCOMPARE(valor->text(), u"12,50"_s);

        // A category that rooms use is not deleted, and the operator is told why.
        m_db->exec(u"INSERT INTO QUARTOS (CODIGO, NOME, CATEGORIA) VALUES ('0001', 'UM', :c)"_s,
                   {{"c", row.value(0, u"ID"_s)}});
        m_prompts->answer(u"S"_s);
        d.press(RegistryWindow::Names::deleteRecord);
        // Three prompts in all: the earlier refusal, the delete question answered "S", and the
        // message that one room uses this category.
        QCOMPARE(m_prompts->asked().size(), 3);
        QCOMPARE(m_prompts->asked().at(2).text, u"Este registro é usado por 1 apartamento(s) e não pode ser excluído."_s);
        QCOMPARE(variantInt(m_db->scalar(u"SELECT COUNT(*) FROM CATEGORIA"_s)), 1);
        // Rooms are removed so that the category can be deleted by the next run of this test.
        m_db->exec(u"DELETE FROM QUARTOS"_s);
    }

    void ribbonOpensIt_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("level 0") << 0;
        QTest::newRow("level 1") << 1;
    }
    // At level 1 the command is shown but disabled; commandAvailable is true at both levels.
    void ribbonOpensIt()
    {
        QFETCH(int, level);
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = level;
        TFormPrincipal::liveHeartbeatMs() = 0;
        TFormPrincipal principal(m_fx->logon);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QToolButton *command = principal.command(TFormPrincipal::Names::paymentFormsCommand);
        QCOMPARE(command->text(), u"Tipos de Pagamentos"_s);
        QCOMPARE(command->isEnabled(), level == 0);
        QVERIFY(principal.commandAvailable(TFormPrincipal::Names::paymentFormsCommand));
        if (level != 0)
            return;
        QString title;
        // The handler registered for the window's object name gets a driver for that window; here
        // it only records the title.
        m_prompts->window(TFormFormaPaga::Names::window,
                          [&](WindowDriver &d) { title = d.window()->windowTitle(); });
        QTest::mouseClick(command, Qt::LeftButton);
        // Clicking the command opened exactly one window, the payment-forms registry.
        QCOMPARE(m_prompts->windows(), QStringList{TFormFormaPaga::Names::window});
        QCOMPARE(title, u"Cadastro Tipos de Pagamento"_s);
    }
};

// Creates the QApplication and runs every private slot, data rows included.
QTEST_MAIN(TestFormFormaPaga)
#include "test_formformapaga.moc"
