// The report engine as data: formats, expressions, bands, groups, sums,
// pages, template loading and the data file.
#include "report/data.h"
#include "report/format.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar::report;

namespace {

// A fixed moment, so every `[DATE]` expansion and layout below gives the same text on every run.
const QDateTime Now(QDate(2026, 3, 10), QTime(14, 5, 0));

// A template that fails to parse stops the whole test run through `qFatal`, so templates written
// inline here must be valid.
Template parse(const QByteArray &xml)
{
    Template t;
    QString error;
    if (!parseTemplate(xml, &t, &error))
        qFatal("template did not parse: %s", qPrintable(error));
    return t;
}

// Builds a named table from field names and positional rows; each row's values line up with
// `fields` by index.
DataTable table(const QString &name, const QStringList &fields, const QList<QVariantList> &rows)
{
    DataTable t;
    t.name = name;
    t.fields = fields;
    t.rows = rows;
    return t;
}

} // namespace

// Exercises the report code without a database: `formatValue` and `expandText` directly,
// `layoutReport` on inline templates and tables, and `loadTemplate`, `prepareReport` and
// `templatePath` against temporary folders.
class TestReportEngine : public QObject
{
    Q_OBJECT
private slots:
    // Output uses a comma for decimals and a dot for thousands. `%2.2n` groups thousands, while
    // `%2.2f`, `%g` and the default double form do not.
    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("%2.2f") << QVariant(1234.5) << u"%2.2f"_s << u"1234,50"_s;
        // 2.345 is held in binary as slightly less than 2.345, yet the expected text is 2,35, so
        // the formatting must round half up on the decimal value.
        QTest::newRow("%2.2f rounds half up") << QVariant(2.345) << u"%2.2f"_s << u"2,35"_s;
        QTest::newRow("%2.2f negative") << QVariant(-0.5) << u"%2.2f"_s << u"-0,50"_s;
        QTest::newRow("%2.2n thousands") << QVariant(1234567.891) << u"%2.2n"_s << u"1.234.567,89"_s;
        QTest::newRow("%2.2n small") << QVariant(7) << u"%2.2n"_s << u"7,00"_s;
        QTest::newRow("%g integer") << QVariant(3.0) << u"%g"_s << u"3"_s;
        QTest::newRow("%g fraction") << QVariant(2.5) << u"%g"_s << u"2,5"_s;
        QTest::newRow("%g zero") << QVariant(0) << u"%g"_s << u"0"_s;
        QTest::newRow("%g no grouping") << QVariant(12345.25) << u"%g"_s << u"12345,25"_s;
        QTest::newRow("0.00") << QVariant(3.5) << u"0.00"_s << u"3,50"_s;
        QTest::newRow("one decimal") << QVariant(2.26) << u"0.0"_s << u"2,3"_s;
        QTest::newRow("#,##0.00") << QVariant(9876.5) << u"#,##0.00"_s << u"9.876,50"_s;
        // Text that reads as a number is formatted as one; text that does not is returned
        // unchanged.
        QTest::newRow("number held as text") << QVariant(u"12.5"_s) << u"%2.2f"_s << u"12,50"_s;
        QTest::newRow("text stays text") << QVariant(u"Sem Consumo"_s) << u"%2.2f"_s << u"Sem Consumo"_s;
        // A null value becomes zero under a number format but empty text under a date pattern or
        // with no format.
        QTest::newRow("null amount is zero") << QVariant() << u"%2.2f"_s << u"0,00"_s;
        QTest::newRow("null without format") << QVariant() << QString() << QString();
        QTest::newRow("null date pattern") << QVariant() << u"dd/mm/yyyy"_s << QString();
        QTest::newRow("date default") << QVariant(QDate(2026, 3, 5)) << QString() << u"05/03/26"_s;
        QTest::newRow("date pattern") << QVariant(QDate(2026, 3, 5)) << u"dd/mm/yyyy"_s << u"05/03/2026"_s;
        // A date given a number format falls back to the default two-digit-year date form.
        QTest::newRow("date ignores number format") << QVariant(QDate(2026, 3, 5)) << u"%2.2f"_s << u"05/03/26"_s;
        QTest::newRow("time") << QVariant(QTime(9, 7, 3)) << QString() << u"09:07:03"_s;
        // In these patterns `nn` stands for minutes, as `mm` does for months in the date pattern.
        QTest::newRow("time pattern") << QVariant(QTime(9, 7, 3)) << u"hh:nn"_s << u"09:07"_s;
        QTest::newRow("double without format") << QVariant(4.5) << QString() << u"4,5"_s;
        QTest::newRow("integer without format") << QVariant(1234) << QString() << u"1234"_s;
    }
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(formatValue(value, format), expected);
    }

    // The master `M` is at row 1, so `[M.V]` reads 2.0, while `SUM(M.V)` adds rows `sumFirst` to
    // `sumLast`: 1.5 + 2.0 + 3.25 = 6.75.
    void expressions()
    {
        const DataSources data{table(u"frxDBConta"_s, {u"Nota"_s, u"Quarto"_s}, {{42, u"0012"_s}}),
                               table(u"M"_s, {u"V"_s}, {{1.5}, {2.0}, {3.25}})};
        ExpressionContext ctx;
        ctx.data = &data;
        ctx.master = u"M"_s;
        ctx.row = 1;
        ctx.sumFirst = 0;
        ctx.sumLast = 2;
        ctx.now = Now;
        ctx.page = 3;
        QStringList warnings;
        ctx.warnings = &warnings;
        // `frxDBConta` is not the master and has only one row, yet its value comes through as 42
        // even though `ctx.row` is 1.
        QCOMPARE(expandText(u"CONTROLE: [frxDBConta.Nota]"_s, {}, ctx), u"CONTROLE: 42"_s);
        // A field name may also be written in double quotes.
        QCOMPARE(expandText(u"[frxDBConta.\"Quarto\"]"_s, {}, ctx), u"0012"_s);
        QCOMPARE(expandText(u"[M.V]"_s, u"%2.2f"_s, ctx), u"2,00"_s);
        QCOMPARE(expandText(u"[SUM(M.V)]"_s, u"%2.2f"_s, ctx), u"6,75"_s);
        QCOMPARE(expandText(u"[DATE]"_s, {}, ctx), u"10/03/26"_s);
        QCOMPARE(expandText(u"[DATE]"_s, u"dd/mm/yyyy"_s, ctx), u"10/03/2026"_s);
        QCOMPARE(expandText(u"[PAGE]"_s, {}, ctx), u"3"_s);
        // No warnings so far; each of the next two lookups, an unknown table and an unknown field,
        // expands to empty text and adds one warning.
        QVERIFY(warnings.isEmpty());
        QCOMPARE(expandText(u"x[Nada.Campo]y"_s, {}, ctx), u"xy"_s);
        QCOMPARE(expandText(u"[frxDBConta.Inexistente]"_s, {}, ctx), QString());
        QCOMPARE(warnings.size(), 2);
    }

    // Group header on a field, group footer with the group's sum, a footer
    // with the sum of all rows, a summary, in that order.
    void groupsAndSums()
    {
        // Page height 0 makes a roll whose height follows the content. The `Nota` values 7, 7, 8
        // and 9 form three groups with sums 10.00, 2.50 and 1.00; the footer sum over all rows is
        // 13.50.
        const Template t = parse(R"(<report>
            <page width="80" height="0" margin="3"/>
            <pageHeader height="5"><text x="0" y="0" w="70" h="5">CABEÇALHO</text></pageHeader>
            <header height="5"><text x="0" y="0" w="70" h="5">TITULOS</text></header>
            <group field="D.Nota">
              <groupHeader height="5"><text x="0" y="0" w="70" h="5">NOTA [D.Nota]</text></groupHeader>
              <groupFooter height="5"><text x="0" y="0" w="70" h="5" format="%2.2f">[SUM(D.Total)]</text></groupFooter>
            </group>
            <masterData source="D" height="4"><text x="0" y="0" w="70" h="4">[D.Produto]</text></masterData>
            <footer height="6"><text x="0" y="0" w="70" h="6" format="%2.2f">[SUM(D.Total)]</text></footer>
            <summary height="6"><text x="0" y="0" w="70" h="6">FIM</text></summary>
          </report>)");
        const DataSources data{table(u"D"_s, {u"Nota"_s, u"Produto"_s, u"Total"_s},
                                     {{7, u"A"_s, 10.0}, {7, u"B"_s, 0.0}, {8, u"C"_s, 2.5}, {9, u"D"_s, 1.0}})};
        const Document doc = layoutReport(t, data, Now);
        QCOMPARE(doc.pages.size(), 1);
        // Each group footer prints after its group's last row and before the next group's header;
        // the footer and summary follow the last group.
        QCOMPARE(doc.texts(), QStringList({u"CABEÇALHO"_s, u"TITULOS"_s, u"NOTA 7"_s, u"A"_s, u"B"_s, u"10,00"_s,
                                           u"NOTA 8"_s, u"C"_s, u"2,50"_s, u"NOTA 9"_s, u"D"_s, u"1,00"_s, u"13,50"_s,
                                           u"FIM"_s}));
        QCOMPARE(doc.bandCount(u"groupFooter"_s), 3);
        // The roll is as tall as its content: margins + bands.
        QCOMPARE(doc.pages.first().size, QSizeF(80, 3 + 5 + 5 + 3 * 5 + 4 * 4 + 3 * 5 + 6 + 6 + 3));
        // Positions are millimetres from the page corner.
        const PageItem first = doc.itemsOfBand(u"masterData"_s).first();
        // The first master row starts below the margin (3), page header (5), header (5) and first
        // group header (5), at 18 mm.
        QCOMPARE(first.rect, QRectF(3, 3 + 5 + 5 + 5, 70, 4));
    }

    void nestedGroupsCloseInnerFirst()
    {
        // Group `D.A` is outer and `D.B` is inner, so when `A` changes, the inner footer prints
        // before the outer one.
        const Template t = parse(R"(<report><page width="100" height="0" margin="0"/>
            <group field="D.A"><groupHeader height="1"><text x="0" y="0" w="9" h="1">A[D.A]</text></groupHeader>
              <groupFooter height="1"><text x="0" y="0" w="9" h="1">/A [SUM(D.N)]</text></groupFooter></group>
            <group field="D.B"><groupHeader height="1"><text x="0" y="0" w="9" h="1">B[D.B]</text></groupHeader>
              <groupFooter height="1"><text x="0" y="0" w="9" h="1">/B [SUM(D.N)]</text></groupFooter></group>
            <masterData source="D" height="1"><text x="0" y="0" w="9" h="1">[D.N]</text></masterData></report>)");
        const DataSources data{table(u"D"_s, {u"A"_s, u"B"_s, u"N"_s}, {{1, 1, 1}, {1, 2, 2}, {2, 2, 4}})};
        // `B` is 2 in both the second and third rows, yet `B2` is printed again after `A` changes,
        // because closing the outer group also closes and reopens the inner one. `/A 3` is 1 + 2.
        QCOMPARE(layoutReport(t, data, Now).texts(),
                 QStringList({u"A1"_s, u"B1"_s, u"1"_s, u"/B 1"_s, u"B2"_s, u"2"_s, u"/B 2"_s, u"/A 3"_s, u"A2"_s,
                              u"B2"_s, u"4"_s, u"/B 4"_s, u"/A 4"_s}));
    }

    void emptyMasterPrintsHeadersAndZeroTotals()
    {
        const Template t = parse(R"(<report><page width="58" height="0" margin="3"/>
            <header height="5"><text x="0" y="0" w="50" h="5">HISTORICO</text></header>
            <group field="D.DATA"><groupHeader height="5"><text x="0" y="0" w="50" h="5">DATA</text></groupHeader>
              <groupFooter height="5"><text x="0" y="0" w="50" h="5">DIA</text></groupFooter></group>
            <masterData source="D" height="4"><text x="0" y="0" w="50" h="4">[D.X]</text></masterData>
            <footer height="5"><text x="0" y="0" w="50" h="5" format="%2.2n">[SUM(D.VALOR)]</text>
              <text x="0" y="0" w="50" h="5" format="%2.2f">[D.geral]</text></footer></report>)");
        // With no rows, the header and footer print while the group bands and master band do not.
        // The sum prints 0,00, and the missing `geral` value also prints 0,00 as a null amount. No
        // warnings appear, since both fields exist in the table.
        const Document doc = layoutReport(t, {table(u"D"_s, {u"DATA"_s, u"VALOR"_s, u"geral"_s}, {})}, Now);
        QCOMPARE(doc.texts(), QStringList({u"HISTORICO"_s, u"0,00"_s, u"0,00"_s}));
        QVERIFY(doc.warnings.isEmpty());
    }

    // A4: bands that do not fit start a new page under the page header;
    // page number and page count are filled in.
    void a4PagesBreakAndCount()
    {
        const Template t = parse(R"(<report><page width="210" height="297" margin="10"/>
            <pageHeader height="20"><text x="0" y="0" w="190" h="5">[PAGE] of [PAGES]</text></pageHeader>
            <masterData source="D" height="10"><text x="0" y="0" w="190" h="10">[D.N]</text></masterData>
            <summary height="10"><text x="0" y="0" w="190" h="10" format="%g">[SUM(D.N)]</text></summary>
            <pageFooter height="7"><text x="0" y="0" w="190" h="7">rodapé [PAGE]</text></pageFooter></report>)");
        DataTable d = table(u"D"_s, {u"N"_s}, {});
        for (int i = 1; i <= 60; ++i)
            d.rows.append(QVariantList{i});
        // 60 rows at 25 per page fill pages of 25, 25 and 10 rows; the summary fits after the last
        // 10.
        const Document doc = layoutReport(t, {d}, Now);
        // 297 - 20 margins - 20 header - 7 footer = 250 mm: 25 rows a page.
        QCOMPARE(doc.pages.size(), 3);
        QCOMPARE(doc.pages.at(0).items.first().text, u"1 of 3"_s);
        QCOMPARE(doc.pages.at(2).items.first().text, u"3 of 3"_s);
        // Item 0 on each page is the page-header text, so item 1 on the second page is its first
        // row. The row text is 26, and it sits at 10 mm margin + 20 mm header = 30 mm.
        QCOMPARE(doc.pages.at(1).items.at(1).text, u"26"_s);
        QCOMPARE(doc.pages.at(1).items.at(1).rect.top(), 30.0);
        QCOMPARE(doc.pages.at(0).items.last().text, u"rodapé 1"_s);
        // The page footer is placed against the bottom margin: 297 − 10 − 7 = 280 mm.
        QCOMPARE(doc.pages.at(0).items.last().rect.top(), 297.0 - 10 - 7);
        // A page with a fixed height keeps the template's size even when only partly filled.
        QCOMPARE(doc.pages.at(2).size, QSizeF(210, 297));
        // The summary's `%g` sum of 1 to 60 is 1830.
        QVERIFY(doc.texts().contains(u"1830"_s));
    }

    // A band with printIf comes out, with its height, only when its field
    // holds something: in a page header, a summary and per master row.
    void printIfLeavesOutEmptyBands_data()
    {
        // A zero amount counts as something to print; a null string, blank text and a missing
        // field do not.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("printed");
        QTest::newRow("text") << QVariant(u"ABC1D23"_s) << true;
        QTest::newRow("zero amount") << QVariant(0.0) << true;
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << false;
        QTest::newRow("blank text") << QVariant(u"   "_s) << false;
        QTest::newRow("field missing") << QVariant() << false;
    }
    void printIfLeavesOutEmptyBands()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, printed);
        const Template t = parse(R"(<report><page width="80" height="0" margin="2"/>
            <pageHeader height="5"><text x="0" y="0" w="70" h="5">TOPO</text></pageHeader>
            <pageHeader height="4" printIf="conta.Hospede"><text x="0" y="0" w="70" h="4">H: [conta.Hospede]</text></pageHeader>
            <pageHeader height="6"><text x="0" y="0" w="70" h="5">CONTROLE</text></pageHeader>
            <masterData source="linhas" height="3" printIf="linhas.NOME"><text x="0" y="0" w="70" h="3">[linhas.NOME]</text></masterData>
            <summary height="7" printIf="conta.Hospede"><text x="0" y="0" w="70" h="5">FIM</text></summary>
            </report>)");
        // An invalid value stands for the missing field: the table then has only `Outro`, so
        // `printIf="conta.Hospede"` finds no field.
        DataTable conta = value.isValid() ? table(u"conta"_s, {u"Hospede"_s}, {{value}})
                                          : table(u"conta"_s, {u"Outro"_s}, {{1}});
        // The middle row's name is null, so its master band is left out whatever `value` is.
        const DataTable linhas = table(u"linhas"_s, {u"NOME"_s}, {{u"A"_s}, {QVariant()}, {u"C"_s}});
        const Document doc = layoutReport(t, {conta, linhas}, Now);
        QCOMPARE(doc.texts().contains(u"FIM"_s), printed);
        QCOMPARE(doc.bandCount(u"masterData"_s), 2); // the row without a name is left out
        double controle = -1;
        for (const PageItem &it : doc.pages.first().items) {
            if (it.text == u"CONTROLE"_s)
                controle = it.rect.top();
        }
        // `CONTROLE` sits below the 2 mm margin and the 5 mm top band, plus 4 mm when the guest
        // band prints.
        QCOMPARE(controle, 2 + 5 + (printed ? 4.0 : 0.0));
        // Band heights count, not text heights: 2 + 5 + 6 + 2 × 3 + 2 = 21 mm, or 32 mm when the 4
        // mm guest band and the 7 mm summary also print.
        QCOMPARE(doc.pages.first().size.height(), 2 + 5 + 6 + 2 * 3 + 2 + (printed ? 4.0 + 7.0 : 0.0));
        if (printed)
            QVERIFY(doc.texts().contains(u"H: "_s + value.toString()) || value.typeId() != QMetaType::QString);
    }

    // Each row's hint is a piece of text the error must contain, beside the file name.
    void malformedTemplates_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("hint");
        QTest::newRow("empty file") << QByteArray() << u"vazio"_s;
        QTest::newRow("cut short") << QByteArray("<report><pageHeader height=\"5\">") << u"linha"_s;
        QTest::newRow("not a report") << QByteArray("<html/>") << u"<report>"_s;
        QTest::newRow("unknown band") << QByteArray("<report><banda height=\"5\"/></report>") << u"<banda>"_s;
        QTest::newRow("bad number") << QByteArray("<report><header height=\"cinco\"/></report>") << u"cinco"_s;
        QTest::newRow("item without size")
            << QByteArray("<report><header height=\"5\"><text x=\"0\" y=\"0\">a</text></header></report>") << u"w"_s;
        QTest::newRow("master without source") << QByteArray("<report><masterData height=\"5\"/></report>")
                                               << u"source"_s;
        QTest::newRow("page width not a number") << QByteArray("<report><page width=\"nan\"/></report>") << u"nan"_s;
        QTest::newRow("font size not a number") << QByteArray("<report><font size=\"NaN\"/></report>") << u"NaN"_s;
        QTest::newRow("infinite position")
            << QByteArray("<report><header height=\"5\"><text x=\"-inf\" y=\"0\" w=\"1\" h=\"1\">a</text></header></report>")
            << u"-inf"_s;
        QTest::newRow("number too large")
            << QByteArray("<report><header height=\"5\"><line x1=\"0\" y1=\"0\" x2=\"1e999\" y2=\"0\"/></header></report>")
            << u"1e999"_s;
        QTest::newRow("bad colour")
            << QByteArray("<report><header height=\"5\"><rect x=\"0\" y=\"0\" w=\"1\" h=\"1\" fill=\"roxinho\"/></header></report>")
            << u"roxinho"_s;
        QTest::newRow("printIf without a source")
            << QByteArray("<report><summary height=\"5\" printIf=\"Recebido\"/></report>") << u"Recebido"_s;
    }
    void malformedTemplates()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, hint);
        QTemporaryDir dir;
        QFile f(dir.filePath(u"Ruim.fr3"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();
        setTemplateFolder(dir.path());
        Template t;
        t.title = u"antes"_s;
        QString error;
        // A failed load must also clear a template that held content, here its title, so a caller
        // never lays out part of a bad file.
        QVERIFY(!loadTemplate(u"Ruim.fr3"_s, &t, &error));
        QVERIFY(t.isEmpty());
        QVERIFY(t.title.isEmpty());
        QVERIFY2(error.contains(u"Ruim.fr3"_s) && error.contains(hint), qPrintable(error));
        // The emptied template still lays out as one page with no items.
        const Document doc = layoutReport(t, {}, Now);
        QCOMPARE(doc.pages.size(), 1);
        QVERIFY(doc.pages.first().items.isEmpty());
        // Clearing the folder returns later tests to the default template search.
        setTemplateFolder(QString());
    }

    void missingTemplateIsEmptyWithoutError()
    {
        QTemporaryDir dir;
        setTemplateFolder(dir.path());
        Template t = parse("<report><header height=\"5\"/></report>");
        QString error;
        // A missing template file is a success with no error, but it still empties a template that
        // already had a header band.
        QVERIFY(loadTemplate(u"NaoExiste.fr3"_s, &t, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(t.isEmpty());
        setTemplateFolder(QString());
    }

    // Templates are read from the working folder, again at every printout.
    void readFromItsFolderEachTime()
    {
        QTemporaryDir dir;
        setTemplateFolder(dir.path());
        // The file is truncated and closed when `f` goes out of scope, so each call to
        // `prepareReport` reads the full new content.
        auto write = [&](const QByteArray &word) {
            QFile f(dir.filePath(u"Teste.fr3"_s));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("<report><header height=\"5\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">" + word
                    + "</text></header></report>");
        };
        write("PRIMEIRO");
        QString error;
        QCOMPARE(prepareReport(u"Teste.fr3"_s, {}, &error).texts(), QStringList{u"PRIMEIRO"_s});
        write("SEGUNDO");
        // The second printout shows the new word, so the template is read from the file again
        // rather than kept from the first call.
        QCOMPARE(prepareReport(u"Teste.fr3"_s, {}, &error).texts(), QStringList{u"SEGUNDO"_s});
        setTemplateFolder(QString());
    }

    // Templates are found beside the program, then in
    // ../share/vellamar/reports (where the package puts them); a template
    // planted in the folder the program was started in is never read.
    void templatesBesideProgramOrInstalled_data()
    {
        QTest::addColumn<QStringList>("places"); // where a copy is written
        QTest::addColumn<QString>("found");      // whose copy is read
        QTest::newRow("beside the program") << QStringList{u"exe"_s} << u"exe"_s;
        QTest::newRow("installed") << QStringList{u"share"_s} << u"share"_s;
        QTest::newRow("beside before installed") << QStringList{u"share"_s, u"exe"_s} << u"exe"_s;
        QTest::newRow("working folder never") << QStringList{u"exe"_s, u"share"_s, u"cwd"_s} << u"exe"_s;
        QTest::newRow("working folder alone: not read") << QStringList{u"cwd"_s} << QString();
        QTest::newRow("nowhere") << QStringList{} << QString();
    }

    void templatesBesideProgramOrInstalled()
    {
        QFETCH(QStringList, places);
        QFETCH(QString, found);
        const QString name = u"ZzLocalizacaoTeste.fr3"_s;
        QTemporaryDir cwd;
        // Copies are written into real folders beside the test program and under its `../share`
        // path, and the scope guard removes them afterwards.
        const QDir exe(QCoreApplication::applicationDirPath());
        const QHash<QString, QString> folders{{u"cwd"_s, cwd.path()},
                                              {u"exe"_s, exe.path()},
                                              {u"share"_s, exe.filePath(u"../share/vellamar/reports"_s)}};
        QStringList written;
        const QString old = QDir::currentPath();
        // Runs even when a check fails partway, removing every copy written so far and putting
        // back the starting working folder.
        auto restore = qScopeGuard([&] {
            for (const QString &f : written)
                QFile::remove(f);
            QDir::setCurrent(old);
        });
        for (const QString &place : places) {
            QVERIFY(QDir().mkpath(folders.value(place)));
            QFile f(QDir(folders.value(place)).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Each copy's only text is the name of its place, so the printed text tells which copy
            // was read.
            f.write("<report><header height=\"5\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">" + place.toUtf8()
                    + "</text></header></report>");
            written << f.fileName();
        }
        // The working folder is switched to the one holding the `cwd` copy only after all copies
        // exist, so a lookup relative to the working folder would find that copy.
        QVERIFY(QDir::setCurrent(cwd.path()));
        // An empty folder setting makes `prepareReport` and `templatePath` use their default
        // search.
        setTemplateFolder(QString());
        QString error;
        const QStringList texts = prepareReport(name, {}, &error).texts();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(texts, found.isEmpty() ? QStringList() : QStringList{found});
        // When no copy is found, `templatePath` still names the spot beside the program, and the
        // printout is empty without error, as for any missing template.
        if (found.isEmpty())
            QCOMPARE(templatePath(name), exe.filePath(name));
        else
            QCOMPARE(QFileInfo(templatePath(name)).canonicalFilePath(),
                     QFileInfo(QDir(folders.value(found)).filePath(name)).canonicalFilePath());
    }

    void dataFromJsonFile()
    {
        DataSources data;
        QString error;
        QVERIFY(dataFromJson(R"({"frxDBConta":[{"Nota":12,"Total":131.5,"Entrada":"14:05:00","Quarto":"0012"}],
                                 "Relatorio":[{"CHECKIN":"2026-03-10"},{"CHECKIN":null,"CLIENTE":"ANA"}]})",
                             &data, &error));
        // Table lookup by name ignores case.
        const DataTable *conta = findTable(data, u"frxdbconta"_s);
        QVERIFY(conta);
        QCOMPARE(conta->value(0, u"Nota"_s), QVariant(12));
        QCOMPARE(conta->value(0, u"Total"_s).toDouble(), 131.5);
        // A text shaped like a time becomes a `QTime`, and one shaped like a date becomes a
        // `QDate`, while `0012` stays text rather than becoming a number.
        QCOMPARE(conta->value(0, u"Entrada"_s), QVariant(QTime(14, 5, 0)));
        QCOMPARE(conta->value(0, u"Quarto"_s), QVariant(u"0012"_s));
        const DataTable *rel = findTable(data, u"Relatorio"_s);
        QCOMPARE(rel->value(0, u"CHECKIN"_s), QVariant(QDate(2026, 3, 10)));
        QVERIFY(rel->value(1, u"CHECKIN"_s).isNull());
        QCOMPARE(rel->value(1, u"CLIENTE"_s), QVariant(u"ANA"_s));
        // A key absent from a row reads as invalid or null, either accepted.
        QVERIFY(!rel->value(0, u"CLIENTE"_s).isValid() || rel->value(0, u"CLIENTE"_s).isNull());

        // The top level must be an object (the error mentions `objeto`), and each key's value must
        // be usable as a table (the error quotes the key). Truncated JSON is refused too.
        QVERIFY(!dataFromJson("[1]", &data, &error));
        QVERIFY(error.contains(u"objeto"_s));
        QVERIFY(!dataFromJson(R"({"a": 3})", &data, &error));
        QVERIFY(error.contains(u"\"a\""_s));
        QVERIFY(!dataFromJson("{", &data, &error));
    }

    void fromQueryResult()
    {
        const vellamar::ResultSet rs({u"NOTA"_s, u"VALOR"_s}, {{7, 10.5}, {8, 2.0}});
        const DataTable t = DataTable::fromResultSet(u"frxDBFinanceiro"_s, rs);
        QCOMPARE(t.name, u"frxDBFinanceiro"_s);
        // Field lookup ignores case and gives the column index, or -1 when the field is absent.
        QCOMPARE(t.field(u"valor"_s), 1);
        QCOMPARE(t.field(u"NADA"_s), -1);
        QCOMPARE(t.value(1, u"NOTA"_s), QVariant(8));
        // A row past the end reads as an invalid value rather than failing.
        QVERIFY(!t.value(2, u"NOTA"_s).isValid());
    }
};

QTEST_MAIN(TestReportEngine)
#include "test_report_engine.moc"
