// TFormMovFinanceiro driven by object name on a real database: the current
// month by default, the report through the output rule (preview answered
// through the prompt seam), another range in the same window, and the
// ribbon command that opens it.
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/cash/formmovfinanceiro.h"
#include "gui/main/formprincipal.h"
#include "report/preview.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/windowdriver.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Each test gets a fresh logon fixture and a fresh set of prompt answers from init, and cleanup
// drops both. Every test therefore starts on the company settings written there: report to
// preview, TIPO 1.
class TestFormMovFinanceiro : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    // Answers the windows and messages raised during a test. It is recreated per test, so
    // windows() and messages() list only what that test triggered.
    std::unique_ptr<PromptAnswers> m_prompts;

    // Inserts a FINANCEIRO row at 10:00 by MARIA on cash 1, reusing the id as NOTA. Only the date,
    // history and value differ between the rows a test builds.
    void record(int id, const QDate &data, const QString &historico, double valor)
    {
        m_db->exec(u"insert into FINANCEIRO (ID, DATA, HORA, HISTORICO, ATENDENTE, VALOR, NOTA, CAIXA) "
                   "values (:id, :data, '10:00:00', :historico, 'MARIA', :valor, :id, 1)"_s,
                   {{"id", id}, {"data", data}, {"historico", historico}, {"valor", valor}});
    }

    // The preview's texts for the next report, and its page width.
    void expectPreview(QStringList *texts, double *width)
    {
        // Registers a handler for the next preview window, so it must be called before pressing
        // print. The handler copies the document's texts and the first page's width, or 0 when the
        // document has no pages.
        m_prompts->window(report::PreviewWindow::Names::window, [texts, width](WindowDriver &w) {
            auto *p = qobject_cast<report::PreviewWindow *>(w.window());
            QVERIFY(p);
            *texts = p->document().texts();
            *width = p->document().pages.isEmpty() ? 0.0 : p->document().pages.first().size.width();
        });
    }

private slots:
    // Every test below runs once for each database row ModeDatabases adds.
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        // IMPRESSORA 'Visualizar' sends reports to the preview; TIPO 1 gives the 80-wide page
        // checked below, TIPO 0 the 58-wide one.
        m_db->exec(u"update EMPRESA set EMPRESA = 'POUSADA VELLAMAR', IMPRESSORA = 'Visualizar', TIPO = 1"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        // Released in the reverse order of their creation in init.
        m_prompts.reset();
        m_fx.reset();
    }

    void opensOnTheCurrentMonth()
    {
        auto w = shownWindow<TFormMovFinanceiro>(m_fx->logon);
        const WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Movimento Financeiro"_s);
        QCOMPARE(d.label(TFormMovFinanceiro::Names::periodCaption), u"Periodo"_s);
        QCOMPARE(d.label(TFormMovFinanceiro::Names::toCaption), u"a"_s);
        QCOMPARE(d.find<QPushButton>(TFormMovFinanceiro::Names::print)->text(), u"Imp. Relatório"_s);
        QCOMPARE(d.find<QPushButton>(TFormMovFinanceiro::Names::cancel)->text(), u"Retornar"_s);
        const QDate today = QDate::currentDate();
        // The default range runs from the first of the current month to its last day; daysInMonth
        // makes February 2028 end on the 29th.
        QCOMPARE(d.find<QDateEdit>(TFormMovFinanceiro::Names::dateFrom)->date(),
                 QDate(today.year(), today.month(), 1));
        QCOMPARE(d.find<QDateEdit>(TFormMovFinanceiro::Names::dateTo)->date(),
                 QDate(today.year(), today.month(), today.daysInMonth()));
        d.click(TFormMovFinanceiro::Names::cancel);
        QVERIFY(!w->isVisible());
    }

    void reportsTheRangeAndStaysOpen()
    {
        const QDate first(2026, 3, 1);
        // Two rows on 1 March, one on 31 March, and one on 1 April that falls outside the range.
        record(1, first, u"N:0002 B"_s, 1500.5);
        record(2, first, u"N:0001 A"_s, 10.0);
        record(3, QDate(2026, 3, 31), u"N:0003"_s, 2.25);
        record(4, QDate(2026, 4, 1), u"N:0004 ABRIL"_s, 99.0);
        auto w = shownWindow<TFormMovFinanceiro>(m_fx->logon);
        const WindowDriver d(w.get());
        d.find<QDateEdit>(TFormMovFinanceiro::Names::dateFrom)->setDate(first);
        d.find<QDateEdit>(TFormMovFinanceiro::Names::dateTo)->setDate(QDate(2026, 3, 31));

        QStringList texts;
        double width = 0;
        expectPreview(&texts, &width);
        d.press(TFormMovFinanceiro::Names::print);
        QCOMPARE(m_prompts->windows(), QStringList{report::PreviewWindow::Names::window});
        QCOMPARE(width, 80.0);
        // N:0001 A comes first although its ID (2) is higher, so same-day rows are not listed in
        // ID order.
        QVERIFY(texts.indexOf(u"N:0001 A"_s) < texts.indexOf(u"N:0002 B"_s));
        QVERIFY(texts.contains(u"N:0003"_s));
        QVERIFY(!texts.contains(u"N:0004 ABRIL"_s));
        // One day total for each date that has rows: 1 March and 31 March.
        QCOMPARE(texts.count(u"TOTAL DO DIA"_s), 2);
        // 1 March: 1500.50 + 10.00 = 1510.50, printed with Brazilian separators.
        QVERIFY2(texts.contains(u"1.510,50"_s), qPrintable(texts.join(u" | "_s)));
        // The period total adds 31 March's 2.25, giving 1512.75.
        QVERIFY(texts.contains(u"1.512,75"_s));
        QVERIFY(w->isVisible()); // open for another range
        QVERIFY(m_prompts->messages().isEmpty());

        // A reversed range on the 58 mm roll: an empty report.
        m_db->exec(u"update EMPRESA set TIPO = 0"_s);
        d.find<QDateEdit>(TFormMovFinanceiro::Names::dateFrom)->setDate(QDate(2026, 3, 31));
        d.find<QDateEdit>(TFormMovFinanceiro::Names::dateTo)->setDate(first);
        expectPreview(&texts, &width);
        d.press(TFormMovFinanceiro::Names::print);
        QCOMPARE(width, 58.0);
        QVERIFY(!texts.contains(u"N:0003"_s));
        QVERIFY(!texts.contains(u"TOTAL DO DIA"_s));
        QVERIFY(texts.contains(u"TOTAL PERIODO"_s));
        QVERIFY(texts.contains(u"0,00"_s));
        QCOMPARE(w->lastData().size(), 2);
    }

    void nothingPrintedWhenTheHouseSaysSo()
    {
        // With 'Nao Imprimir', pressing print raises no window and no message.
        m_db->exec(u"update EMPRESA set IMPRESSORA = 'Nao Imprimir'"_s);
        auto w = shownWindow<TFormMovFinanceiro>(m_fx->logon);
        const WindowDriver d(w.get());
        d.press(TFormMovFinanceiro::Names::print);
        QVERIFY(m_prompts->windows().isEmpty());
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void openedFromTheRibbon()
    {
        TFormPrincipal principal(m_fx->logon);
        QToolButton *b = principal.command(TFormPrincipal::Names::financialMovementCommand);
        QVERIFY(b);
        QCOMPARE(b->text(), u"Movimento Financeiro"_s);
        QVERIFY(b->isEnabled());
        QVERIFY(principal.commandAvailable(TFormPrincipal::Names::financialMovementCommand));
        // Closes the form as soon as it opens, so the click on the ribbon command returns.
        m_prompts->window(TFormMovFinanceiro::Names::window,
                          [](WindowDriver &w) { w.click(TFormMovFinanceiro::Names::cancel); });
        b->click();
        QCOMPARE(m_prompts->windows(), QStringList{TFormMovFinanceiro::Names::window});
    }
};

QTEST_MAIN(TestFormMovFinanceiro)
#include "test_formmovfinanceiro.moc"
