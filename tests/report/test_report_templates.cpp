// The nine templates of the program, each laid out over small fixture data
// as the printing windows bind it.
#include "report/layout.h"
#include "report/output.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar::report;

namespace {

// A fixed moment handed to layoutReport, so every date printed from the clock is the same on each
// run.
const QDateTime Now(QDate(2026, 3, 10), QTime(14, 5, 0));

// Sets the template folder on each call. A template that fails to load, or loads empty, aborts the
// whole test binary through qFatal. The message says "missing" when no error text was given.
Document render(const QString &file, const DataSources &data)
{
    setTemplateFolder(qEnvironmentVariable("VELLAMAR_SOURCE_DIR") + u"/reports"_s);
    Template t;
    QString error;
    if (!loadTemplate(file, &t, &error) || t.isEmpty())
        qFatal("template %s: %s", qPrintable(file), qPrintable(error.isEmpty() ? u"missing"_s : error));
    return layoutReport(t, data, Now);
}

// Collects the text of every item in each band with this name, over all pages in document order,
// whatever the item's kind.
QStringList textsOf(const Document &doc, const QString &band)
{
    QStringList out;
    for (const PageItem &it : doc.itemsOfBand(band))
        out.append(it.text);
    return out;
}

// The text item holding exactly text, or a null item.
PageItem itemWith(const Document &doc, const QString &text)
{
    // Compares the whole text, and only for Text items. The first match in page order wins, so a
    // text printed twice always yields its first occurrence.
    for (const Page &p : doc.pages) {
        for (const PageItem &it : p.items) {
            if (it.kind == TemplateItem::Text && it.text == text)
                return it;
        }
    }
    return {};
}

// Builds a table by name. The fields and rows are kept exactly as given, so callers must keep the
// values of each row in field order.
DataTable table(const QString &name, const QStringList &fields, const QList<QVariantList> &rows = {})
{
    DataTable t;
    t.name = name;
    t.fields = fields;
    t.rows = rows;
    return t;
}

DataTable empresa()
{
    // A single company row. The templates print CIDADE and ESTADO together as "UBATUBA - SP".
    return table(u"frxDBEmpresa"_s, {u"EMPRESA"_s, u"ENDERECO"_s, u"CIDADE"_s, u"ESTADO"_s},
                 {{u"POUSADA MAR AZUL"_s, u"RUA DAS GAIVOTAS, 120"_s, u"UBATUBA"_s, u"SP"_s}});
}

DataTable conta(const QString &entrada, const QString &saida)
{
    // CDPagto and PAGAMENTO are null here. Estadia and Excedente carry trailing spaces, which the
    // coupon test expects to survive into the printed text.
    return table(u"frxDBConta"_s,
                 {u"Quarto"_s, u"Estadia"_s, u"EstadiaValor"_s, u"Excedente"_s, u"ExcedenteValor"_s, u"Total"_s,
                  u"QuartoNome"_s, u"Nota"_s, u"CDPagto"_s, u"PAGAMENTO"_s, u"Entrada"_s, u"Saida"_s},
                 {{u"0012"_s, u"ESTADIA MíNIMA (ATé 02H)  "_s, 80.0, u"EXCEDENTE (01H )         "_s, 25.5, 131.5,
                   u"SUITE MASTER"_s, 1234, QVariant(), QVariant(), entrada, saida}});
}

// The account record as the check-out and the payment fill it: with the
// guest or plate, the cash received and the change (null when not given).
DataTable contaCompleta(const QString &entrada, const QString &saida, const QVariant &hospede,
                        const QVariant &recebido, const QVariant &troco, const QVariant &taxa,
                        const QVariant &pagamento = QVariant())
{
    DataTable t = conta(entrada, saida);
    // Index 9 is PAGAMENTO in conta's field list. Reordering those fields would write the payment
    // form into another column.
    t.rows[0][9] = pagamento;
    t.fields << u"Hospede"_s << u"Recebido"_s << u"Troco"_s << u"TaxaConvenio"_s;
    // The four new values follow the four new field names in the same order.
    t.rows[0] << hospede << recebido << troco << taxa;
    return t;
}

DataTable consumo()
{
    // Two consumption lines. Quantity 2.0 prints as "2" and 1.5 as "1,5", so quantities drop
    // trailing zeros.
    return table(u"frxDBConsumo"_s, {u"ID"_s, u"CODIGO"_s, u"QUARTO"_s, u"QUANT"_s, u"VALOR"_s, u"NOME"_s, u"TOTAL"_s},
                 {{1, 7, u"0012"_s, 2.0, 4.5, u"AGUA MINERAL"_s, 9.0},
                  {2, 9, u"0012"_s, 1.5, 11.0, u"PORCAO DE FRITAS"_s, 16.5}});
}

DataTable caixaRow(int nota, const QString &hist, double total, double quant, const QString &produto, double geral)
{
    // The table name and field list are left empty because only the row is used. Callers append it
    // to frxDBCaixa, whose fields must be in the order Nota, Historico, Total, Quant, Produto,
    // geral, Permanencia.
    return table(u"x"_s, {}, {{nota, hist, total, quant, produto, geral, u"Permanencia : 14:05 a 16:20"_s}});
}

} // namespace

class TestReportTemplates : public QObject
{
    Q_OBJECT
private slots:
    void coupon_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("width");
        QTest::newRow("80 mm") << u"CheckOutCupom_receipt_80mm.fr3"_s << 80.0;
        QTest::newRow("58 mm") << u"CheckOutCupom_receipt_58mm.fr3"_s << 58.0;
    }
    void coupon()
    {
        QFETCH(QString, file);
        QFETCH(double, width);
        // The sources are passed in a different order from the output test, so the templates bind
        // tables by name.
        const Document doc = render(file, {conta(u"14:05:00"_s, u"16:20:13"_s), consumo(), empresa()});
        QCOMPARE(doc.pages.size(), 1);
        QCOMPARE(doc.pages.first().size.width(), width);
        const QStringList header = textsOf(doc, u"pageHeader"_s);
        // The header joins Quarto and QuartoNome with two spaces, and prints Nota as "CONTROLE:
        // 1234".
        for (const QString &t : {u"CUPOM DE SAÍDA"_s, u"POUSADA MAR AZUL"_s, u"Entrada"_s, u"14:05:00"_s, u"Saida"_s,
                                 u"16:20:13"_s, u"0012  SUITE MASTER"_s, u"CONTROLE: 1234"_s, u"10/03/26"_s,
                                 u"DESPESAS"_s, u"80,00"_s, u"25,50"_s})
            QVERIFY2(header.contains(t), qPrintable(t));
        // The trailing spaces of the data are kept, so the template does not trim this field.
        QVERIFY(header.contains(u"ESTADIA MíNIMA (ATé 02H)  "_s));
        // The date on the CONTROLE line, right-aligned.
        const PageItem controle = itemWith(doc, u"CONTROLE: 1234"_s);
        const PageItem date = itemWith(doc, u"10/03/26"_s);
        // An equal top means the date sits on the same line as CONTROLE.
        QCOMPARE(date.rect.top(), controle.rect.top());
        QVERIFY(date.align & Qt::AlignRight);
        QVERIFY(itemWith(doc, u"80,00"_s).align & Qt::AlignRight);
        // One master band per consumption line: name, then quantity, price, total.
        QCOMPARE(doc.bandCount(u"masterData"_s), 2);
        // Each band prints name, quantity, unit price and total, which is four items per line.
        QCOMPARE(textsOf(doc, u"masterData"_s), QStringList({u"AGUA MINERAL"_s, u"2"_s, u"4,50"_s, u"9,00"_s,
                                                              u"PORCAO DE FRITAS"_s, u"1,5"_s, u"11,00"_s, u"16,50"_s}));
        // 131,50 is the data's Total. The stay lines alone make 80,00 + 25,50 = 105,50, so the
        // footer prints the field rather than summing the lines above.
        QCOMPARE(textsOf(doc, u"footer"_s), QStringList({u"TOTAL GERAL"_s, u"131,50"_s}));
        // Every item lies inside the roll, and the roll ends after the footer.
        const Page &p = doc.pages.first();
        double bottom = 0;
        for (const PageItem &it : p.items) {
            // Every item keeps 2 mm clear of both roll edges; 1e-9 absorbs floating-point error.
            QVERIFY(it.rect.left() >= 2 - 1e-9 && it.rect.right() <= width - 2 + 1e-9);
            bottom = qMax(bottom, it.rect.bottom());
        }
        // The roll ends between 2 mm and 6 mm below the lowest item.
        QVERIFY(p.size.height() >= bottom + 2 - 1e-9 && p.size.height() < bottom + 6);
    }

    void couponDailyModeAndNoConsumption()
    {
        // Empty Entrada and Saida strings, and a consumption table with no rows.
        const Document doc = render(u"CheckOutCupom_receipt_80mm.fr3"_s,
                                    {conta(QString(), QString()), table(u"frxDBConsumo"_s, {u"NOME"_s}), empresa()});
        QCOMPARE(doc.bandCount(u"masterData"_s), 0);
        // The stay times are not printed, yet the footer still carries the total.
        QVERIFY(!doc.texts().contains(u"14:05:00"_s));
        QCOMPARE(textsOf(doc, u"footer"_s), QStringList({u"TOTAL GERAL"_s, u"131,50"_s}));
    }

    // The guest's line, the agreement's fee and the cash lines come out
    // only when given, and leave no gap when not; the daily coupon carries
    // its dates.
    void couponGuestAndCash_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("guestBand");   // height of the guest's line
        QTest::addColumn<double>("feeBand");     // height of the agreement's fee
        QTest::addColumn<double>("cashBand");    // height of RECEBIDO/TROCO
        QTest::addColumn<double>("formBand");    // height of the payment form's line
        QTest::newRow("80 mm") << u"CheckOutCupom_receipt_80mm.fr3"_s << 8.5 << 4.5 << 10.0 << 5.5;
        QTest::newRow("58 mm") << u"CheckOutCupom_receipt_58mm.fr3"_s << 7.5 << 4.0 << 9.0 << 8.5;
    }
    void couponGuestAndCash()
    {
        QFETCH(QString, file);
        QFETCH(double, guestBand);
        QFETCH(double, feeBand);
        QFETCH(double, cashBand);
        QFETCH(double, formBand);
        // Null but typed values stand for a guest, fee and amounts that were not given.
        const QVariant none(QMetaType::fromType<QString>());
        const QVariant noAmount(QMetaType::fromType<double>());
        const Document given = render(file, {contaCompleta(u"10/12/2026 14:05"_s, u"12/12/2026 11:30"_s,
                                                           u"ABC1D23"_s, 100.0, 35.5, 15.0, u"01 DINHEIRO"_s),
                                             consumo(), empresa()});
        const Document bare = render(file, {contaCompleta(u"10/12/2026 14:05"_s, u"12/12/2026 11:30"_s, none,
                                                          noAmount, noAmount, noAmount),
                                            consumo(), empresa()});
        // Neither the full nor the bare data may produce layout warnings.
        QVERIFY2(given.warnings.isEmpty(), qPrintable(given.warnings.join(u"; "_s)));
        QVERIFY2(bare.warnings.isEmpty(), qPrintable(bare.warnings.join(u"; "_s)));

        const QStringList header = textsOf(given, u"pageHeader"_s);
        for (const QString &t : {u"10/12/2026 14:05"_s, u"12/12/2026 11:30"_s, u"HÓSPEDE/PLACA: ABC1D23"_s,
                                 u"TAXA DO CONVÊNIO"_s, u"15,00"_s})
            QVERIFY2(header.contains(t), qPrintable(t + u" not in: "_s + header.join(u" | "_s)));
        // The fee on its own line, below the stay's lines, its amount beside it.
        QCOMPARE(itemWith(given, u"15,00"_s).rect.top(), itemWith(given, u"TAXA DO CONVÊNIO"_s).rect.top());
        QVERIFY(itemWith(given, u"TAXA DO CONVÊNIO"_s).rect.top() >= itemWith(given, u"25,50"_s).rect.bottom());
        // The summary band holds the payment form with a "PAGAMENTO: " prefix, followed by the
        // cash lines with their amounts.
        QCOMPARE(textsOf(given, u"summary"_s), QStringList({u"PAGAMENTO: 01 DINHEIRO"_s, u"RECEBIDO"_s, u"100,00"_s,
                                                            u"TROCO"_s, u"35,50"_s}));
        QVERIFY(itemWith(given, u"PAGAMENTO: 01 DINHEIRO"_s).rect.top() >= itemWith(given, u"TOTAL GERAL"_s).rect.bottom());
        // RECEBIDO and its amount on one line, TROCO under it, amounts right-aligned.
        QCOMPARE(itemWith(given, u"100,00"_s).rect.top(), itemWith(given, u"RECEBIDO"_s).rect.top());
        QVERIFY(itemWith(given, u"35,50"_s).align & Qt::AlignRight);
        QVERIFY(itemWith(given, u"TROCO"_s).rect.top() > itemWith(given, u"RECEBIDO"_s).rect.top());
        QVERIFY(itemWith(given, u"RECEBIDO"_s).rect.top() >= itemWith(given, u"TOTAL GERAL"_s).rect.bottom());

        // startsWith also catches prefixed variants such as "PAGAMENTO: ..." and any "TAXA" label.
        for (const QString &t : bare.texts()) {
            QVERIFY2(!t.contains(u"HÓSPEDE"_s) && !t.startsWith(u"PAGAMENTO"_s) && t != u"RECEBIDO"_s && t != u"TROCO"_s && !t.startsWith(u"TAXA"_s),
                     qPrintable(t));
        }
        // An empty summary band is dropped entirely, not printed as a blank band.
        QCOMPARE(bare.bandCount(u"summary"_s), 0);
        // In daily mode the check-out date and time appear exactly once.
        QCOMPARE(bare.texts().filter(u"12/12/2026 11:30"_s).size(), 1);
        // No gap: everything below the guest's line moves up by its height,
        // and the roll is shorter by both lines.
        QCOMPARE(itemWith(given, u"CONTROLE: 1234"_s).rect.top() - itemWith(bare, u"CONTROLE: 1234"_s).rect.top(),
                 guestBand);
        // On the 80 mm roll the bare coupon is 8.5 + 4.5 + 10 + 5.5 = 28.5 mm shorter; on the 58
        // mm roll it is 7.5 + 4 + 9 + 8.5 = 29 mm shorter. CONTROLE moves by the guest line alone,
        // so that line lies above it.
        QVERIFY(qAbs(given.pages.first().size.height() - bare.pages.first().size.height() - guestBand - feeBand
                     - cashBand - formBand)
                < 1e-6);
    }

    void cashReport_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("80 mm") << u"Caixa_bobina80.fr3"_s;
        QTest::newRow("58 mm") << u"Caixa_bobina58.fr3"_s;
    }
    void cashReport()
    {
        QFETCH(QString, file);
        // Two notes: the first with three consumption lines, the second none.
        DataTable caixa = table(u"frxDBCaixa"_s, {u"Nota"_s, u"Historico"_s, u"Total"_s, u"Quant"_s, u"Produto"_s,
                                                  u"geral"_s, u"Permanencia"_s});
        // Note 101 carries its amount, 131.5, on the first row only and 0 on its other rows. Note
        // 102 has 1080. Every row repeats geral as 1211.5, which is 131.5 + 1080.
        for (const DataTable &r : {caixaRow(101, u"APTO 0012 SUITE"_s, 131.5, 2, u"AGUA"_s, 1211.5),
                                   caixaRow(101, u"APTO 0012 SUITE"_s, 0, 1, u"CERVEJA"_s, 1211.5),
                                   caixaRow(101, u"APTO 0012 SUITE"_s, 0, 0.5, u"FRITAS"_s, 1211.5),
                                   caixaRow(102, u"APTO 0003 STANDARD"_s, 1080, 0, u"Sem Consumo"_s, 1211.5)})
            caixa.rows.append(r.rows.first());
        const Document doc = render(file, {caixa, empresa()});
        QCOMPARE(doc.pages.size(), 1);
        const QStringList header = textsOf(doc, u"pageHeader"_s);
        for (const QString &t : {u"RELATÓRIO FINANCEIRA"_s, u"POUSADA MAR AZUL"_s, u"RUA DAS GAIVOTAS, 120"_s,
                                 u"UBATUBA - SP"_s, u"10/03/26"_s})
            QVERIFY2(header.contains(t), qPrintable(t));
        QCOMPARE(textsOf(doc, u"header"_s), QStringList{u"CONSUMO"_s});
        // A new group starts at each change of Historico, which gives two group headers.
        QCOMPARE(textsOf(doc, u"groupHeader"_s), QStringList({u"APTO 0012 SUITE"_s, u"APTO 0003 STANDARD"_s}));
        QCOMPARE(doc.bandCount(u"masterData"_s), 4);
        const QStringList master = textsOf(doc, u"masterData"_s);
        // Each master band prints Quant, Produto and Permanencia, three items. Offset 9 is
        // therefore the fourth row, where quantity 0 prints as "0".
        QCOMPARE(master.mid(0, 3), QStringList({u"2"_s, u"AGUA"_s, u"Permanencia : 14:05 a 16:20"_s}));
        QCOMPARE(master.mid(9, 2), QStringList({u"0"_s, u"Sem Consumo"_s}));
        // Two notes: two group footers with each note's amount, one total.
        QCOMPARE(doc.bandCount(u"groupFooter"_s), 2);
        // These amounts have no thousands separator, unlike the financial template's totals.
        QCOMPARE(textsOf(doc, u"groupFooter"_s),
                 QStringList({u"TOTAL DA NOTA"_s, u"131,50"_s, u"TOTAL DA NOTA"_s, u"1080,00"_s}));
        QCOMPARE(doc.bandCount(u"footer"_s), 1);
        QCOMPARE(textsOf(doc, u"footer"_s), QStringList({u"TOTAL DO CAIXA"_s, u"1211,50"_s}));
        // No closing figures given: the closing's heading alone.
        QCOMPARE(textsOf(doc, u"summary"_s), QStringList{u"FECHAMENTO DO CAIXA"_s});
        QCOMPARE(doc.bandCount(u"summaryData"_s), 0);
    }

    // Runs on the same two roll widths as cashReport.
    void cashReportClosingFigures_data() { cashReport_data(); }
    void cashReportClosingFigures()
    {
        QFETCH(QString, file);
        DataTable caixa = table(u"frxDBCaixa"_s, {u"Nota"_s, u"Historico"_s, u"Total"_s, u"Quant"_s, u"Produto"_s,
                                                  u"geral"_s, u"Permanencia"_s});
        caixa.rows.append(caixaRow(7, u"N:0007 APTO:0001 01 DINHEIRO"_s, 80, 0, u"Sem Consumo"_s, 80).rows.first());
        // The closing values are already formatted strings and are printed as given, including
        // "-1,00".
        const DataTable fechamento =
            table(u"frxDBFechamento"_s, {u"Descricao"_s, u"Valor"_s},
                  {{u"ABERTURA"_s, u"50,00"_s}, {u"01 DINHEIRO"_s, u"80,00"_s}, {u"ESPERADO EM DINHEIRO"_s, u"130,00"_s},
                   {u"CONTADO"_s, u"129,00"_s}, {u"DIFERENÇA"_s, u"-1,00"_s}});
        const Document doc = render(file, {caixa, fechamento, empresa()});
        QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u"; "_s)));
        // One summaryData band per closing row, each holding a label and then its amount.
        QCOMPARE(doc.bandCount(u"summaryData"_s), 5);
        QCOMPARE(textsOf(doc, u"summaryData"_s),
                 QStringList({u"ABERTURA"_s, u"50,00"_s, u"01 DINHEIRO"_s, u"80,00"_s, u"ESPERADO EM DINHEIRO"_s,
                              u"130,00"_s, u"CONTADO"_s, u"129,00"_s, u"DIFERENÇA"_s, u"-1,00"_s}));
        // After the movement's total, one line under the other, amounts to
        // the right, all on the roll.
        const QList<PageItem> total = doc.itemsOfBand(u"footer"_s);
        const QList<PageItem> lines = doc.itemsOfBand(u"summaryData"_s);
        QVERIFY(lines.first().rect.top() > total.last().rect.bottom());
        // Stepping by two compares each label with the one before it, so every line starts at or
        // below the previous line's bottom.
        for (int i = 2; i < lines.size(); i += 2)
            QVERIFY(lines.at(i).rect.top() >= lines.at(i - 2).rect.bottom());
        // Index 1 is the first amount, which must be right-aligned.
        QVERIFY(lines.at(1).align & Qt::AlignRight);
        QVERIFY(lines.last().rect.bottom() <= doc.pages.first().size.height());
    }

    void cashReportEmptyMovement()
    {
        // A movement with fields but no rows: the CONSUMO header is still printed, no groups
        // appear, and the total is 0,00.
        const Document doc = render(u"Caixa_bobina80.fr3"_s,
                                    {table(u"frxDBCaixa"_s, {u"Nota"_s, u"Total"_s, u"geral"_s}), empresa()});
        QCOMPARE(doc.bandCount(u"groupHeader"_s), 0);
        QCOMPARE(doc.bandCount(u"masterData"_s), 0);
        QCOMPARE(textsOf(doc, u"header"_s), QStringList{u"CONSUMO"_s});
        QCOMPARE(textsOf(doc, u"footer"_s), QStringList({u"TOTAL DO CAIXA"_s, u"0,00"_s}));
    }

    void financial_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("width");
        QTest::newRow("58 mm") << u"Financeiro_bobina58.fr3"_s << 58.0;
        QTest::newRow("80 mm") << u"Financeiro_bobina80.fr3"_s << 80.0;
    }
    void financial()
    {
        QFETCH(QString, file);
        QFETCH(double, width);
        // Two entries on one day make 1000 + 234.5 = 1234.5, shown as "1.234,50". The second day
        // has 80. The period total is 1314.5, shown as "1.314,50".
        const QStringList fields{u"ID"_s, u"DATA"_s, u"HISTORICO"_s, u"VALOR"_s, u"NOTA"_s, u"HORA"_s,
                                 u"ATENDENTE"_s, u"PERMANENCIA"_s};
        const DataTable fin = table(u"frxDBFinanceiro"_s, fields,
                                    {{1, QDate(2026, 3, 9), u"APTO 0001"_s, 1000.0, 5, QTime(10, 0), u"ANA"_s, u"P1"_s},
                                     {2, QDate(2026, 3, 9), u"APTO 0002"_s, 234.5, 6, QTime(11, 0), u"ANA"_s, u"P2"_s},
                                     {3, QDate(2026, 3, 10), u"APTO 0003"_s, 80.0, 7, QTime(12, 0), u"ANA"_s, u"P3"_s}});
        const Document doc = render(file, {fin, empresa()});
        QCOMPARE(doc.pages.first().size.width(), width);
        QCOMPARE(textsOf(doc, u"header"_s), QStringList({u"HISTORICO"_s, u"VALOR"_s}));
        // Grouping follows DATA: each group header prints the label and the date.
        QCOMPARE(textsOf(doc, u"groupHeader"_s),
                 QStringList({u"DATA"_s, u"09/03/2026"_s, u"DATA"_s, u"10/03/2026"_s}));
        // Row amounts print without a thousands separator ("1000,00"), unlike the day and period
        // totals.
        QCOMPARE(textsOf(doc, u"masterData"_s).mid(0, 3), QStringList({u"APTO 0001"_s, u"1000,00"_s, u"P1"_s}));
        QCOMPARE(textsOf(doc, u"groupFooter"_s),
                 QStringList({u"TOTAL DO DIA"_s, u"1.234,50"_s, u"TOTAL DO DIA"_s, u"80,00"_s}));
        QCOMPARE(textsOf(doc, u"footer"_s), QStringList({u"TOTAL PERIODO"_s, u"1.314,50"_s}));
        QVERIFY(itemWith(doc, u"1000,00"_s).align & Qt::AlignRight);
    }

    void financialEmptyRange()
    {
        // A range with no entries keeps the page header and column titles, prints no day groups,
        // and totals 0,00.
        const Document doc = render(u"Financeiro_bobina58.fr3"_s,
                                    {table(u"frxDBFinanceiro"_s, {u"DATA"_s, u"VALOR"_s}), empresa()});
        QVERIFY(textsOf(doc, u"pageHeader"_s).contains(u"RELATÓRIO FINANCEIRA"_s));
        QCOMPARE(textsOf(doc, u"header"_s), QStringList({u"HISTORICO"_s, u"VALOR"_s}));
        QCOMPARE(doc.bandCount(u"groupFooter"_s), 0);
        QCOMPARE(textsOf(doc, u"footer"_s), QStringList({u"TOTAL PERIODO"_s, u"0,00"_s}));
    }

    void stockBalance()
    {
        const QStringList fields{u"TOTAL"_s, u"ID"_s, u"CODIGO"_s, u"NOME"_s, u"CLASSE"_s, u"VALOR"_s,
                                 u"UNIDADE"_s, u"ESTGERAL"_s, u"NOMECLASSE"_s, u"MINIMO"_s};
        // TOALHA EXTRA has null CLASSE and NOMECLASSE. FRITAS has a negative stock, so its value
        // is negative.
        const DataTable prod = table(u"QProd"_s, fields,
                                     {{36.0, 15, 15, u"TOALHA EXTRA"_s, QVariant(), 12.0, u"UN"_s, 3.0, QVariant(), 0.0},
                                      {216.0, 1, 1, u"AGUA"_s, 1, 4.5, u"UN"_s, 48.0, u"BEBIDAS"_s, 24.0},
                                      {15.82, 2, 2, u"REFRIGERANTE"_s, 1, 7.0, u"UN"_s, 2.26, u"BEBIDAS"_s, 6.0},
                                      {2376.0, 3, 3, u"CERVEJA"_s, 1, 9.9, u"UN"_s, 240.0, u"BEBIDAS"_s, 0.0},
                                      {-20.0, 11, 11, u"FRITAS"_s, 2, 20.0, u"PC"_s, -1.0, u"COZINHA"_s, 0.0}});
        const Document doc = render(u"BalancoEstoque.fr3"_s, {prod, empresa()});
        QCOMPARE(doc.pages.size(), 1);
        // A4 portrait, in mm.
        QCOMPARE(doc.pages.first().size, QSizeF(210, 297));
        const QStringList header = textsOf(doc, u"pageHeader"_s);
        for (const QString &t : {u"Posição atual do Estoque"_s, u"POUSADA MAR AZUL"_s, u"UBATUBA - SP"_s,
                                 u"1 de 1"_s, u"10/03/26"_s})
            QVERIFY2(header.contains(t), qPrintable(t));
        // A new group at every change of the group name, titles repeated;
        // products without a group come first under an empty name.
        QCOMPARE(doc.bandCount(u"groupHeader"_s), 3);
        // Each group header holds the group name followed by seven column titles. BEBIDAS is
        // therefore at 8 and COZINHA at 16, and the empty first name belongs to the products
        // without a group.
        const QStringList gh = textsOf(doc, u"groupHeader"_s);
        QCOMPARE(gh.at(0), QString());
        QCOMPARE(gh.mid(1, 7), QStringList({u"CODIGO"_s, u"PRODUTOS"_s, u"UNID"_s, u"MÍNIMO"_s, u"ESTOQUE"_s,
                                            u"VALOR"_s, u"TOTAL"_s}));
        QCOMPARE(gh.at(8), u"BEBIDAS"_s);
        QCOMPARE(gh.at(16), u"COZINHA"_s);
        // One decimal for the stock; "%2.2n" for price and value.
        const QStringList master = textsOf(doc, u"masterData"_s);
        // Offset 14 is the third product, REFRIGERANTE, at seven items per row. MINIMO 6.0 prints
        // as "6,0" and the stock 2.26 is rounded to "2,3".
        QCOMPARE(master.mid(14, 7),
                 QStringList({u"2"_s, u"REFRIGERANTE"_s, u"UN"_s, u"6,0"_s, u"2,3"_s, u"7,00"_s, u"15,82"_s}));
        // CERVEJA's 2376 shows a thousands dot, while the group footers below show none.
        QVERIFY(master.contains(u"2.376,00"_s));
        // Columns where the layout puts them (page margin 10 mm).
        const QList<PageItem> row = doc.itemsOfBand(u"masterData"_s).mid(0, 7);
        // Each pair is a column's left edge, measured from the 10 mm margin, and its width. The
        // code column, for example, starts at 12 mm and is 11 mm wide.
        const QList<QPair<double, double>> cols{{2, 11}, {15, 68}, {85, 9}, {96, 18}, {118, 18}, {141, 21}, {165, 21}};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(row.at(i).rect.left(), 10 + cols.at(i).first);
            QCOMPARE(row.at(i).rect.width(), cols.at(i).second);
        }
        // The group totals are 36; 216 + 15.82 + 2376 = 2607.82; and -20.
        QCOMPARE(textsOf(doc, u"groupFooter"_s),
                 QStringList({u"TOTAL"_s, u"36,00"_s, u"TOTAL"_s, u"2607,82"_s, u"TOTAL"_s, u"-20,00"_s}));
        // The grand total is 36 + 2607.82 - 20 = 2623.82.
        QCOMPARE(textsOf(doc, u"summary"_s), QStringList({u"TOTAL GERAL"_s, u"2623,82"_s}));
    }

    void stockBalanceManyPages()
    {
        DataTable prod = table(u"QProd"_s, {u"CODIGO"_s, u"NOME"_s, u"TOTAL"_s, u"NOMECLASSE"_s});
        // 120 products, the first 60 in group A and the rest in B, enough to overflow one A4 page.
        for (int i = 0; i < 120; ++i)
            prod.rows.append(QVariantList{i, u"PRODUTO %1"_s.arg(i), 1.0, i < 60 ? u"A"_s : u"B"_s});
        const Document doc = render(u"BalancoEstoque.fr3"_s, {prod, empresa()});
        QVERIFY(doc.pages.size() >= 2);
        const QString count = QString::number(doc.pages.size());
        // The header shows "2 de N" exactly once, where N is the real page count.
        QCOMPARE(textsOf(doc, u"pageHeader"_s).count(u"2 de "_s + count), 1);
        // The last text of the summary is the grand total, 120 × 1.0.
        QCOMPARE(textsOf(doc, u"summary"_s).last(), u"120,00"_s);
        for (const Page &p : doc.pages) {
            for (const PageItem &it : p.items)
                QVERIFY(it.rect.bottom() <= 287 + 1e-9);
        }
    }

    void stockCard()
    {
        const DataTable prod = table(u"QProd"_s, {u"CODIGO"_s, u"NOME"_s, u"UNIDADE"_s, u"ESTGERAL"_s},
                                     {{12, u"CERVEJA LONG NECK"_s, u"UN"_s, 37.5}});
        const DataTable ficha = table(u"QFicha"_s, {u"DATA"_s, u"HISTORICO"_s, u"ENTRADA"_s, u"SAIDA"_s},
                                      {{QDate(2026, 3, 1), u"COMPRA NF 10"_s, 48.0, 0.0},
                                       {QDate(2026, 3, 10), u"VENDA NOTA 1234"_s, 0.0, 10.5}});
        // The product's identity comes from QProd into the page header, and each QFicha row
        // becomes one movement line.
        const Document doc = render(u"FichaEstoque.fr3"_s, {prod, ficha, empresa()});
        const QStringList header = textsOf(doc, u"pageHeader"_s);
        for (const QString &t : {u"Ficha de Produto"_s, u"12"_s, u"CERVEJA LONG NECK"_s, u"UN"_s, u"DATA"_s,
                                 u"HISTORICO"_s, u"ENTRADAS"_s, u"SAIDAS"_s, u"1 de 1"_s})
            QVERIFY2(header.contains(t), qPrintable(t));
        // Quantities drop trailing zeros: 48.0 prints as "48" and 10.5 as "10,5".
        QCOMPARE(textsOf(doc, u"masterData"_s),
                 QStringList({u"01/03/2026"_s, u"COMPRA NF 10"_s, u"48"_s, u"0"_s, u"10/03/2026"_s,
                              u"VENDA NOTA 1234"_s, u"0"_s, u"10,5"_s}));
        // The period totals sum ENTRADA and SAIDA, and the current stock is the product's
        // ESTGERAL.
        QCOMPARE(textsOf(doc, u"summary"_s),
                 QStringList({u"TOTAL DO PERIODO"_s, u"48"_s, u"10,5"_s, u"ESTOQUE ATUAL"_s, u"37,5"_s}));
        // The SAIDAS column starts at 165 mm past the 10 mm margin.
        QCOMPARE(itemWith(doc, u"10,5"_s).rect.left(), 10.0 + 165);
    }

    void stockCardEmptyPeriod()
    {
        // A movement table with no rows: both period totals print "0", and ESTGERAL 5.0 prints as
        // "5".
        const Document doc = render(u"FichaEstoque.fr3"_s,
                                    {table(u"QProd"_s, {u"CODIGO"_s, u"ESTGERAL"_s}, {{12, 5.0}}),
                                     table(u"QFicha"_s, {u"DATA"_s, u"ENTRADA"_s, u"SAIDA"_s}), empresa()});
        QCOMPARE(textsOf(doc, u"summary"_s),
                 QStringList({u"TOTAL DO PERIODO"_s, u"0"_s, u"0"_s, u"ESTOQUE ATUAL"_s, u"5"_s}));
    }

    void agreementReport()
    {
        const QStringList fields{u"RESERVA"_s, u"APTO"_s, u"CLIENTE"_s, u"CHECKIN"_s, u"CHECKOUT"_s,
                                 u"DIARIAS"_s, u"CONSUMO"_s, u"TOTAL"_s, u"PAGO"_s, u"CONVENIO"_s};
        // Rows arrive already ordered by CONVENIO, and grouping follows changes of that label.
        // JOSE LIMA has no check-out date.
        const DataTable rel = table(
            u"Relatorio"_s, fields,
            {{7, u"12"_s, u"ANA SOUZA"_s, QDate(2026, 3, 1), QDate(2026, 3, 4), 1350.0, 20.0, 1370.0, 1000.0, u"OCUPADO"_s},
             {9, u"3"_s, u"JOSE LIMA"_s, QDate(2026, 3, 2), QVariant(), 15.0, 0.0, 15.0, 0.0, u"OCUPADO"_s},
             {11, u"5"_s, u"MARIA"_s, QDate(2026, 3, 5), QDate(2026, 3, 6), 200.0, 30.5, 230.5, 230.5, u"CHECK-OUT"_s}});
        const DataTable title = table(u"CheckIn"_s, {u"NOMERELATORIO"_s}, {{u"RELATÁRIO POR : UNIMED"_s}});
        const Document doc = render(u"RelatorioConvenio.fr3"_s, {rel, title, empresa()});
        const QStringList header = textsOf(doc, u"pageHeader"_s);
        for (const QString &t : {u"RELATÁRIO POR : UNIMED"_s, u"POUSADA MAR AZUL"_s, u"1 de 1"_s, u"10/03/26"_s})
            QVERIFY2(header.contains(t), qPrintable(t));
        QCOMPARE(textsOf(doc, u"header"_s),
                 QStringList({u"RESERVA"_s, u"APTO"_s, u"CLIENTES"_s, u"CHECK-IN"_s, u"CHECK-OUT"_s, u"DIARIAS"_s,
                              u"CONSUMO"_s, u"TOTAL"_s, u"RECEBIDO"_s}));
        // Grouped by the state label.
        QCOMPARE(textsOf(doc, u"groupHeader"_s), QStringList({u"OCUPADO"_s, u"CHECK-OUT"_s}));
        QCOMPARE(doc.bandCount(u"groupFooter"_s), 2);
        // Dates print with a two-digit year, and amounts use a thousands dot.
        QCOMPARE(textsOf(doc, u"masterData"_s).mid(0, 9),
                 QStringList({u"7"_s, u"12"_s, u"ANA SOUZA"_s, u"01/03/26"_s, u"04/03/26"_s, u"1.350,00"_s,
                              u"20,00"_s, u"1.370,00"_s, u"1.000,00"_s}));
        // Offset 13 is the second row's fifth column, at nine items per row. A null check-out date
        // prints as empty text.
        QCOMPARE(textsOf(doc, u"masterData"_s).at(13), QString()); // no check-out date
        // The sum of TOTAL is 1370 + 15 + 230.5 = 1615.5 and the sum of PAGO is 1000 + 0 + 230.5 =
        // 1230.5.
        QCOMPARE(textsOf(doc, u"summary"_s), QStringList({u"TOTAL"_s, u"1.615,50"_s, u"1.230,50"_s}));
        const QList<PageItem> row = doc.itemsOfBand(u"masterData"_s).mid(0, 9);
        // Each column's left edge, measured from the 10 mm page margin.
        const QList<double> from{1, 17, 29, 80, 96, 113, 131, 149, 167};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(row.at(i).rect.left(), 10 + from.at(i));
    }

    void agreementReportWithoutStays()
    {
        // No stays at all: the title still comes from CheckIn, there are no master bands, and both
        // totals print 0,00.
        const Document doc = render(u"RelatorioConvenio.fr3"_s,
                                    {table(u"Relatorio"_s, {u"TOTAL"_s, u"PAGO"_s, u"CONVENIO"_s}),
                                     table(u"CheckIn"_s, {u"NOMERELATORIO"_s}, {{u"RELATÁRIO POR : PARTICULAR"_s}}),
                                     empresa()});
        QVERIFY(textsOf(doc, u"pageHeader"_s).contains(u"RELATÁRIO POR : PARTICULAR"_s));
        QCOMPARE(doc.bandCount(u"masterData"_s), 0);
        QCOMPARE(textsOf(doc, u"summary"_s), QStringList({u"TOTAL"_s, u"0,00"_s, u"0,00"_s}));
    }
};

QTEST_MAIN(TestReportTemplates)
#include "test_report_templates.moc"
