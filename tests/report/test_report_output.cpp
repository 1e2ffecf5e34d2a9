// The output rule, the preview, direct printing through a real CUPS queue,
// PDF export and the command-line renderer.
#include "report/output.h"
#include "report/preview.h"
#include "report/render.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar::report;

namespace {

// Builds the path from the VELLAMAR_SOURCE_DIR environment variable; when it is unset the result
// is just "/reports", and templates then fail to load.
QString reportsDir()
{
    return qEnvironmentVariable("VELLAMAR_SOURCE_DIR") + u"/reports"_s;
}

// Returns the tables in the order empresa, conta, consumo; exportedPdfHoldsGuestDatesAndChange
// relies on conta being at index 1. Tables are bound by name, so the templates test can pass them
// in another order. Total is given as data (131.5) rather than summed from the stay lines.
DataSources couponData()
{
    DataTable empresa{u"frxDBEmpresa"_s, {u"EMPRESA"_s}, {{u"POUSADA MAR AZUL"_s}}};
    DataTable conta{u"frxDBConta"_s,
                    {u"Quarto"_s, u"QuartoNome"_s, u"Estadia"_s, u"EstadiaValor"_s, u"Excedente"_s,
                     u"ExcedenteValor"_s, u"Total"_s, u"Nota"_s, u"Entrada"_s, u"Saida"_s},
                    {{u"0012"_s, u"SUITE MASTER"_s, u"ESTADIA MíNIMA (ATé 02H)"_s, 80.0, u"EXCEDENTE (01H )"_s, 25.5,
                      131.5, 1234, u"14:05:00"_s, u"17:20:13"_s}}};
    DataTable consumo{u"frxDBConsumo"_s, {u"ID"_s, u"NOME"_s, u"QUANT"_s, u"VALOR"_s, u"TOTAL"_s}, {}};
    // Twelve consumption lines, each quantity 2 at 4.5 making 9.0. The PDF test looks for "PRODUTO
    // NUMERO 12", and the CUPS test needs these lines to push the roll past 100 mm.
    for (int i = 0; i < 12; ++i)
        consumo.rows.append(QVariantList{i + 1, u"PRODUTO NUMERO %1"_s.arg(i + 1), 2, 4.5, 9.0});
    return {empresa, conta, consumo};
}

// Looks in /usr/bin first, then /usr/local/bin, and returns the first full path found. It returns
// an empty string when neither has the tool; callers test isEmpty to fail before running anything.
QString tool(const QString &name)
{
    for (const QString &dir : {u"/usr/bin"_s, u"/usr/local/bin"_s}) {
        if (QFileInfo::exists(dir + u"/"_s + name))
            return dir + u"/"_s + name;
    }
    return {};
}

// Waits at most 30 s and returns whatever standard output was collected. The exit code is not
// checked, so a program that fails to start yields an empty string and the caller's later parse or
// contains check fails instead.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Width and height in points of the first page, and the page count.
bool pdfInfo(const QString &file, double *w, double *h, int *pages)
{
    // pdfinfo prints lines such as "Page size: 226.77 x 600 pts" and "Pages: 1". With a missing
    // tool or file the output is empty, no regex matches, false is returned and the three outputs
    // are left untouched.
    const QString info = run(tool(u"pdfinfo"_s), {file});
    // match() takes the first "Page size" line only, which is why the result describes the first
    // page.
    const auto size = QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(info);
    const auto count = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info);
    if (!size.hasMatch() || !count.hasMatch())
        return false;
    *w = size.captured(1).toDouble();
    *h = size.captured(2).toDouble();
    *pages = count.captured(1).toInt();
    return true;
}

// Where cups-pdf puts a job printed by this user.
QStringList cupsPdfFolders()
{
    // Three candidate output folders for a cups-pdf job. If USER is unset, the last entry is the
    // spool root itself.
    return {QDir::homePath() + u"/PDF"_s, u"/var/spool/cups-pdf/ANONYMOUS"_s,
            u"/var/spool/cups-pdf/"_s + qEnvironmentVariable("USER")};
}

QFileInfoList pdfsIn(const QStringList &folders)
{
    // Lists only regular *.pdf files directly in each folder, without recursing. A folder that
    // does not exist contributes nothing, so a missing candidate is not an error.
    QFileInfoList all;
    for (const QString &f : folders)
        all += QDir(f).entryInfoList({u"*.pdf"_s}, QDir::Files);
    return all;
}

} // namespace

class TestReportOutput : public QObject
{
    Q_OBJECT
private slots:
    // Points every test at the real templates and resets the window runner to null. A runner
    // installed by an earlier test captures that test's locals by reference and must not outlive
    // it.
    void init()
    {
        setTemplateFolder(reportsDir());
        setWindowRunner(nullptr);
    }
    // Repeats the runner reset and clears the template folder, so a temporary folder set by a test
    // is not reused after its QTemporaryDir is gone.
    void cleanup()
    {
        setWindowRunner(nullptr);
        setTemplateFolder(QString());
    }

    // The rule shown by these rows is as follows. "Nao Imprimir" always means nothing and
    // "Visualizar" always means preview, whatever OPCAO is. Any other name prints only when OPCAO
    // is exactly 1, so 0 and 7 preview. The names are compared case-sensitively, so "visualizar"
    // counts as a printer.
    void decide_data()
    {
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<int>("expected");
        QTest::newRow("Nao Imprimir wins over OPCAO 1") << u"Nao Imprimir"_s << 1 << int(OutputAction::Nothing);
        QTest::newRow("Nao Imprimir, OPCAO 0") << u"Nao Imprimir"_s << 0 << int(OutputAction::Nothing);
        QTest::newRow("Visualizar wins over OPCAO 1") << u"Visualizar"_s << 1 << int(OutputAction::Preview);
        QTest::newRow("printer with OPCAO 1 prints") << u"EPSON TM-T20"_s << 1 << int(OutputAction::Print);
        QTest::newRow("printer with OPCAO 0 previews") << u"EPSON TM-T20"_s << 0 << int(OutputAction::Preview);
        QTest::newRow("printer with OPCAO 7 previews") << u"EPSON TM-T20"_s << 7 << int(OutputAction::Preview);
        QTest::newRow("other case is a printer name") << u"visualizar"_s << 1 << int(OutputAction::Print);
    }
    void decide()
    {
        QFETCH(QString, impressora);
        QFETCH(int, opcao);
        QFETCH(int, expected);
        // The settings are brace-built in the order impressora, opcao, tipo. The third value is 0
        // here because the routing under test depends only on the first two. The enum is compared
        // as int so the data table can carry it.
        QCOMPARE(int(decideOutput({impressora, opcao, 0})), expected);
    }

    // Only TIPO 1 picks the first (80 mm) template; 0, 2 and -1 all fall to the second.
    // rollTemplate returns whichever name it was given, not a fixed file name.
    void rollWidth_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("TIPO 1") << 1 << u"a80.fr3"_s;
        QTest::newRow("TIPO 0") << 0 << u"a58.fr3"_s;
        QTest::newRow("TIPO 2") << 2 << u"a58.fr3"_s;
        QTest::newRow("TIPO -1") << -1 << u"a58.fr3"_s;
    }
    void rollWidth()
    {
        QFETCH(int, tipo);
        QFETCH(QString, expected);
        QCOMPARE(rollTemplate({u"Visualizar"_s, 0, tipo}, u"a80.fr3"_s, u"a58.fr3"_s), expected);
    }

    // The rule as the windows call it: which template, which output.
    void putOutRollRoutes_data()
    {
        // Each row gives the preview's expected first-page width in mm. "Nao Imprimir" shows no
        // window, and "Visualizar" follows TIPO to 80 or 58. A printer name with OPCAO 0 previews
        // instead of printing, and TIPO 3 falls to 58 like any value other than 1.
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<double>("previewWidth"); // 0: no preview
        QTest::newRow("Nao Imprimir, OPCAO 1") << u"Nao Imprimir"_s << 1 << 1 << 0.0;
        QTest::newRow("Visualizar, 80 mm") << u"Visualizar"_s << 1 << 1 << 80.0;
        QTest::newRow("Visualizar, 58 mm") << u"Visualizar"_s << 0 << 0 << 58.0;
        QTest::newRow("printer, OPCAO 0, TIPO 3") << u"Qualquer"_s << 0 << 3 << 58.0;
    }
    void putOutRollRoutes()
    {
        QFETCH(QString, impressora);
        QFETCH(int, opcao);
        QFETCH(int, tipo);
        QFETCH(double, previewWidth);
        // Stays 0 when the runner is never handed a preview, which is how the "no preview" rows
        // are detected.
        double seenWidth = 0;
        QStringList texts;
        // The runner receives the dialog so the test can read the prepared document with no user
        // involved. It records the first page's width and every text on the page.
        setWindowRunner([&](QDialog *w) {
            auto *p = qobject_cast<PreviewWindow *>(w);
            // The cast yields null for a dialog that is not a PreviewWindow, and an empty document
            // has no first page to read.
            if (p && !p->document().pages.isEmpty()) {
                seenWidth = p->document().pages.first().size.width();
                texts = p->document().texts();
            }
            return 1;
        });
        QString error;
        // The call must succeed even on the "Nao Imprimir" route, with nothing shown and the error
        // string left empty.
        QVERIFY(putOutRoll({impressora, opcao, tipo}, u"CheckOutCupom_receipt_80mm.fr3"_s,
                           u"CheckOutCupom_receipt_58mm.fr3"_s, couponData(), nullptr, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(seenWidth, previewWidth);
        // Text from the template itself, checked only on the rows that actually previewed.
        if (previewWidth > 0)
            QVERIFY(texts.contains(u"CUPOM DE SAÍDA"_s));
    }

    // Three failing names: one not installed, an empty one, and one of spaces only. The blank name
    // gets the same message as the empty one, so whitespace alone counts as no choice.
    void unknownPrinterIsReported_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not installed") << u"Impressora Que Nao Existe"_s << u"\"Impressora Que Nao Existe\" não foi encontrada"_s;
        QTest::newRow("empty name") << QString() << u"Nenhuma impressora foi escolhida"_s;
        QTest::newRow("blank name") << u"   "_s << u"Nenhuma impressora foi escolhida"_s;
    }
    void unknownPrinterIsReported()
    {
        QFETCH(QString, printer);
        QFETCH(QString, reason);
        bool previewed = false;
        setWindowRunner([&](QDialog *) {
            previewed = true;
            return 1;
        });
        QString error;
        // OPCAO 1 with a non-reserved name selects Print. When the queue cannot be used,
        // putOutRoll returns false with both the specific reason and the "Nada foi impresso"
        // notice.
        QVERIFY(!putOutRoll({printer, 1, 1}, u"CheckOutCupom_receipt_80mm.fr3"_s,
                            u"CheckOutCupom_receipt_58mm.fr3"_s, couponData(), nullptr, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(error.contains(u"Nada foi impresso"_s));
        QVERIFY(!previewed); // no silent fallback either
    }

    void settingsFromTheCompanyRow()
    {
        // The extra leading EMPRESA column shifts every position, so this passes only if the
        // settings are looked up by column name.
        const vellamar::ResultSet row({u"EMPRESA"_s, u"OPCAO"_s, u"TIPO"_s, u"IMPRESSORA"_s},
                                      {{u"X"_s, 1, 1, u"EPSON"_s}});
        const OutputSettings s = outputSettings(row);
        QCOMPARE(s.impressora, u"EPSON"_s);
        QCOMPARE(s.opcao, 1);
        QCOMPARE(s.tipo, 1);
        // Null cells give an empty printer name and zeros, and a result set with no rows still
        // gives tipo 0 rather than failing.
        const OutputSettings n = outputSettings(
            vellamar::ResultSet({u"OPCAO"_s, u"TIPO"_s, u"IMPRESSORA"_s}, {{QVariant(), QVariant(), QVariant()}}));
        QCOMPARE(n.impressora, QString());
        QCOMPARE(n.opcao, 0);
        QCOMPARE(n.tipo, 0);
        QCOMPARE(outputSettings(vellamar::ResultSet()).tipo, 0);
    }

    void missingTemplateGivesEmptyPreview()
    {
        // -1 means the runner was never called, so a preview that never opened cannot pass as an
        // empty one.
        int pages = -1, items = -1;
        setWindowRunner([&](QDialog *w) {
            auto *p = qobject_cast<PreviewWindow *>(w);
            pages = int(p->document().pages.size());
            items = pages > 0 ? int(p->document().pages.first().items.size()) : -1;
            return 1;
        });
        QString error;
        // "Visualizar" with TIPO 1 picks NaoExiste80.fr3. A missing template is not an error: the
        // call succeeds, the error stays empty, and the preview shows one blank page.
        QVERIFY(putOutRoll({u"Visualizar"_s, 0, 1}, u"NaoExiste80.fr3"_s, u"NaoExiste58.fr3"_s, couponData(), nullptr,
                           &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(pages, 1);
        QCOMPARE(items, 0);
    }

    void malformedTemplateGivesEmptyPreviewAndMessage()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(u"Quebrado.fr3"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Truncated XML whose elements are never closed, unlike the missing file in the previous
        // test.
        f.write("<report><pageHeader height=\"10\"><text x=\"0\" y=\"0\">sem fim");
        f.close();
        // Aims at the temporary folder; cleanup() clears it again before the folder is deleted.
        setTemplateFolder(dir.path());
        int items = -1;
        setWindowRunner([&](QDialog *w) {
            // pages.value(0) returns a default page instead of reading out of range when the
            // document has no pages.
            items = int(qobject_cast<PreviewWindow *>(w)->document().pages.value(0).items.size());
            return 1;
        });
        QString error;
        // A defective template makes previewReport return false, yet it still opens a blank
        // preview. The error names the file and contains "defeito".
        QVERIFY(!previewReport(u"Quebrado.fr3"_s, {}, nullptr, &error));
        QCOMPARE(items, 0);
        QVERIFY2(error.contains(u"Quebrado.fr3"_s) && error.contains(u"defeito"_s), qPrintable(error));
    }

    // The 277 mm inside 10 mm margins holds at most 46 rows of 6 mm, so 200 rows cannot fit on
    // three pages.
    void previewNavigationFindZoomSaveOpen()
    {
        DataTable rows{u"T"_s, {u"N"_s}, {}};
        for (int i = 0; i < 200; ++i)
            rows.rows.append(QVariantList{i});
        QTemporaryDir dir;
        QFile f(dir.filePath(u"Longo.fr3"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // [PAGE] and [PAGES] are page placeholders, and [T.N] is field N of the source named T,
        // which matches the table built above.
        f.write(R"(<report title="Longo"><page width="210" height="297" margin="10"/>
                 <pageHeader height="10"><text x="0" y="0" w="100" h="5">Página [PAGE] de [PAGES]</text></pageHeader>
                 <masterData source="T" height="6"><text x="0" y="0" w="50" h="5">Linha [T.N]</text></masterData>
                 </report>)");
        f.close();
        setTemplateFolder(dir.path());
        QString error;
        const Document doc = prepareReport(u"Longo.fr3"_s, {rows}, &error);
        QVERIFY(error.isEmpty());
        QVERIFY(doc.pages.size() > 3);

        PreviewWindow w(doc);
        QCOMPARE(w.currentPage(), 0);
        // A page past the end is clamped to the last page rather than rejected.
        w.setPage(99);
        QCOMPARE(w.currentPage(), int(doc.pages.size()) - 1);
        w.setPage(0);
        // Searching from page 0 moves to the page of the first match, which must agree with the
        // first page listed by Document::find.
        QVERIFY(w.findNext(u"Linha 150"_s));
        QVERIFY(w.currentPage() > 0);
        QCOMPARE(doc.find(u"Linha 150"_s).value(0), w.currentPage());
        // A failed search returns false and reports "não encontrado" in the status text.
        QVERIFY(!w.findNext(u"não existe"_s));
        QVERIFY(w.statusText().contains(u"não encontrado"_s));
        const double z = w.zoom();
        // Toolbar actions are found by their object names from PreviewWindow::Names, and trigger()
        // stands in for a click.
        w.findChild<QAction *>(PreviewWindow::Names::zoomIn)->trigger();
        QVERIFY(w.zoom() > z);
        w.findChild<QAction *>(PreviewWindow::Names::lastPage)->trigger();
        QCOMPARE(w.currentPage(), int(doc.pages.size()) - 1);
        // Every command of the toolbar is there, and none edits.
        using Names = PreviewWindow::Names;
        for (QLatin1StringView name :
             {Names::print, Names::openFile, Names::saveFile, Names::exportPdf, Names::zoomOut, Names::find,
              Names::pageSetup, Names::firstPage, Names::previousPage, Names::nextPage})
            QVERIFY2(w.findChild<QAction *>(name), name.data());

        // A saved .vrp file read into a window built with an empty document must give back the
        // same texts and page count.
        const QString saved = dir.filePath(u"salvo.vrp"_s);
        QVERIFY(w.saveTo(saved));
        PreviewWindow other(Document{});
        QVERIFY(other.openFrom(saved));
        QCOMPARE(other.document().texts(), doc.texts());
        QCOMPARE(other.document().pages.size(), doc.pages.size());
        // A template is not a saved document, so opening the .fr3 fails.
        QVERIFY(!other.openFrom(dir.filePath(u"Longo.fr3"_s)));
    }

    void exportedPdfHoldsTheCouponLines()
    {
        // QFAIL rather than QSKIP, so a machine without poppler-utils reports a failure instead of
        // passing silently.
        if (tool(u"pdftotext"_s).isEmpty())
            QFAIL("pdftotext is not installed (poppler-utils)");
        QString error;
        const Document doc = prepareReport(u"CheckOutCupom_receipt_80mm.fr3"_s, couponData(), &error);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"cupom.pdf"_s);
        QVERIFY(exportPdf(doc, pdf, &error));
        // -layout keeps each printed line on one text line, so label and value pairs such as
        // "CONTROLE: 1234" stay together. Amounts use a decimal comma: 131.5 prints as "131,50".
        const QString text = run(tool(u"pdftotext"_s), {u"-layout"_s, pdf, u"-"_s});
        for (const QString &line : {u"CUPOM DE SAÍDA"_s, u"POUSADA MAR AZUL"_s, u"CONTROLE: 1234"_s,
                                    u"ESTADIA MíNIMA (ATé 02H)"_s, u"PRODUTO NUMERO 12"_s, u"TOTAL GERAL"_s,
                                    u"131,50"_s, u"25,50"_s})
            QVERIFY2(text.contains(line), qPrintable(line + u" missing in:\n"_s + text));
        double w = 0, h = 0;
        int pages = 0;
        // The whole roll must be one page. 80 mm is 80 / 25.4 × 72 ≈ 226.77 pt, checked within 1.5
        // pt, and the height follows the prepared document's first page, so the roll is not cut to
        // a fixed length.
        QVERIFY(pdfInfo(pdf, &w, &h, &pages));
        QCOMPARE(pages, 1);
        QVERIFY(qAbs(w - 80 / 25.4 * 72) < 1.5);
        QVERIFY(qAbs(h - doc.pages.first().size.height() / 25.4 * 72) < 1.5);
    }

    // The coupon of a daily stay paid in cash, as printed: the dates, the
    // guest's name (a long one wraps, nothing is lost), the amount received
    // and the change, on either roll.
    void exportedPdfHoldsGuestDatesAndChange_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("80 mm") << u"CheckOutCupom_receipt_80mm.fr3"_s;
        QTest::newRow("58 mm") << u"CheckOutCupom_receipt_58mm.fr3"_s;
    }
    void exportedPdfHoldsGuestDatesAndChange()
    {
        QFETCH(QString, file);
        if (tool(u"pdftotext"_s).isEmpty())
            QFAIL("pdftotext is not installed (poppler-utils)");
        // Copies the standard coupon data and overrides Entrada and Saida with full date-and-time
        // strings.
        DataSources data = couponData();
        // A reference, so the edits below change the table inside data. field() gives the column
        // index used to address the row.
        DataTable &conta = data[1];
        conta.rows[0][conta.field(u"Entrada"_s)] = u"10/12/2026 14:05"_s;
        conta.rows[0][conta.field(u"Saida"_s)] = u"12/12/2026 11:30"_s;
        // The three fields and their row values are appended in the same order, so each value
        // stays under its own column.
        conta.fields << u"Hospede"_s << u"Recebido"_s << u"Troco"_s;
        conta.rows[0] << u"MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA"_s << 150.0 << 18.5;
        QString error;
        const Document doc = prepareReport(file, data, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"cupom.pdf"_s);
        QVERIFY(exportPdf(doc, pdf, &error));
        // simplified() collapses line breaks and runs of spaces. The long guest name wraps, so
        // only its first and last words are checked; the middle words may land on either line.
        const QString text = run(tool(u"pdftotext"_s), {pdf, u"-"_s}).simplified();
        for (const QString &line : {u"Entrada"_s, u"10/12/2026 14:05"_s, u"Saida"_s, u"12/12/2026 11:30"_s,
                                    u"HÓSPEDE/PLACA: MARIA APARECIDA"_s, u"OLIVEIRA LIMA"_s, u"RECEBIDO"_s,
                                    u"150,00"_s, u"TROCO"_s, u"18,50"_s})
            QVERIFY2(text.contains(line), qPrintable(line + u" missing in:\n"_s + text));
    }

    void directPrintingThroughCups()
    {
        // Names a CUPS queue whose output is written as PDF by cups-pdf into one of the folders
        // from cupsPdfFolders(). Without it the test is skipped.
        const QString printer = qEnvironmentVariable("VELLAMAR_TEST_PRINTER");
        if (printer.isEmpty())
            QSKIP("VELLAMAR_TEST_PRINTER is not set");
        if (tool(u"pdfinfo"_s).isEmpty())
            QFAIL("pdfinfo is not installed (poppler-utils)");
        QVERIFY2(printerExists(printer), qPrintable(u"queue %1 is not listed"_s.arg(printer)));
        // A snapshot of existing PDFs. A job counts as new only if no earlier file had the same
        // path and size.
        const QFileInfoList before = pdfsIn(cupsPdfFolders());
        bool previewed = false;
        setWindowRunner([&](QDialog *) {
            previewed = true;
            return 1;
        });
        QString error;
        // OPCAO 1 with the queue's name must print directly, and the runner must never be called.
        QVERIFY2(putOutRoll({printer, 1, 1}, u"CheckOutCupom_receipt_80mm.fr3"_s, u"CheckOutCupom_receipt_58mm.fr3"_s,
                            couponData(), nullptr, &error),
                 qPrintable(error));
        QVERIFY(!previewed);
        const Document doc = prepareReport(u"CheckOutCupom_receipt_80mm.fr3"_s, couponData(), &error);
        const double heightMm = doc.pages.first().size.height();
        QVERIFY(heightMm > 100); // twelve lines make the roll longer than the header

        QString job;
        // Polls up to 300 times at 100 ms intervals, about 30 s. Empty files are ignored, and the
        // scan does not stop early, so the last new file seen in a pass wins.
        for (int i = 0; i < 300 && job.isEmpty(); ++i) {
            for (const QFileInfo &fi : pdfsIn(cupsPdfFolders())) {
                bool old = false;
                for (const QFileInfo &b : before)
                    old = old || (b.absoluteFilePath() == fi.absoluteFilePath() && b.size() == fi.size());
                if (!old && fi.size() > 0)
                    job = fi.absoluteFilePath();
            }
            QThread::msleep(100);
        }
        QVERIFY2(!job.isEmpty(), "no job arrived from the CUPS PDF queue");
        // cups-pdf may still be writing: wait until the file stops growing.
        qint64 last = -1;
        // Up to 100 checks 200 ms apart, stopping once two readings agree and are non-zero.
        // pdfinfo runs even if the size never settled.
        for (int i = 0; i < 100; ++i) {
            const qint64 now = QFileInfo(job).size();
            if (now > 0 && now == last)
                break;
            last = now;
            QThread::msleep(200);
        }
        double w = 0, h = 0;
        int pages = 0;
        QVERIFY(pdfInfo(job, &w, &h, &pages));
        QCOMPARE(pages, 1);
        // Uses a 3 pt tolerance, wider than the export test's 1.5 pt. The printed height must
        // match the prepared roll, showing the job was not cut to a fixed page length.
        QVERIFY2(qAbs(w - 80 / 25.4 * 72) < 3, qPrintable(u"width %1 pt"_s.arg(w)));
        QVERIFY2(qAbs(h - heightMm / 25.4 * 72) < 3, qPrintable(u"height %1 pt, expected %2"_s.arg(h).arg(heightMm / 25.4 * 72)));
        // Deletes the job so it does not stay in the output folder.
        QFile::remove(job);
    }

    void commandLineRenderer()
    {
        // The renderer is looked up in VELLAMAR_BIN_DIR. An unset variable yields
        // "/vellamar-report", which does not exist, so the test fails.
        const QString exe = qEnvironmentVariable("VELLAMAR_BIN_DIR") + u"/vellamar-report"_s;
        if (!QFileInfo::exists(exe))
            QFAIL("vellamar-report is not built");
        QTemporaryDir dir;
        QFile data(dir.filePath(u"dados.json"_s));
        QVERIFY(data.open(QIODevice::WriteOnly));
        // The JSON maps each table name to an array of row objects whose keys are field names.
        data.write(R"({"frxDBEmpresa":[{"EMPRESA":"HOTEL TESTE"}],
                       "frxDBFinanceiro":[{"DATA":"2026-03-10","HISTORICO":"APTO 0001","VALOR":1234.5,"PERMANENCIA":"x"}]})");
        data.close();
        const QString pdf = dir.filePath(u"saida.pdf"_s);
        QProcess p;
        // Renders the 58 mm financial template from the JSON file straight to the PDF path,
        // without any window.
        p.start(exe, {u"--template"_s, reportsDir() + u"/Financeiro_bobina58.fr3"_s, u"--data"_s, data.fileName(),
                      u"--pdf"_s, pdf});
        // waitForFinished returns false on the 30 s timeout, so a hung renderer fails here.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (!tool(u"pdftotext"_s).isEmpty()) {
            const QString text = run(tool(u"pdftotext"_s), {pdf, u"-"_s});
            QVERIFY(text.contains(u"HOTEL TESTE"_s));
            // The ISO date "2026-03-10" comes out as day/month/year, and 1234.5 as "1.234,50" with
            // a thousands dot.
            QVERIFY(text.contains(u"10/03/2026"_s));
            QVERIFY(text.contains(u"1.234,50"_s)); // day total "%2.2n"
        }

        // A bad data file and a bad template: a message and a non-zero exit.
        QFile bad(dir.filePath(u"ruim.json"_s));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // An unterminated JSON array; the renderer must exit non-zero and report "inválido" on
        // standard error.
        bad.write("[1,2");
        bad.close();
        p.start(exe, {u"--template"_s, reportsDir() + u"/Financeiro_bobina58.fr3"_s, u"--data"_s, bad.fileName(),
                      u"--pdf"_s, pdf});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(u"inválido"_s));
        // The JSON file given as the template; the renderer must reject it with "defeito". p is
        // reused because the earlier run has finished.
        p.start(exe, {u"--template"_s, bad.fileName(), u"--data"_s, data.fileName(), u"--pdf"_s, pdf});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(u"defeito"_s));
    }
};

QTEST_MAIN(TestReportOutput)
#include "test_report_output.moc"
