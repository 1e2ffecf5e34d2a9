// The stock balance and the stock card from data on a real database
// (embedded and through the server), and the pages the templates make of
// those rows.
#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/stock/stockreports.h"
#include "report/output.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Collects the text of every item in the named band, in the order itemsOfBand returns them. The
// page checks below pick values by position in this list, so they depend on that order.
QStringList textsOf(const report::Document &doc, const QString &band)
{
    QStringList out;
    for (const report::PageItem &it : doc.itemsOfBand(band))
        out.append(it.text);
    return out;
}

// Reads the named column as an integer from every row, top to bottom, so a whole column of the
// result can be checked with a single QCOMPARE.
QList<int> column(const ResultSet &rs, const QString &name)
{
    QList<int> out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append(rs.integer(r, name));
    return out;
}

// Reads the named column as text from every row, top to bottom. The balance checks expect a
// product with no group name to come back here as an empty QString.
QStringList textColumn(const ResultSet &rs, const QString &name)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append(rs.text(r, name));
    return out;
}

// Bounds of the card period. The card test expects lines dated on either bound to be included.
const QDate March1(2026, 3, 1);
const QDate March31(2026, 3, 31);

} // namespace

// initTestCase_data adds global data rows, so Qt Test runs every test once for each row that
// ModeDatabases::addRows adds. init builds a new fixture before each run and cleanup drops it
// afterwards.
class TestStockReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from m_fx and never owned. cleanup destroys the database it points to, so init has
    // to read it again from the new fixture.
    Database *m_db = nullptr;

    // Sets CODIGO equal to ID, so a product's CLASSE finds the group whichever of the two columns
    // the balance joins on.
    void group(int id, const QString &nome)
    {
        m_db->exec(u"insert into TIPOS (ID, CODIGO, NOME) values (:id, :id, :nome)"_s, {{"id", id}, {"nome", nome}});
    }
    // Passing QVariant() for classe, valor or estgeral stores a null. That is how the tests build
    // products with no group, no price or no stock.
    void product(int id, int codigo, const QString &nome, const QVariant &classe, const QVariant &valor,
                 const QVariant &estgeral, const QString &unidade = u"UN"_s)
    {
        m_db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, CLASSE, VALOR, UNIDADE, ESTGERAL) "
                   "values (:id, :codigo, :nome, :classe, :valor, :unidade, :estgeral)"_s,
                   {{"id", id}, {"codigo", codigo}, {"nome", nome}, {"classe", classe}, {"valor", valor},
                    {"unidade", unidade}, {"estgeral", estgeral}});
    }
    // ESTFIC keeps the product code as text, not as a number. A QVariant() for entrada or saida
    // stores a null, which the card has to count as zero.
    void line(int id, const QString &codigo, const QDate &data, const QString &historico, const QVariant &entrada,
              const QVariant &saida)
    {
        m_db->exec(u"insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) "
                   "values (:id, :codigo, :data, :historico, :entrada, :saida)"_s,
                   {{"id", id}, {"codigo", codigo}, {"data", data}, {"historico", historico},
                    {"entrada", entrada}, {"saida", saida}});
    }
    // The update has no where clause, so it changes every EMPRESA row. The page headers read this
    // company name through companyRow.
    void company()
    {
        m_db->exec(u"update EMPRESA set EMPRESA = :e, ENDERECO = :r, CIDADE = :c, ESTADO = :u"_s,
                   {{"e", u"POUSADA MAR AZUL"_s}, {"r", u"RUA DAS GAIVOTAS, 120"_s}, {"c", u"UBATUBA"_s},
                    {"u", u"SP"_s}});
    }

    // The groups are numbered against their names' order, and the products
    // written out of their ID order, so only the stated order can pass.
    void seedBalance()
    {
        // VINHOS gets group ID 1 and BEBIDAS gets ID 2. Sorting by ID therefore puts VINHOS first,
        // while sorting by name would put BEBIDAS first.
        group(1, u"VINHOS"_s);
        group(2, u"BEBIDAS"_s);
        // Products are inserted in ID order 7, 3, 2, 6, 5, 1, 4. Insertion order therefore cannot
        // produce the expected product order by accident.
        product(7, 7, u"SEM PRECO"_s, 1, QVariant(), QVariant());
        // Stock is -1 at a price of 20, giving a value of -20. Only the all-products totals
        // include it: 216 - 20 = 196.
        product(3, 3, u"FRITAS"_s, 2, 20.0, -1.0, u"PC"_s);
        product(2, 2, u"REFRIGERANTE"_s, 1, 7.0, 2.26);
        // No TIPOS row has ID 9, so this product falls in with the products that have no group.
        product(6, 6, u"GRUPO APAGADO"_s, 9, 50.0, 1.0);
        product(5, 5, u"ESGOTADO"_s, 1, 9.9, 0.0);
        product(1, 1, u"AGUA"_s, 2, 4.5, 48.0);
        product(4, 4, u"TOALHA"_s, QVariant(), 12.0, 3.0);
        // Minimums: under it (AGUA 48 < 50; FRITAS -1 < 1; SEM PRECO, no
        // stock, < 2), at it (TOALHA 3 = 3: not short), none (0 or empty).
        m_db->exec(u"update PRODUTOS set MINIMO = 50 where CODIGO = 1"_s);
        m_db->exec(u"update PRODUTOS set MINIMO = 1 where CODIGO = 3"_s);
        m_db->exec(u"update PRODUTOS set MINIMO = 2 where CODIGO = 7"_s);
        m_db->exec(u"update PRODUTOS set MINIMO = 3 where CODIGO = 4"_s);
        // A minimum of 0 marks no minimum. ESGOTADO, with 0 in stock, is therefore not below its
        // minimum.
        m_db->exec(u"update PRODUTOS set MINIMO = 0 where CODIGO = 5"_s);
    }

    // A failure reported by prepareReport only prints a warning. The document is still returned,
    // so the test's own checks on bands and warnings decide the result.
    report::Document render(const QString &file, const report::DataSources &data)
    {
        QString error;
        report::Document doc = report::prepareReport(file, data, &error);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return doc;
    }

    // Feeds the card template three sources: the product row, the period's lines and the company
    // row. It is also called for cards whose product was not found, so the template must accept
    // empty results.
    report::Document renderCard(const stock::StockCard &card)
    {
        return render(stock::CardTemplate,
                      {report::DataTable::fromResultSet(stock::ProductSource, card.product),
                       report::DataTable::fromResultSet(stock::CardLinesSource, card.lines),
                       report::DataTable::fromResultSet(stock::CompanySource, companyRow(m_fx->logon))});
    }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void initTestCase()
    {
        // Templates are loaded from the reports folder under VELLAMAR_SOURCE_DIR. If the variable
        // is unset, qEnvironmentVariable returns an empty string and the path becomes "/reports".
        report::setTemplateFolder(qEnvironmentVariable("VELLAMAR_SOURCE_DIR") + u"/reports"_s);
    }
    void init()
    {
        // A new logon fixture is built for every test, and m_db is taken from it straight away.
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        // Filled in before every test, because both the balance page and the card page read the
        // company row.
        company();
    }
    void cleanup()
    {
        m_fx.reset();
    }

    void balanceRows_data()
    {
        // The filter is stored as an int and cast back to stock::BalanceFilter in the test.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("groups");
        // Products without a group, or whose group is gone, first; then by
        // the group's ID, then by product ID. Stock of 0 or below and an
        // empty stock only with every product.
        QTest::newRow("Somente com Estoque")
            << int(stock::BalanceFilter::WithStock) << QList<int>{4, 6, 2, 1}
            << QStringList{QString(), QString(), u"VINHOS"_s, u"BEBIDAS"_s};
        // Trace: the nameless group comes first, holding 4 (null CLASSE) and 6 (CLASSE 9) by
        // product ID. VINHOS follows with 2, 5 and 7, then BEBIDAS with 1 and 3.
        QTest::newRow("Todos os Produtos")
            << int(stock::BalanceFilter::AllProducts) << QList<int>{4, 6, 2, 5, 7, 1, 3}
            << QStringList{QString(), QString(), u"VINHOS"_s, u"VINHOS"_s, u"VINHOS"_s, u"BEBIDAS"_s, u"BEBIDAS"_s};
        // Trace: 7 has null stock under a minimum of 2, 1 has 48 under 50, and 3 has -1 under 1.
        // TOALHA is left out because 3 equals its minimum of 3.
        QTest::newRow("Abaixo do Mínimo") << int(stock::BalanceFilter::BelowMinimum) << QList<int>{7, 1, 3}
                                          << QStringList{u"VINHOS"_s, u"BEBIDAS"_s, u"BEBIDAS"_s};
    }
    void balanceRows()
    {
        QFETCH(int, filter);
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, groups);
        seedBalance();
        // With stock, the rows are 4 (3), 6 (1), 2 (2.26) and 1 (48). Products 5 (0), 3 (-1) and 7
        // (null) are dropped.
        const ResultSet rows = stock::stockBalance(*m_db, stock::BalanceFilter(filter));
        QCOMPARE(column(rows, u"CODIGO"_s), codes);
        QCOMPARE(textColumn(rows, u"NOMECLASSE"_s), groups);
        // These columns must exist whatever the filter, even though only CODIGO and NOMECLASSE are
        // compared by value.
        for (const QString &c : {u"ID"_s, u"NOME"_s, u"CLASSE"_s, u"UNIDADE"_s, u"VALOR"_s, u"ESTGERAL"_s, u"MINIMO"_s})
            QVERIFY2(rows.hasColumn(c), qPrintable(c));
        // The strip counts what "Abaixo do Mínimo" lists.
        QCOMPARE(stock::productsBelowMinimum(*m_db), 3);
        // TOTAL from the full stored values: 7 x 2.26, not 7 x 2.3.
        for (int r = 0; r < rows.rowCount(); ++r) {
            // The expected value is worked out from the row's own VALOR and ESTGERAL. QCOMPARE on
            // doubles uses a fuzzy compare, so tiny floating-point differences do not fail it.
            const double expected = rows.number(r, u"VALOR"_s) * rows.number(r, u"ESTGERAL"_s);
            QCOMPARE(rows.number(r, u"TOTAL"_s), expected);
            if (rows.integer(r, u"CODIGO"_s) == 2) {
                QCOMPARE(rows.number(r, u"ESTGERAL"_s), 2.26);
                // 7 x 2.26 = 15.82. A stock rounded to 2.3 would give 16.10 instead.
                QCOMPARE(rows.number(r, u"TOTAL"_s), 15.82);
            }
            if (rows.integer(r, u"CODIGO"_s) == 7) { // empty price and stock
                QVERIFY(!rows.isNull(r, u"TOTAL"_s));
                // Multiplying a null price by a null stock must give 0 rather than a null TOTAL.
                QCOMPARE(rows.number(r, u"TOTAL"_s), 0.0);
            }
        }
    }

    void balancePage_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("groupNames");
        QTest::addColumn<QStringList>("groupTotals");
        QTest::addColumn<QString>("grandTotal");
        // Stock value: TOALHA 36 + GRUPO APAGADO 50 = 86; REFRIGERANTE 15,82
        // (+ ESGOTADO 0 + SEM PRECO 0); AGUA 216 (+ FRITAS -20).
        QTest::newRow("Somente com Estoque") << int(stock::BalanceFilter::WithStock)
                                             << QStringList{QString(), u"VINHOS"_s, u"BEBIDAS"_s}
                                             << QStringList{u"86,00"_s, u"15,82"_s, u"216,00"_s} << u"317,82"_s;
        // Adding FRITAS at -20 brings BEBIDAS down to 196. The grand total becomes 86 + 15.82 +
        // 196 = 297.82, against 317.82 when only products with stock are listed.
        QTest::newRow("Todos os Produtos") << int(stock::BalanceFilter::AllProducts)
                                           << QStringList{QString(), u"VINHOS"_s, u"BEBIDAS"_s}
                                           << QStringList{u"86,00"_s, u"15,82"_s, u"196,00"_s} << u"297,82"_s;
    }
    void balancePage()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, groupNames);
        QFETCH(QStringList, groupTotals);
        QFETCH(QString, grandTotal);
        seedBalance();
        const ResultSet rows = stock::stockBalance(*m_db, stock::BalanceFilter(filter));
        const report::Document doc =
            render(stock::BalanceTemplate, {report::DataTable::fromResultSet(stock::ProductSource, rows),
                                            report::DataTable::fromResultSet(stock::CompanySource,
                                                                             companyRow(m_fx->logon))});
        // An empty warning list shows that the template found every field it prints in the two
        // sources.
        QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u"; "_s)));
        QVERIFY(textsOf(doc, u"pageHeader"_s).contains(u"POUSADA MAR AZUL"_s));
        // One group per group name, the nameless one first.
        QStringList names;
        const QStringList gh = textsOf(doc, u"groupHeader"_s);
        // Each group header is expected to give eight texts with the group name first. Every
        // eighth text, starting at 0, is therefore a group name.
        for (int i = 0; i < gh.size(); i += 8)
            names.append(gh.at(i));
        QCOMPARE(names, groupNames);
        QStringList totals;
        const QStringList gf = textsOf(doc, u"groupFooter"_s);
        // Each group footer is expected to give two texts with the value second, so the odd
        // positions hold the group totals.
        for (int i = 1; i < gf.size(); i += 2)
            totals.append(gf.at(i));
        QCOMPARE(totals, groupTotals);
        QCOMPARE(textsOf(doc, u"summary"_s), QStringList({u"TOTAL GERAL"_s, grandTotal}));
        // The stock shows one decimal while its value uses the whole of it.
        const QStringList master = textsOf(doc, u"masterData"_s);
        const int at = master.indexOf(u"REFRIGERANTE"_s);
        // at must be above 0 so that at - 1, the product code just before the name, is a valid
        // index.
        QVERIFY(at > 0);
        // The stock 2.26 prints as 2,3, while the value next to it still prints 15,82, which is 7
        // x 2.26.
        QCOMPARE(master.mid(at - 1, 7),
                 QStringList({u"2"_s, u"REFRIGERANTE"_s, u"UN"_s, u"0,0"_s, u"2,3"_s, u"7,00"_s, u"15,82"_s}));
    }

    void balanceEmpty()
    {
        product(1, 1, u"ESGOTADO"_s, QVariant(), 5.0, 0.0);
        // The only product has a stock of 0, so the with-stock filter returns no rows.
        const ResultSet rows = stock::stockBalance(*m_db, stock::BalanceFilter::WithStock);
        QCOMPARE(rows.rowCount(), 0);
        const report::Document doc =
            render(stock::BalanceTemplate, {report::DataTable::fromResultSet(stock::ProductSource, rows),
                                            report::DataTable::fromResultSet(stock::CompanySource,
                                                                             companyRow(m_fx->logon))});
        QCOMPARE(doc.bandCount(u"masterData"_s), 0);
        // With no rows, the summary band still prints, with a zero total.
        QCOMPARE(textsOf(doc, u"summary"_s), QStringList({u"TOTAL GERAL"_s, u"0,00"_s}));
    }

    // Product 12 with lines around March; product 120 and 1 share digits
    // with it and must never show on its card.
    void seedCard()
    {
        // The ID (3) differs from the code (12), so the card has to look the product up by CODIGO.
        product(3, 12, u"CERVEJA LONG NECK"_s, QVariant(), 9.9, 37.5);
        product(4, 120, u"CERVEJA LATA"_s, QVariant(), 6.0, 4.0);
        product(5, 1, u"AGUA"_s, QVariant(), 3.0, 1.0);
        // Dated the day before the period starts, so its 100 must not count in the entries.
        line(1, u"12"_s, QDate(2026, 2, 28), u"ANTES DO PERIODO"_s, 100.0, 0.0);
        line(2, u"12"_s, March1, u"Estoque Inicial"_s, 48.0, 0.0);
        // Inserted before ID 8 on the same day. The expected order still puts ID 8 (VENDA NOTA
        // 1234) first.
        line(9, u"12"_s, QDate(2026, 3, 15), u"VENDA NOTA 1235"_s, 0.0, 0.2);
        // A null ENTRADA next to a SAIDA of 0.1.
        line(8, u"12"_s, QDate(2026, 3, 15), u"VENDA NOTA 1234"_s, QVariant(), 0.1);
        line(3, u"12"_s, March31, u"COMPRA NF 10"_s, 12.5, QVariant());
        // Dated the day after the period ends, so its 7 must stay out.
        line(4, u"12"_s, QDate(2026, 4, 1), u"DEPOIS DO PERIODO"_s, 7.0, 0.0);
        // Codes 120 and 1 also have lines inside the period. If they leaked in, the entries would
        // be 70.5 instead of 60.5.
        line(5, u"120"_s, QDate(2026, 3, 10), u"OUTRO PRODUTO"_s, 5.0, 1.0);
        line(6, u"1"_s, QDate(2026, 3, 10), u"AGUA"_s, 5.0, 1.0);
    }

    void card_data()
    {
        QTest::addColumn<QString>("typed");
        // The lines hold the code as plain decimal text: leading zeros and
        // blanks typed around it find the product and its lines alike.
        QTest::newRow("12") << u"12"_s;
        // Leading zeros must still resolve to code 12.
        QTest::newRow("0012") << u"0012"_s;
        QTest::newRow("blanks") << u" 12 "_s;
    }
    void card()
    {
        QFETCH(QString, typed);
        seedCard();
        // This overload takes the code as typed text.
        const stock::StockCard c = stock::stockCard(*m_db, typed, March1, March31);
        QVERIFY(c.found());
        QCOMPARE(c.product.integer(0, u"CODIGO"_s), 12);
        QCOMPARE(c.product.text(0, u"NOME"_s), u"CERVEJA LONG NECK"_s);
        // Both ends of the period included; by date, then in the order written.
        QCOMPARE(textColumn(c.lines, u"HISTORICO"_s),
                 QStringList({u"Estoque Inicial"_s, u"VENDA NOTA 1234"_s, u"VENDA NOTA 1235"_s, u"COMPRA NF 10"_s}));
        QCOMPARE(c.lines.value(0, u"DATA"_s).toDate(), March1);
        QCOMPARE(c.lines.value(3, u"DATA"_s).toDate(), March31);
        // 48 + 12.5 = 60.5. The null ENTRADA adds nothing, and lines outside the period or
        // belonging to other codes are left out.
        QCOMPARE(c.entradas, 60.5);
        QCOMPARE(c.saidas, 0.3); // 0.1 + 0.2 without the float noise
        // Working it out from the period's lines would give 60.5 - 0.3 = 60.2.
        QCOMPARE(c.estoqueAtual, 37.5); // as stored, not worked out from the lines

        const report::Document doc = renderCard(c);
        QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u"; "_s)));
        QVERIFY(textsOf(doc, u"pageHeader"_s).contains(u"CERVEJA LONG NECK"_s));
        // Each line gives four texts: date as dd/MM/yyyy, history, entry and exit. Null amounts
        // print as 0, and whole numbers print without decimals.
        QCOMPARE(textsOf(doc, u"masterData"_s),
                 QStringList({u"01/03/2026"_s, u"Estoque Inicial"_s, u"48"_s, u"0"_s, u"15/03/2026"_s,
                              u"VENDA NOTA 1234"_s, u"0"_s, u"0,1"_s, u"15/03/2026"_s, u"VENDA NOTA 1235"_s, u"0"_s,
                              u"0,2"_s, u"31/03/2026"_s, u"COMPRA NF 10"_s, u"12,5"_s, u"0"_s}));
        QCOMPARE(textsOf(doc, u"summary"_s),
                 QStringList({u"TOTAL DO PERIODO"_s, u"60,5"_s, u"0,3"_s, u"ESTOQUE ATUAL"_s, u"37,5"_s}));
    }

    void cardPeriods_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("historicos");
        QTest::addColumn<double>("entradas");
        QTest::addColumn<double>("saidas");
        QTest::newRow("one day, the first") << March1 << March1 << QStringList{u"Estoque Inicial"_s} << 48.0 << 0.0;
        QTest::newRow("one day, the last") << March31 << March31 << QStringList{u"COMPRA NF 10"_s} << 12.5 << 0.0;
        // A period in May has no lines, so both sums are zero.
        QTest::newRow("no lines") << QDate(2026, 5, 1) << QDate(2026, 5, 31) << QStringList() << 0.0 << 0.0;
        // A reversed period returns no lines and zero sums. It does not fail.
        QTest::newRow("first after last") << March31 << March1 << QStringList() << 0.0 << 0.0;
    }
    void cardPeriods()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, historicos);
        QFETCH(double, entradas);
        QFETCH(double, saidas);
        seedCard();
        // This overload takes the code as an integer.
        const stock::StockCard c = stock::stockCard(*m_db, 12, first, last);
        QCOMPARE(textColumn(c.lines, u"HISTORICO"_s), historicos);
        QCOMPARE(c.entradas, entradas);
        QCOMPARE(c.saidas, saidas);
        // The current stock is the same whatever period is asked for.
        QCOMPARE(c.estoqueAtual, 37.5);
        // The page is only rendered for the empty periods, to check that the summary still prints
        // with no lines.
        if (historicos.isEmpty()) {
            // The summary still shows zero sums and the current stock.
            const report::Document doc = renderCard(c);
            QCOMPARE(doc.bandCount(u"masterData"_s), 0);
            QCOMPARE(textsOf(doc, u"summary"_s),
                     QStringList({u"TOTAL DO PERIODO"_s, u"0"_s, u"0"_s, u"ESTOQUE ATUAL"_s, u"37,5"_s}));
        }
    }

    void cardOfNoProduct_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("unknown code") << u"999"_s;
        QTest::newRow("not a number") << u"CERVEJA"_s;
        // A null QString must also find no product.
        QTest::newRow("empty") << QString();
    }
    void cardOfNoProduct()
    {
        QFETCH(QString, typed);
        seedCard();
        line(7, u"999"_s, QDate(2026, 3, 10), u"LINHA SEM PRODUTO"_s, 1.0, 0.0);
        const stock::StockCard c = stock::stockCard(*m_db, typed, March1, March31);
        QVERIFY(!c.found());
        QCOMPARE(c.lines.rowCount(), 0);
        QCOMPARE(c.entradas, 0.0);
        QCOMPARE(c.estoqueAtual, 0.0);
        // An empty card still names every field the page shows.
        const report::Document doc = renderCard(c);
        // Even with no product row, the template finds all its fields, so it raises no warnings.
        QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u"; "_s)));
        QCOMPARE(doc.bandCount(u"masterData"_s), 0);
    }

    void cardWithEmptyStock()
    {
        // A product whose price and stock are both null.
        product(1, 30, u"NOVO"_s, QVariant(), QVariant(), QVariant());
        const stock::StockCard c = stock::stockCard(*m_db, 30, March1, March31);
        QVERIFY(c.found());
        QCOMPARE(c.estoqueAtual, 0.0);
        // The null stock prints as 0, the last text of the summary.
        QCOMPARE(textsOf(renderCard(c), u"summary"_s).last(), u"0"_s);
    }

    void defaultPeriod()
    {
        // In 2026, 8 February is 30 days before 10 March, which is also the last day of the
        // period.
        const stock::Period p = stock::defaultCardPeriod(QDate(2026, 3, 10));
        QCOMPARE(p.first, QDate(2026, 2, 8));
        QCOMPARE(p.last, QDate(2026, 3, 10));
    }
};

// Builds the main() that runs every test in this class.
QTEST_MAIN(TestStockReports)
#include "test_stockreports.moc"
