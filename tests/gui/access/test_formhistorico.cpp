// TFormHistorico driven by object name on a real database: the newest 200
// entries first with their four columns, the operator filter typed where
// the first focus is (Enter applies it), the range of days, clearing the
// filter, an empty log, and the ribbon command that opens it.
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/access/formhistorico.h"
#include "gui/main/formprincipal.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Each test works on a HISTORICO table emptied in init and opens TFormHistorico through
// shownWindow.
class TestFormHistorico : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    // Created after the fixture in init and destroyed before it in cleanup. Its messages() must
    // stay empty during the filter test.
    std::unique_ptr<PromptAnswers> m_prompts;

    // HORA is stored as ISO text; the grid is expected to show it as dd/MM/yyyy hh:mm:ss.
    void entry(const QString &hora, const QString &op, const QString &acao)
    {
        m_db->exec(u"insert into HISTORICO (HORA, OPERADOR, ACAO) values (:h, :o, :a)"_s,
                   {{"h", hora}, {"o", op}, {"a", acao}});
    }
    // Assumes every row has an item in column c.
    static QStringList column(const QTableWidget *g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, c)->text();
        return out;
    }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        session().operatorName = u"ANA"_s;
        session().operatorLevel = 0;
        // Clears the log so the row counts are exactly what each test inserts.
        m_db->exec(u"delete from HISTORICO"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void showsTheNewestTwoHundred()
    {
        {
            Transaction t(*m_db);
            // All 250 entries share the same HORA. The order checked below therefore has to come
            // from something other than HORA.
            for (int i = 0; i < 250; ++i)
                entry(u"2026-12-10 10:00:00"_s, i % 2 ? u"ANA"_s : u"BIA"_s, u"ACAO %1"_s.arg(i));
            t.commit();
        }
        auto w = shownWindow<TFormHistorico>(*m_db);
        const WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"LOG DO SISTEMA"_s);
        auto *grid = d.find<QTableWidget>(TFormHistorico::Names::logGrid);
        QCOMPARE(grid->columnCount(), 4);
        QStringList headers;
        for (int c = 0; c < 4; ++c)
            headers << grid->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{u"REG_N."_s, u"HORA"_s, u"OPERADOR"_s, u"ACAO"_s}));
        QVERIFY(grid->columnWidth(1) > grid->columnWidth(0));
        QVERIFY(grid->columnWidth(2) > grid->columnWidth(0));
        QCOMPARE(grid->rowCount(), 200);
        QCOMPARE(grid->item(0, 3)->text(), u"ACAO 249"_s);
        // The newest 200 run from 249 down to 249 - 199 = 50. Entries 0 to 49 are left out.
        QCOMPARE(grid->item(199, 3)->text(), u"ACAO 50"_s);
        QCOMPARE(grid->item(0, 1)->text(), u"10/12/2026 10:00:00"_s);
        QCOMPARE(d.label(TFormHistorico::Names::total), u"200 registros"_s);
        // The log is read-only in the grid.
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void operatorTypedFirstAndEnterFilters()
    {
        entry(u"2026-12-01 08:00:00"_s, u"ANA"_s, u"A1"_s);
        entry(u"2026-12-02 09:00:00"_s, u"BIA"_s, u"B1"_s);
        entry(u"2026-12-03 10:00:00"_s, u"ANA"_s, u"A2"_s);
        auto w = shownWindow<TFormHistorico>(*m_db);
        const WindowDriver d(w.get());
        auto *grid = d.find<QTableWidget>(TFormHistorico::Names::logGrid);
        // The HORA values differ, so A2 (3 December) comes first.
        QCOMPARE(column(grid, 3), (QStringList{u"A2"_s, u"B1"_s, u"A1"_s}));
        auto *combo = d.find<QComboBox>(TFormHistorico::Names::operatorChoice);
        // The operator choice has the first focus, so keys typed at once go into it.
        QCOMPARE(QApplication::focusWidget(), combo);
        // The operators found in the log, after a blank line for all.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(1), u"ANA"_s);
        QCOMPARE(combo->itemText(2), u"BIA"_s);

        // Lowercase "ana" typed into the choice must select ANA.
        QTest::keyClicks(QApplication::focusWidget(), u"ana"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Pressing Enter applies the filter and leaves the window open.
        QVERIFY(w->isVisible());
        QCOMPARE(column(grid, 3), (QStringList{u"A2"_s, u"A1"_s}));
        QCOMPARE(column(grid, 2), (QStringList{u"ANA"_s, u"ANA"_s}));

        // Range of days on top of the operator.
        d.find<QCheckBox>(TFormHistorico::Names::periodFilter)->setChecked(true);
        QVERIFY(d.find<QDateEdit>(TFormHistorico::Names::dateFrom)->isEnabled());
        d.find<QDateEdit>(TFormHistorico::Names::dateFrom)->setDate(QDate(2026, 12, 2));
        d.find<QDateEdit>(TFormHistorico::Names::dateTo)->setDate(QDate(2026, 12, 3));
        // ANA on 2 to 3 December keeps only A2. B1 falls on one of those dates but belongs to BIA.
        d.click(TFormHistorico::Names::filter);
        QCOMPARE(column(grid, 3), QStringList{u"A2"_s});

        // A date typed as digits, reached by Tab, takes the date typed.
        auto *from = d.find<QDateEdit>(TFormHistorico::Names::dateFrom);
        d.find<QCheckBox>(TFormHistorico::Names::periodFilter)->setFocus(Qt::TabFocusReason);
        // Tab from the period checkbox must land on the start date.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(from));
        // Digits typed in day, month, year order, with no separators.
        QTest::keyClicks(from, u"05122026"_s);
        QCOMPARE(from->date(), QDate(2026, 12, 5));
        // A reversed period finds nothing and says why.
        d.click(TFormHistorico::Names::filter);
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY2(d.label(TFormHistorico::Names::total).startsWith(u"0 registros — a data inicial é posterior"_s),
                 qPrintable(d.label(TFormHistorico::Names::total)));

        // Clearing restores all three rows, unticks the period and empties the operator choice.
        d.click(TFormHistorico::Names::clearFilter);
        QCOMPARE(column(grid, 3), (QStringList{u"A2"_s, u"B1"_s, u"A1"_s}));
        QVERIFY(!d.find<QCheckBox>(TFormHistorico::Names::periodFilter)->isChecked());
        QCOMPARE(combo->currentText(), QString());
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void emptyLogShowsAnEmptyGrid()
    {
        auto w = shownWindow<TFormHistorico>(*m_db);
        const WindowDriver d(w.get());
        QCOMPARE(d.find<QTableWidget>(TFormHistorico::Names::logGrid)->rowCount(), 0);
        QCOMPARE(d.label(TFormHistorico::Names::total), u"0 registros"_s);
    }

    void actionsOfTheProgramAppear()
    {
        m_db->setOperator(u"ANA"_s);
        // The row is written through the database, not through entry(). It is expected to appear
        // in the log under the operator set just above.
        m_db->exec(u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (5, '0005', 'A', 0)"_s);
        m_db->exec(u"update QUARTOS set BLOQUEADO = 1 where ID = 5"_s);
        auto w = shownWindow<TFormHistorico>(*m_db);
        const WindowDriver d(w.get());
        auto *grid = d.find<QTableWidget>(TFormHistorico::Names::logGrid);
        QVERIFY(grid->rowCount() >= 1);
        QCOMPARE(grid->item(0, 3)->text(), u"CHECK-IN APTO 0005"_s);
        QCOMPARE(grid->item(0, 2)->text(), u"ANA"_s);
    }

    void openedFromTheRibbon()
    {
        TFormPrincipal principal(m_fx->logon);
        QToolButton *b = principal.command(TFormPrincipal::Names::logCommand);
        QVERIFY(b);
        QCOMPARE(b->text(), u"Logs do Sistema"_s);
        QVERIFY(b->isEnabled());
        QVERIFY(principal.commandAvailable(TFormPrincipal::Names::logCommand));
        // Registers a handler that closes the log window when it appears. windows() is expected to
        // list this window as the only one met.
        m_prompts->window(TFormHistorico::Names::window,
                          [](WindowDriver &w) { w.click(TitledWindow::Names::close); });
        b->click();
        QCOMPARE(m_prompts->windows(), QStringList{TFormHistorico::Names::window});
    }
};

QTEST_MAIN(TestFormHistorico)
#include "test_formhistorico.moc"
