// A scanner in the consumption entry's product code field: it types the
// barcode and Enter, and the product is loaded as if its code was typed.
#include "core/app/text.h"
#include "gui/app/prompts.h"
#include "gui/stays/forminsitens2.h"
#include "support/dbfixture.h"
#include "support/staydata.h"
#include "support/windowdriver.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Each data row types one scanned string and Enter into the product code field, then checks the
// field, the name label and the consumo table afterwards.
class TestScannedBarcode : public QObject
{
    Q_OBJECT

private slots:
    void barcodeInTheCodeField_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("codigo"); // 0: nothing found
        QTest::newRow("EAN-13") << u"7891000100103"_s << u"CERVEJA LATA"_s << 7;
        QTest::newRow("code typed by hand") << u"08"_s << u"AGUA MINERAL"_s << 8;
        // 12345670 is product 8's codbarra, so this row expects AGUA MINERAL with code 8 rather
        // than a search for a product whose code is 12345670.
        QTest::newRow("barcode that reads as a code nobody has") << u"12345670"_s << u"AGUA MINERAL"_s << 8;
        // No product has this barcode, so the field must end empty, the name label must keep its
        // "Nome do Produto" text, and nothing may be written.
        QTest::newRow("unknown barcode") << u"7891000100999"_s << QString() << 0;
    }
    void barcodeInTheCodeField()
    {
        QFETCH(QString, scanned);
        QFETCH(QString, nome);
        QFETCH(int, codigo);
        LogonFixture fx;
        fx.db->exec(u"insert into produtos (id, codigo, nome, valor, codbarra) values (1, 7, 'CERVEJA LATA', 3.456, '7891000100103')"_s);
        fx.db->exec(u"insert into produtos (id, codigo, nome, valor, codbarra) values (2, 8, 'AGUA MINERAL', 2, '12345670')"_s);
        PromptAnswers prompts;
        // The script is registered before the window exists; it runs when Prompts::execWindow
        // shows the entry window below.
        prompts.window(TFormInsItens2::Names::window, [&](WindowDriver &w) {
            auto *code = w.find<QLineEdit>(TFormInsItens2::Names::productCode);
            QVERIFY(code);
            code->setFocus();
            QTest::keyClicks(code, scanned);
            QTest::keyClick(code, Qt::Key_Return); // the scanner's Enter
            if (codigo == 0) {
                QCOMPARE(code->text(), QString());
                QCOMPARE(w.label(TFormInsItens2::Names::productName), u"Nome do Produto"_s);
                w.click(TFormInsItens2::Names::close);
                return;
            }
            // The field ends up holding the product's own code, so a scanned 7891000100103 turns
            // into "7".
            QCOMPARE(code->text(), QString::number(codigo));
            QCOMPARE(w.label(TFormInsItens2::Names::productName), nome);
            w.click(TFormInsItens2::Names::confirm);
        });
        // Room 0005 must exist before stayOf reads its stay for the window.
        fx.db->exec(u"insert into QUARTOS (CODIGO, NOME, BLOQUEADO, NOTA) values ('0005', 'CINCO', 1, 12)"_s);
        TFormInsItens2 entry(fx.logon, stayOf(*fx.db, u"0005"_s));
        Prompts::execWindow(&entry);
        // No row may raise a message, the unknown barcode included.
        QCOMPARE(prompts.messages(), QStringList());
        const ResultSet lines = fx.db->select(u"select codigo, nome, quant from consumo"_s);
        // Confirm writes one consumo line; the close button used for the unknown barcode writes
        // none.
        QCOMPARE(lines.rowCount(), codigo == 0 ? 0 : 1);
        if (codigo != 0) {
            QCOMPARE(lines.integer(0, u"CODIGO"_s), codigo);
            QCOMPARE(lines.text(0, u"NOME"_s), nome);
        }
    }
};

QTEST_MAIN(TestScannedBarcode)
#include "test_scannedbarcode.moc"
