// The cash report window driven by object name: the movements offered, a
// chosen or typed movement reported through the roll output rule (the
// preview answered through the prompt seam), the closing figures at the
// end, and the ribbon command that opens it.
#include "support/cashdata.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/cash/cashreport.h"
#include "gui/app/prompts.h"
#include "gui/cash/formimpcaixa.h"
#include "gui/main/formprincipal.h"
#include "report/output.h"
#include "report/preview.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QComboBox>
#include <memory>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Tests the cash report window. The fixture is built in setUp, not in init, because each test
// picks embedded or server mode from its data row.
class TestFormImpCaixa : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Cash helper bound to the fixture's logon connection; cleanup resets it before the fixture it
    // refers to.
    std::unique_ptr<CashData> m_data;
    std::unique_ptr<PromptAnswers> m_prompts;

    void setUp(bool server)
    {
        // An empty connection string gives the embedded database.
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        m_data = std::make_unique<CashData>(CashData{m_fx->logon});
        // The company row is set so that confirming brings up a preview window for previews() to
        // answer, with this company name in the report header.
        m_fx->db->exec(u"update EMPRESA set IMPRESSORA = 'Visualizar', TIPO = 1, EMPRESA = 'POUSADA MAR AZUL'"_s);
    }

    // The texts of the preview shown while fn runs (none when no preview
    // came up) and the width of its page. What the script fills outlives the
    // call: a script left unused must not write into a dead frame.
    QList<QStringList> previews(const std::function<void()> &fn, double *width = nullptr)
    {
        struct Seen
        {
            QList<QStringList> texts;
            double width = 0;
        };
        auto seen = std::make_shared<Seen>();
        // Takes the texts from each preview that comes up, and the width of its first page when it
        // has any, then rejects the preview so that the confirm click returns.
        const auto script = [seen](WindowDriver &d) {
            auto *p = qobject_cast<report::PreviewWindow *>(d.window());
            QVERIFY(p);
            seen->texts << p->document().texts();
            if (!p->document().pages.isEmpty())
                seen->width = p->document().pages.first().size.width();
            p->reject();
        };
        // One preview per confirmation: a second would go unanswered and
        // show up as a warning and an empty list here.
        m_prompts->window(report::PreviewWindow::Names::window, script);
        // Only the width seen on the last preview is copied out; it stays 0 when no preview with
        // pages came up.
        fn();
        if (width)
            *width = seen->width;
        return seen->texts;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(ptBR());
        // Report templates are read from the source tree's reports folder named by
        // VELLAMAR_SOURCE_DIR; cleanupTestCase clears the folder again.
        report::setTemplateFolder(qEnvironmentVariable("VELLAMAR_SOURCE_DIR") + u"/reports"_s);
    }
    void cleanupTestCase() { report::setTemplateFolder(QString()); }
    void init()
    {
        session().operatorName = u"MARIA"_s;
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        // The order of resets matters: prompts first, then the cash helper, then the fixture whose
        // connection the helper uses.
        m_prompts.reset();
        m_data.reset();
        m_fx.reset();
    }

    void reportOfAClosedAndTheOpenMovement_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void reportOfAClosedAndTheOpenMovement()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        setUp(server);
        m_data->form(1, u"DINHEIRO"_s);
        m_data->form(2, u"CARTAO"_s);
        m_data->product(7, u"AGUA MINERAL"_s);
        m_data->product(8, u"CERVEJA"_s);
        m_data->product(9, u"FRITAS"_s);
        const int first = m_data->open(50_reais);
        m_data->pay(first, 12, u"01 DINHEIRO"_s, 120);
        // Products 7, 8 and 9 are sold in quantities 1, 2 and 3 (codigo − 6), which is what the
        // preview lists under note 12.
        for (int codigo : {7, 8, 9})
            m_data->sold(first, 12, codigo, codigo - 6);
        m_data->pay(first, 11, u"02 CARTAO"_s, 80);
        // Closed with a count of 169 against an expected 170 (50 opening + 120 cash), the 1,00
        // short reported below.
        closeCash(m_fx->logon, first, CashCount{169_reais, u"MARIA"_s, 170_reais});
        const int second = m_data->open(20_reais, u"JOAO"_s);

        TFormImpCaixa w(m_fx->logon);
        WindowDriver d(&w);
        w.show();
        QCOMPARE(w.windowTitle(), u"Imprimir Caixa"_s);
        QCOMPARE(d.label(TFormImpCaixa::Names::movementCaption), u"Selecione um movimento de caixa"_s);
        auto *combo = d.find<QComboBox>(TFormImpCaixa::Names::movement);
        const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        QCOMPARE(combo->count(), 2);
        // The newer, still open movement comes first and is preselected. Each entry is the number
        // padded to five digits, the date and the operator.
        QCOMPARE(combo->itemText(0), QString::number(second).rightJustified(5, u'0') + u' ' + today + u" JOAO"_s);
        QCOMPARE(combo->currentIndex(), 0);

        // The open movement: no notes yet, "EM ABERTO" at the end.
        double width = 0;
        QList<QStringList> shown = previews([&] { d.click(TFormImpCaixa::Names::confirm); }, &width);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(width, 80.0);
        QStringList t = shown.first();
        for (const QString &s : {u"RELATÓRIO FINANCEIRA"_s, u"POUSADA MAR AZUL"_s, u"CONSUMO"_s, u"TOTAL DO CAIXA"_s,
                                 u"0,00"_s, u"ABERTURA"_s, u"20,00"_s, u"EM ABERTO"_s})
            QVERIFY2(t.contains(s), qPrintable(s));
        // The open movement has no notes and no closing block.
        QVERIFY(!t.contains(u"TOTAL DA NOTA"_s));
        QVERIFY(!t.contains(u"CONTADO"_s));
        QVERIFY(w.isVisible()); // stays open for another movement

        // The closed one, chosen from the list: notes by number, the
        // products of note 12, the closing figures with the 1,00 short.
        combo->setCurrentIndex(1);
        shown = previews([&] { d.click(TFormImpCaixa::Names::confirm); });
        QCOMPARE(shown.size(), 1);
        t = shown.first();
        const qsizetype n11 = t.indexOf(u"N:0011 APTO:0005 02 CARTAO"_s);
        const qsizetype n12 = t.indexOf(u"N:0012 APTO:0005 01 DINHEIRO"_s);
        // Notes come in order of their numbers, 11 before 12.
        QVERIFY(n11 > 0 && n12 > n11);
        QCOMPARE(t.mid(n12 + 1, 9), QStringList({u"1"_s, u"AGUA MINERAL"_s, u"Permanencia : 14:05 a 16:20"_s, u"2"_s,
                                                u"CERVEJA"_s, u"Permanencia : 14:05 a 16:20"_s, u"3"_s, u"FRITAS"_s,
                                                u"Permanencia : 14:05 a 16:20"_s}));
        // Each of the two notes gets its own total; note 11 sold nothing, hence "Sem Consumo".
        QCOMPARE(t.count(u"TOTAL DA NOTA"_s), 2);
        QVERIFY(t.contains(u"Sem Consumo"_s));
        QVERIFY(t.contains(u"120,00"_s) && t.contains(u"80,00"_s));
        const qsizetype total = t.indexOf(u"TOTAL DO CAIXA"_s);
        // The cash total is 120 + 80 = 200.
        QCOMPARE(t.at(total + 1), u"200,00"_s);
        QCOMPARE(t.mid(total + 2, 13),
                 QStringList({u"FECHAMENTO DO CAIXA"_s, u"ABERTURA"_s, u"50,00"_s, u"01 DINHEIRO"_s, u"120,00"_s,
                              u"02 CARTAO"_s, u"80,00"_s, u"ESPERADO EM DINHEIRO"_s, u"170,00"_s, u"CONTADO"_s,
                              u"169,00"_s, u"DIFERENÇA"_s, u"-1,00"_s}));
        QVERIFY2(t.value(total + 15).startsWith(u"FECHADO EM "_s + today), qPrintable(t.value(total + 15)));
        QVERIFY(t.value(total + 15).endsWith(u" MARIA"_s));
        // The closing line (date and operator) is the last text but one in the report.
        QCOMPARE(t.size(), total + 17);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void typedNumberReachesAnOlderMovement()
    {
        setUp(false);
        const int old = m_data->open(0_reais);
        m_data->pay(old, 5, u"01 DINHEIRO"_s, 33);
        closeCash(m_fx->logon, old);
        // kCashReportChoices newer closed movements fill the list and push the old one out of it.
        for (int i = 0; i < kCashReportChoices; ++i)
            closeCash(m_fx->logon, m_data->open(0_reais));
        TFormImpCaixa w(m_fx->logon);
        WindowDriver d(&w);
        w.show();
        auto *combo = d.find<QComboBox>(TFormImpCaixa::Names::movement);
        QCOMPARE(combo->count(), kCashReportChoices);
        // No item starts with the old movement's padded number, so it can only be reached by
        // typing it.
        QCOMPARE(combo->findText(QString::number(old).rightJustified(5, u'0'), Qt::MatchStartsWith), -1);
        auto *edit = d.find<QLineEdit>(TFormImpCaixa::Names::movementTyped);
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(old));
        const QList<QStringList> shown = previews([&] { d.click(TFormImpCaixa::Names::confirm); });
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains(u"N:0005 APTO:0005 01 DINHEIRO"_s));
        QVERIFY(shown.first().contains(u"33,00"_s));
        // The old movement was closed without a count, and its report carries "NÃO INFORMADO".
        QVERIFY(shown.first().contains(u"NÃO INFORMADO"_s));
    }

    void ribbonOpensIt()
    {
        setUp(false);
        // Level 0 is full access, under which the cash report command is expected to be enabled.
        session().operatorLevel = 0;
        TFormPrincipal::liveHeartbeatMs() = 0;
        TFormPrincipal principal(m_fx->logon);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QToolButton *command = principal.command(TFormPrincipal::Names::cashReportCommand);
        QCOMPARE(command->text(), u"Imprimir Caixa"_s);
        QVERIFY(command->isEnabled());
        QString title;
        // The script records the title of the window that came up and cancels it, so the mouse
        // click returns.
        m_prompts->window(TFormImpCaixa::Names::window, [&](WindowDriver &d) {
            title = d.window()->windowTitle();
            d.click(TFormImpCaixa::Names::cancel);
        });
        QTest::mouseClick(command, Qt::LeftButton);
        // Exactly one window, the cash report, opened from the command.
        QCOMPARE(m_prompts->windows(), QStringList{TFormImpCaixa::Names::window});
        QCOMPARE(title, u"Imprimir Caixa"_s);
    }
};

QTEST_MAIN(TestFormImpCaixa)
#include "test_formimpcaixa.moc"
