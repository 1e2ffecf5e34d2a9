// TFormConfig driven by object name over a real database.
#include "core/app/logon.h"
#include "gui/app/prompts.h"
#include "gui/stays/formconfig.h"
#include "report/output.h"
#include "report/preview.h"
#include "support/testdb.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;

class TestFormConfig : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TempHome> home;
    std::unique_ptr<Database> db;
    std::unique_ptr<TLogon> logon;
    QStringList messages;

    QVariantList stored()
    {
        const ResultSet rs = db->select(u"select TIPOTAXA, TOLERANCA, OPCAO, TIPO, IMPRESSORA from EMPRESA"_s);
        QVariantList out;
        for (int c = 0; c < 5; ++c)
            out.append(rs.value(0, c));
        return out;
    }

    static QString checkedText(TFormConfig &w, const QString &group)
    {
        auto *box = w.findChild<QGroupBox *>(group);
        for (QRadioButton *rb : box->findChildren<QRadioButton *>()) {
            if (rb->isChecked())
                return rb->text();
        }
        return {};
    }

    static void choose(TFormConfig &w, const QString &radio)
    {
        auto *rb = w.findChild<QRadioButton *>(radio);
        QVERIFY2(rb, qPrintable(radio));
        rb->click();
    }

private slots:
    void init()
    {
        home = std::make_unique<test::TempHome>();
        db = test::freshDatabase(*home);
        logon = std::make_unique<TLogon>(*db);
        messages.clear();
        Prompts::setHandler([this](const PromptRequest &r) -> std::optional<QString> {
            if (r.kind == PromptRequest::Message) {
                messages.append(r.text);
                return u"S"_s;
            }
            return std::nullopt;
        });
    }
    void cleanup()
    {
        Prompts::clearHandler();
        logon.reset();
        db.reset();
        home.reset();
    }

    void allNullRowOpensWithFirstChoicesAndSavesZeros()
    {
        db->exec(u"update EMPRESA set TIPOTAXA = null, TOLERANCA = null, OPCAO = null, TIPO = null, IMPRESSORA = null"_s);
        TFormConfig w(*logon);
        QCOMPARE(w.windowTitle(), u"Configuração de Tempo e Cobrança"_s);
        QCOMPARE(checkedText(w, u"RadioGroup1"_s), u"01 Hora"_s);
        QCOMPARE(checkedText(w, u"RadioGroup2"_s), u"00 Minuto"_s);
        QCOMPARE(checkedText(w, u"RadioGroup3"_s), u"Visualizar"_s);
        QCOMPARE(checkedText(w, u"RadioGroup4"_s), u"58 mm"_s);
        auto *combo = w.findChild<QComboBox *>(u"ComboBox1"_s);
        QCOMPARE(combo->currentText(), u"Visualizar"_s);
        QVERIFY(combo->isEditable());
        // The system's printers, then the two words.
        QCOMPARE(combo->itemText(combo->count() - 2), u"Nao Imprimir"_s);
        QCOMPARE(combo->itemText(combo->count() - 1), u"Visualizar"_s);
        QCOMPARE(w.findChild<QGroupBox *>(u"RadioGroup1"_s)->title(), u"Período minimo"_s);
        QCOMPARE(w.findChild<QGroupBox *>(u"RadioGroup2"_s)->title(), u"Tolerância"_s);
        QCOMPARE(w.findChild<QGroupBox *>(u"RadioGroup3"_s)->title(), u"Opção Relatório"_s);
        QCOMPARE(w.findChild<QGroupBox *>(u"RadioGroup4"_s)->title(), u"Tipo Cupom"_s);

        w.findChild<QPushButton *>(u"BitBtn3"_s)->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(stored(), QVariantList({0, 0, 0, 0, u"Visualizar"_s}));
        QVERIFY(messages.isEmpty());
    }

    void opensWithStoredChoices()
    {
        db->exec(u"update EMPRESA set TIPOTAXA = 5, TOLERANCA = 2, OPCAO = 1, TIPO = 1, IMPRESSORA = 'Nao Imprimir'"_s);
        TFormConfig w(*logon);
        QCOMPARE(checkedText(w, u"RadioGroup1"_s), u"Diaria (24h)"_s);
        QCOMPARE(checkedText(w, u"RadioGroup2"_s), u"30 Minutos"_s);
        QCOMPARE(checkedText(w, u"RadioGroup3"_s), u"Impressora"_s);
        QCOMPARE(checkedText(w, u"RadioGroup4"_s), u"80 mm"_s);
        QCOMPARE(w.findChild<QComboBox *>(u"ComboBox1"_s)->currentText(), u"Nao Imprimir"_s);
    }

    void changedChoicesAndQuotedPrinterAreSaved()
    {
        TFormConfig w(*logon);
        choose(w, u"RadioGroup1Item4"_s); // 06 Horas
        choose(w, u"RadioGroup2Item1"_s); // 15 Minutos
        choose(w, u"RadioGroup3Item1"_s); // Impressora
        choose(w, u"RadioGroup4Item1"_s); // 80 mm
        auto *combo = w.findChild<QComboBox *>(u"ComboBox1"_s);
        combo->setCurrentText(QString());
        QTest::keyClicks(combo->lineEdit(), u"Bobina d'Água"_s);
        w.findChild<QPushButton *>(u"BitBtn3"_s)->click();
        QCOMPARE(stored(), QVariantList({4, 1, 1, 1, u"Bobina d'Água"_s}));
    }

    void retornarChangesNothing()
    {
        const QVariantList before = stored();
        TFormConfig w(*logon);
        choose(w, u"RadioGroup1Item5"_s);
        choose(w, u"RadioGroup3Item1"_s);
        w.findChild<QComboBox *>(u"ComboBox1"_s)->setCurrentText(u"Outra"_s);
        w.findChild<QPushButton *>(u"BitBtn1"_s)->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(stored(), before);
    }

    void printerFieldTakesAtMostFiftyCharacters()
    {
        TFormConfig w(*logon);
        auto *combo = w.findChild<QComboBox *>(u"ComboBox1"_s);
        combo->setCurrentText(QString());
        QTest::keyClicks(combo->lineEdit(), QString(60, u'P'));
        QCOMPARE(combo->currentText().size(), 50);
        w.findChild<QPushButton *>(u"BitBtn3"_s)->click();
        QCOMPARE(stored().at(4).toString(), QString(50, u'P'));
    }

    void databaseFailureIsReportedAndNothingSaved()
    {
        db->exec(u"create exception E_TESTE 'falha de teste'"_s);
        db->exec(u"create trigger T_TESTE for EMPRESA before update as begin "
                 "if (new.IMPRESSORA = 'FALHA') then exception E_TESTE; end"_s);
        const QVariantList before = stored();
        TFormConfig w(*logon);
        w.show();
        choose(w, u"RadioGroup1Item2"_s);
        w.findChild<QComboBox *>(u"ComboBox1"_s)->setCurrentText(u"FALHA"_s);
        w.findChild<QPushButton *>(u"BitBtn3"_s)->click();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains(u"não foram gravadas"_s));
        QVERIFY(w.isVisible()); // stays open to be corrected
        QCOMPARE(stored(), before);
    }

    void openedThroughThePromptSeam()
    {
        QString title;
        Prompts::setHandler([&](const PromptRequest &r) -> std::optional<QString> {
            if (r.kind == PromptRequest::Window) {
                title = r.title;
                r.window->findChild<QPushButton *>(u"BitBtn1"_s)->click();
                return u"0"_s;
            }
            return u"S"_s;
        });
        openFormConfig(*logon, nullptr);
        QCOMPARE(title, u"Configuração de Tempo e Cobrança"_s);
    }

    // The settings chosen here drive the roll printouts; their preview
    // reaches the program's prompt seam like every other window.
    void rollPreviewGoesThroughThePromptSeam()
    {
        TFormConfig w(*logon);
        choose(w, u"RadioGroup4Item1"_s); // 80 mm
        w.findChild<QComboBox *>(u"ComboBox1"_s)->setCurrentText(u"Visualizar"_s);
        w.findChild<QPushButton *>(u"BitBtn3"_s)->click();
        const ResultSet e = logon->VerEmpresa();
        const report::OutputSettings s{e.text(0, u"IMPRESSORA"_s), e.integer(0, u"OPCAO"_s), e.integer(0, u"TIPO"_s)};
        double width = 0;
        Prompts::setHandler([&](const PromptRequest &r) -> std::optional<QString> {
            if (auto *p = qobject_cast<report::PreviewWindow *>(r.window))
                width = p->document().pages.value(0).size.width();
            return u"1"_s;
        });
        report::setTemplateFolder(qEnvironmentVariable("VELLAMAR_SOURCE_DIR") + u"/reports"_s);
        QString error;
        QVERIFY(report::putOutRoll(s, u"CheckOutCupom_receipt_80mm.fr3"_s, u"CheckOutCupom_receipt_58mm.fr3"_s, {},
                                   nullptr, &error));
        report::setTemplateFolder(QString());
        QCOMPARE(width, 80.0);
    }
};

QTEST_MAIN(TestFormConfig)
#include "test_formconfig.moc"
