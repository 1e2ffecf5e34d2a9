// TFormRelConvenio driven by object name on a real database: the agreement
// list, the default period and filter, the report shown in the preview
// (answered through the prompt seam), and the ribbon command.
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/agreements/formrelconvenio.h"
#include "gui/main/formprincipal.h"
#include "gui/main/ribbon.h"
#include "report/preview.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/moneycompare.h"
#include "support/windowdriver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;
using Names = TFormRelConvenio::Names;

// Each test runs per database row from ModeDatabases::addRows; init names the company and adds
// guest 1, whom every inserted stay uses.
class TestFormRelConvenio : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from m_fx; it is valid only between init and cleanup.
    Database *m_db = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;

    // Writes one RESERVA row for guest 1 in room 0005; state goes into CHECKIN, where 0 is
    // reserved, 1 occupied and 2 checked out in these tests.
    void stay(int id, int convenio, int state, const QDate &entrada, const QVariant &saida, double diaria,
              double taxas)
    {
        // An invalid saida is bound as a null typed as a date, for stays that have not left yet.
        m_db->exec(u"insert into RESERVA (ID, CLIENTE, QUARTO, ENTRADA, SAIDA, CHECKIN, CONVENIO, DIARIA, TAXAS) "
                   "values (:id, 1, '0005', :entrada, :saida, :estado, :convenio, :diaria, :taxas)"_s,
                   {{"id", id},
                    {"entrada", entrada},
                    {"saida", saida.isValid() ? saida : QVariant(QMetaType(QMetaType::QDate))},
                    {"estado", state},
                    {"convenio", convenio},
                    {"diaria", diaria},
                    {"taxas", taxas}});
    }

    // Registers a handler that runs when the preview opens and copies the document's texts into
    // *texts; the list must outlive the print that opens the preview.
    void expectPreview(QStringList *texts)
    {
        m_prompts->window(report::PreviewWindow::Names::window, [texts](WindowDriver &w) {
            auto *p = qobject_cast<report::PreviewWindow *>(w.window());
            // A failed QVERIFY here returns only from the handler lambda.
            QVERIFY(p);
            *texts = p->document().texts();
        });
    }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        // The company name is expected as a line of the report.
        m_db->exec(u"update EMPRESA set EMPRESA = 'POUSADA VELLAMAR'"_s);
        m_db->exec(u"insert into CLIENTES (ID, NOME) values (1, 'JOAO DA SILVA')"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void opensWithListPeriodAndFilter()
    {
        // ID 2 is inserted before ID 1, so putting PRIMEIRO first does not come from insert order.
        m_db->exec(u"insert into TIPORESERVA (ID, NOME) values (2, 'SEGUNDO')"_s);
        m_db->exec(u"insert into TIPORESERVA (ID, NOME) values (1, 'PRIMEIRO')"_s);
        auto w = shownWindow<TFormRelConvenio>(m_fx->logon);
        const WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"RELATÓRIO POR CONVÊNIO"_s);
        QCOMPARE(d.label(Names::agreementCaption), u"Selecione um convênio"_s);
        auto *list = d.find<QComboBox>(Names::agreement);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), u"PRIMEIRO"_s);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(w->chosenAgreement()->id, 1);
        const QDate today = QDate::currentDate();
        QCOMPARE(d.find<QDateEdit>(Names::dateFrom)->date(), today);
        // The default period runs from today to thirty days ahead.
        QCOMPARE(d.find<QDateEdit>(Names::dateTo)->date(), today.addDays(30));
        QCOMPARE(d.find<QGroupBox>(Names::stateFilter)->title(), u"Filtro"_s);
        const std::pair<QLatin1StringView, QString> filters[] = {{Names::reservedFilter, u"Reservados"_s},
                                                                 {Names::occupiedFilter, u"Ocupados"_s},
                                                                 {Names::checkedOutFilter, u"Check Out"_s},
                                                                 {Names::allFilter, u"Todos"_s}};
        for (const auto &[name, caption] : filters)
            QCOMPARE(d.find<QRadioButton>(name)->text(), caption);
        QVERIFY(d.find<QRadioButton>(Names::allFilter)->isChecked());
        QCOMPARE(d.find<QPushButton>(Names::print)->text(), u"Rel p/convênio"_s);
        d.click(Names::cancel);
        // Cancel only hides the window.
        QVERIFY(!w->isVisible());
    }

    void reportInThePreview()
    {
        m_db->exec(u"insert into TIPORESERVA (ID, NOME, TAXA) values (1, 'PRIMEIRO', 10)"_s);
        // This name is longer than the report header shows; the header check expects it cut short.
        m_db->exec(u"insert into TIPORESERVA (ID, NOME, TAXA) values (2, 'AGENCIA DE VIAGENS E TURISMO MAR AZUL', 10)"_s);
        const QDate today = QDate::currentDate();
        stay(50, 2, 1, today, QVariant(), 80, 12);               // occupied
        stay(51, 2, 2, today, today.addDays(2), 100, 5);         // left: 205
        stay(52, 2, 0, today.addDays(3), today.addDays(4), 60, 0); // reserved
        stay(53, 1, 1, today, QVariant(), 80, 3);                // other agreement
        // A payment of 205 against stay 51 (two periods of 100 plus 5 in fees) becomes the
        // report's pago.
        m_db->exec(u"insert into FINANCEIRO (ID, DATA, VALOR, RESERVA, CREDITO) values (1, :d, 205, 51, 205)"_s,
                   {{"d", today}});

        auto w = shownWindow<TFormRelConvenio>(m_fx->logon);
        const WindowDriver d(w.get());
        // Index 1 must be agreement 2 for the three rows and the 205 paid to follow, so the list
        // cannot be in name order, where AGENCIA would come first.
        d.find<QComboBox>(Names::agreement)->setCurrentIndex(1);
        QStringList texts;
        expectPreview(&texts);
        d.press(Names::print);
        QCOMPARE(m_prompts->windows(), QStringList{report::PreviewWindow::Names::window});
        QVERIFY(m_prompts->messages().isEmpty());
        // On failure, every text of the preview is printed, joined by bars.
        QVERIFY2(texts.contains(u"RELATÁRIO POR : AGENCIA DE VIAGENS E TUR"_s), qPrintable(texts.join(u" | "_s)));
        QVERIFY(texts.contains(u"POUSADA VELLAMAR"_s));
        // Groups in the order of their states.
        const int reservado = texts.indexOf(u"RESERVADO"_s);
        const int ocupado = texts.indexOf(u"OCUPADO"_s);
        const int saida = texts.lastIndexOf(u"CHECK-OUT"_s); // the first is the column title
        QVERIFY2(reservado >= 0 && reservado < ocupado && ocupado < saida, qPrintable(texts.join(u" | "_s)));
        QVERIFY(texts.contains(u"205,00"_s));
        QVERIFY(texts.contains(u"JOAO DA SILVA"_s));
        // Stays 50, 51 and 52 are listed; 53 belongs to agreement 1.
        QCOMPARE(w->lastReport().rows.size(), 3);
        QCOMPARE(w->lastReport().pago, 205_reais);

        // Only the occupied ones.
        d.click(Names::occupiedFilter);
        expectPreview(&texts);
        d.press(Names::print);
        QCOMPARE(w->lastReport().rows.size(), 1);
        // Stay 50 is agreement 2's only occupied stay.
        QCOMPARE(w->lastReport().rows.at(0).reserva, 50);
        QCOMPARE(texts.count(u"CHECK-OUT"_s), 1); // the column title alone
        QVERIFY(!texts.contains(u"RESERVADO"_s));
        // Printing leaves the window open for another report.
        QVERIFY(w->isVisible());
    }

    void noAgreementRegistered()
    {
        auto w = shownWindow<TFormRelConvenio>(m_fx->logon);
        const WindowDriver d(w.get());
        // With no TIPORESERVA rows the list is empty and no agreement is chosen, yet printing
        // still opens the preview.
        QCOMPARE(d.find<QComboBox>(Names::agreement)->count(), 0);
        QVERIFY(!w->chosenAgreement());
        QStringList texts;
        expectPreview(&texts);
        d.press(Names::print);
        QVERIFY(w->lastReport().rows.isEmpty());
        // The header's name part is empty; both the form with a trailing space and the form
        // without one are accepted.
        QVERIFY(texts.contains(u"RELATÁRIO POR : "_s) || texts.contains(u"RELATÁRIO POR :"_s));
    }

    // "Reserva por convênio", in the ribbon's reports, opens the window.
    void openedFromTheRibbon()
    {
        // The main window is built but never shown; the command button is still reachable through
        // the ribbon.
        TFormPrincipal principal(m_fx->logon);
        QToolButton *b = principal.command(TFormPrincipal::Names::agreementReportCommand);
        QVERIFY(b);
        QVERIFY(principal.ribbon()->items().contains(b));
        QVERIFY(b->isEnabled());
        QVERIFY(principal.commandAvailable(TFormPrincipal::Names::agreementReportCommand));
        // The report window is cancelled as soon as it opens, so the click returns and the test
        // can check which windows appeared.
        m_prompts->window(Names::window, [](WindowDriver &w) { w.click(Names::cancel); });
        b->click();
        QCOMPARE(m_prompts->windows(), QStringList{Names::window});
    }
};

QTEST_MAIN(TestFormRelConvenio)
#include "test_formrelconvenio.moc"
