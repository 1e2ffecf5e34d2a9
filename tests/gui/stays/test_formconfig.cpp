// TFormConfig driven by object name over a real database.
#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "gui/app/prompts.h"
#include "gui/stays/formconfig.h"
#include "report/output.h"
#include "report/preview.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;

// Unlike the other test classes, a new logon fixture and prompt recorder are built for every slot
// and released in cleanup.
class TestFormConfig : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::LogonFixture> fx;
    Database *db = nullptr;
    // Points into fx, so it is valid only while fx lives.
    Database *logon = nullptr;
    std::unique_ptr<test::PromptAnswers> prompts;

    // Reads only row 0 of EMPRESA, in select order, so a result compares directly with a list such
    // as {0, 0, 0, 0, "Visualizar"}.
    QVariantList stored()
    {
        const ResultSet rs = db->select(u"select TIPOTAXA, TOLERANCA, OPCAO, TIPO, IMPRESSORA from EMPRESA"_s);
        QVariantList out;
        for (int c = 0; c < 5; ++c)
            out.append(rs.value(0, c));
        return out;
    }

    // The overnight flag, start and end from row 0, in that order.
    QVariantList storedOvernight()
    {
        const ResultSet rs = db->select(u"select PERNOITE, PERNOITEINICIO, PERNOITEFIM from EMPRESA"_s);
        return {rs.value(0, 0), rs.value(0, 1), rs.value(0, 2)};
    }

    // Returns the text of the first checked radio button in the named group box, or an empty
    // string when none is checked.
    static QString checkedText(TFormConfig &w, const QString &group)
    {
        const test::WindowDriver d(&w);
        auto *box = d.find<QGroupBox>(group);
        for (QRadioButton *rb : box->findChildren<QRadioButton *>()) {
            if (rb->isChecked())
                return rb->text();
        }
        return {};
    }

    static void choose(TFormConfig &w, const QString &radio)
    {
        const test::WindowDriver d(&w);
        // click() is used rather than setChecked so the button's clicked signal fires as it would
        // for a user.
        d.find<QRadioButton>(radio)->click();
    }

private slots:
    void init()
    {
        fx = std::make_unique<test::LogonFixture>();
        db = fx->db.get();
        logon = &fx->logon;
        prompts = std::make_unique<test::PromptAnswers>();
    }
    void cleanup()
    {
        // The handler is cleared first: one slot installs a lambda that captures a local by
        // reference, and it must not stay installed after that slot ends.
        Prompts::clearHandler();
        prompts.reset();
        fx.reset();
    }

    void allNullRowOpensWithFirstChoicesAndSavesZeros()
    {
        // Every stored choice is NULL here, so each group must fall back to its first option.
        db->exec(u"update EMPRESA set TIPOTAXA = null, TOLERANCA = null, OPCAO = null, TIPO = null, IMPRESSORA = null"_s);
        TFormConfig w(*logon);
        const test::WindowDriver d(&w);
        QCOMPARE(w.windowTitle(), u"Configuração de Tempo e Cobrança"_s);
        QCOMPARE(checkedText(w, TFormConfig::Names::minimumPeriod), u"01 Hora"_s);
        QCOMPARE(checkedText(w, TFormConfig::Names::tolerance), u"00 Minuto"_s);
        QCOMPARE(checkedText(w, TFormConfig::Names::reportOption), u"Visualizar"_s);
        QCOMPARE(checkedText(w, TFormConfig::Names::couponType), u"58 mm"_s);
        auto *combo = d.find<QComboBox>(TFormConfig::Names::printer);
        QCOMPARE(combo->currentText(), u"Visualizar"_s);
        QVERIFY(combo->isEditable());
        // The system's printers, then the two words.
        QCOMPARE(combo->itemText(combo->count() - 2), u"Nao Imprimir"_s);
        QCOMPARE(combo->itemText(combo->count() - 1), u"Visualizar"_s);
        QCOMPARE(d.find<QGroupBox>(TFormConfig::Names::minimumPeriod)->title(), u"Período minimo"_s);
        QCOMPARE(d.find<QGroupBox>(TFormConfig::Names::tolerance)->title(), u"Tolerância"_s);
        QCOMPARE(d.find<QGroupBox>(TFormConfig::Names::reportOption)->title(), u"Opção Relatório"_s);
        QCOMPARE(d.find<QGroupBox>(TFormConfig::Names::couponType)->title(), u"Tipo Cupom"_s);

        d.find<QPushButton>(TFormConfig::Names::save)->click();
        // Saving accepts the dialog.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // NULLs read as first choices are written back as 0, and the printer as "Visualizar".
        QCOMPARE(stored(), QVariantList({0, 0, 0, 0, u"Visualizar"_s}));
        QVERIFY(prompts->messages().isEmpty());
    }

    void opensWithStoredChoices()
    {
        // Traced: TIPOTAXA 5 is "Diaria (24h)", TOLERANCA 2 is "30 Minutos", OPCAO 1 is
        // "Impressora" and TIPO 1 is "80 mm".
        db->exec(u"update EMPRESA set TIPOTAXA = 5, TOLERANCA = 2, OPCAO = 1, TIPO = 1, IMPRESSORA = 'Nao Imprimir'"_s);
        TFormConfig w(*logon);
        const test::WindowDriver d(&w);
        QCOMPARE(checkedText(w, TFormConfig::Names::minimumPeriod), u"Diaria (24h)"_s);
        QCOMPARE(checkedText(w, TFormConfig::Names::tolerance), u"30 Minutos"_s);
        QCOMPARE(checkedText(w, TFormConfig::Names::reportOption), u"Impressora"_s);
        QCOMPARE(checkedText(w, TFormConfig::Names::couponType), u"80 mm"_s);
        QCOMPARE(d.find<QComboBox>(TFormConfig::Names::printer)->currentText(), u"Nao Imprimir"_s);
    }

    void changedChoicesAndQuotedPrinterAreSaved()
    {
        TFormConfig w(*logon);
        const test::WindowDriver d(&w);
        choose(w, TFormConfig::Names::minimumPeriodSixHours); // 06 Horas
        choose(w, TFormConfig::Names::toleranceFifteenMinutes); // 15 Minutos
        choose(w, TFormConfig::Names::reportToPrinter); // Impressora
        choose(w, TFormConfig::Names::coupon80mm); // 80 mm
        auto *combo = d.find<QComboBox>(TFormConfig::Names::printer);
        // The editable text is emptied first so the typed name does not append to the current one.
        combo->setCurrentText(QString());
        QTest::keyClicks(combo->lineEdit(), u"Bobina d'Água"_s);
        d.find<QPushButton>(TFormConfig::Names::save)->click();
        // Six hours is stored as 4 and fifteen minutes as 1; the apostrophe in the printer name is
        // stored intact.
        QCOMPARE(stored(), QVariantList({4, 1, 1, 1, u"Bobina d'Água"_s}));
    }

    void retornarChangesNothing()
    {
        const QVariantList before = stored();
        TFormConfig w(*logon);
        const test::WindowDriver d(&w);
        choose(w, TFormConfig::Names::minimumPeriodDaily);
        choose(w, TFormConfig::Names::reportToPrinter);
        d.find<QComboBox>(TFormConfig::Names::printer)->setCurrentText(u"Outra"_s);
        d.find<QPushButton>(TFormConfig::Names::close)->click();
        // Close rejects the dialog and writes nothing, even after choices were changed.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(stored(), before);
    }

    void printerFieldTakesAtMostFiftyCharacters()
    {
        TFormConfig w(*logon);
        const test::WindowDriver d(&w);
        auto *combo = d.find<QComboBox>(TFormConfig::Names::printer);
        combo->setCurrentText(QString());
        QTest::keyClicks(combo->lineEdit(), QString(60, u'P'));
        // Sixty characters are typed but only fifty are accepted.
        QCOMPARE(combo->currentText().size(), 50);
        d.find<QPushButton>(TFormConfig::Names::save)->click();
        QCOMPARE(stored().at(4).toString(), QString(50, u'P'));
    }

    void databaseFailureIsReportedAndNothingSaved()
    {
        db->exec(u"create exception E_TESTE 'falha de teste'"_s);
        // The trigger raises an exception only when the printer is 'FALHA', making the save fail
        // inside the database.
        db->exec(u"create trigger T_TESTE for EMPRESA before update as begin "
                 "if (new.IMPRESSORA = 'FALHA') then exception E_TESTE; end"_s);
        const QVariantList before = stored();
        TFormConfig w(*logon);
        const test::WindowDriver d(&w);
        // Shown so that isVisible later tells whether a failed save closed the window.
        w.show();
        choose(w, TFormConfig::Names::minimumPeriodThreeHours);
        d.find<QComboBox>(TFormConfig::Names::printer)->setCurrentText(u"FALHA"_s);
        d.find<QPushButton>(TFormConfig::Names::save)->click();
        QCOMPARE(prompts->messages().size(), 1);
        QVERIFY(prompts->messages().first().contains(u"não foram gravadas"_s));
        QVERIFY(w.isVisible()); // stays open to be corrected
        // The three-hour choice was not written either: the whole row is unchanged.
        QCOMPARE(stored(), before);
    }

    void openedThroughThePromptSeam()
    {
        // The script runs when a window with this object name is opened through the prompt seam,
        // and closes it at once.
        prompts->window(TFormConfig::Names::window, [](test::WindowDriver &d) {
            d.find<QPushButton>(TFormConfig::Names::close)->click();
        });
        openFormConfig(*logon, nullptr);
        // The seam records the opened window's title, proving openFormConfig went through it.
        QCOMPARE(prompts->titles(), QStringList{u"Configuração de Tempo e Cobrança"_s});
    }

    // The settings chosen here drive the roll printouts; their preview
    // reaches the program's prompt seam like every other window.
    void rollPreviewGoesThroughThePromptSeam()
    {
        TFormConfig w(*logon);
        const test::WindowDriver d(&w);
        choose(w, TFormConfig::Names::coupon80mm); // 80 mm
        d.find<QComboBox>(TFormConfig::Names::printer)->setCurrentText(u"Visualizar"_s);
        d.find<QPushButton>(TFormConfig::Names::save)->click();
        const ResultSet e = companyRow(*logon);
        // The settings are read back from the company row just saved: printer name, OPCAO and
        // TIPO.
        const report::OutputSettings s{e.text(0, u"IMPRESSORA"_s), e.integer(0, u"OPCAO"_s), e.integer(0, u"TIPO"_s)};
        double width = 0;
        // Records the first page's width whenever the request's window is a report preview, then
        // answers "1".
        Prompts::setHandler([&](const PromptRequest &r) -> std::optional<QString> {
            if (auto *p = qobject_cast<report::PreviewWindow *>(r.window))
                width = p->document().pages.value(0).size.width();
            return u"1"_s;
        });
        // Templates come from the source tree's reports folder; the setting is emptied afterwards
        // so later slots do not use it.
        report::setTemplateFolder(qEnvironmentVariable("VELLAMAR_SOURCE_DIR") + u"/reports"_s);
        QString error;
        QVERIFY(report::putOutRoll(s, u"CheckOutCupom_receipt_80mm.fr3"_s, u"CheckOutCupom_receipt_58mm.fr3"_s, {},
                                   nullptr, &error));
        report::setTemplateFolder(QString());
        // A width of 80 shows the 80 mm template was picked, following TIPO 1 from the saved
        // choice.
        QCOMPARE(width, 80.0);
    }
    // The overnight group: off with 20:00 and 12:00 on a new house, worked
    // by keyboard (Space on the check box, Enter from field to field), and
    // saved with the rest.
    void overnightGroupOpensAndSaves()
    {
        // With all overnight columns NULL, the window must show the check off, 20:00 and 12:00.
        db->exec(u"update EMPRESA set PERNOITE = null, PERNOITEINICIO = null, PERNOITEFIM = null"_s);
        auto w = test::shownWindow<TFormConfig>(*logon);
        const test::WindowDriver d(w.get());
        QCOMPARE(d.find<QGroupBox>(TFormConfig::Names::overnight)->title(), u"Pernoite"_s);
        auto *chk = d.find<QCheckBox>(TFormConfig::Names::chargeOvernight);
        auto *inicio = d.find<QTimeEdit>(TFormConfig::Names::overnightStart);
        auto *fim = d.find<QTimeEdit>(TFormConfig::Names::overnightEnd);
        QCOMPARE(chk->text(), u"Cobrar pernoite"_s);
        QCOMPARE(d.label(TFormConfig::Names::overnightStartCaption), u"Entrada a partir de"_s);
        QCOMPARE(d.label(TFormConfig::Names::overnightEndCaption), u"Saída até (dia seguinte)"_s);
        QVERIFY(!chk->isChecked());
        QCOMPARE(inicio->displayFormat(), u"HH:mm"_s);
        QCOMPARE(fim->displayFormat(), u"HH:mm"_s);
        QCOMPARE(inicio->time(), QTime(20, 0));
        QCOMPARE(fim->time(), QTime(12, 0));

        chk->setFocus();
        // Space toggles the check box from the keyboard.
        QTest::keyClick(chk, Qt::Key_Space);
        QVERIFY(chk->isChecked());
        QTest::keyClick(chk, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), inicio);
        // Typing fills the hours, then moves on to the minutes: "2130" gives 21:30.
        QTest::keyClicks(inicio, u"2130"_s); // typing moves from hours to minutes
        QCOMPARE(inicio->time(), QTime(21, 30));
        QTest::keyClick(inicio, Qt::Key_Return);
        // Return moves focus from the start field to the end field.
        QCOMPARE(QApplication::focusWidget(), fim);
        QTest::keyClicks(fim, u"1100"_s);
        QCOMPARE(fim->time(), QTime(11, 0));
        QTest::keyClick(fim, Qt::Key_Return);
        // Return on the end field moves focus out of it.
        QVERIFY(QApplication::focusWidget() != fim);
        d.find<QPushButton>(TFormConfig::Names::save)->click();
        QCOMPARE(prompts->messages(), QStringList());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The checked box is stored as 1, and both times as typed.
        QCOMPARE(storedOvernight(), QVariantList({1, QTime(21, 30), QTime(11, 0)}));

        // Shown again, the window reads what was saved.
        TFormConfig again(*logon);
        const test::WindowDriver d2(&again);
        QVERIFY(d2.find<QCheckBox>(TFormConfig::Names::chargeOvernight)->isChecked());
        QCOMPARE(d2.find<QTimeEdit>(TFormConfig::Names::overnightStart)->time(), QTime(21, 30));
        QCOMPARE(d2.find<QTimeEdit>(TFormConfig::Names::overnightEnd)->time(), QTime(11, 0));
    }

    void overnightWithEqualHoursIsRefused()
    {
        const QVariantList before = storedOvernight();
        const QVariantList others = stored();
        TFormConfig w(*logon);
        const test::WindowDriver d(&w);
        w.show();
        choose(w, TFormConfig::Names::minimumPeriodFourHours);
        d.find<QCheckBox>(TFormConfig::Names::chargeOvernight)->setChecked(true);
        d.find<QTimeEdit>(TFormConfig::Names::overnightStart)->setTime(QTime(12, 0));
        d.find<QTimeEdit>(TFormConfig::Names::overnightEnd)->setTime(QTime(12, 0));
        // Start and end are both 12:00, which the save refuses.
        d.find<QPushButton>(TFormConfig::Names::save)->click();
        QCOMPARE(prompts->messages().size(), 1);
        QVERIFY2(prompts->messages().first().contains(u"não pode ser igual"_s), qPrintable(prompts->messages().first()));
        QVERIFY(w.isVisible()); // stays open to be corrected
        QCOMPARE(storedOvernight(), before);
        // The four-hour choice was not written either: a refused save writes no column.
        QCOMPARE(stored(), others);
    }
};

QTEST_MAIN(TestFormConfig)
#include "test_formconfig.moc"
