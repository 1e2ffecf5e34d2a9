// The products' rules on a real database, embedded and through the server:
// codes from the generator, the two required fields, the unit code, the
// count label, the initial count written in one transaction, and which
// products may be deleted.
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/registries/recordstore.h"
#include "core/stock/initialcount.h"
#include "core/stock/products.h"
#include "support/modedatabases.h"
#include "support/testdb.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::registries;
using namespace vellamar::test;

// Each slot with a _data twin from ModeDatabases::addRows runs once per database mode.
// OPEN_DATABASE gives it the shared database for that mode, reset by prepare. The fixed numbers
// the slots expect (codes 12 and 13, stock line IDs 41 and 42) hold only because of that reset.
class TestProducts : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;

    // The database stays open across slots through m_dbs, so the rows and generator values left by
    // one slot would otherwise reach the next. This clears the products, their stock lines and
    // their consumption, and sets both generators to known values.
    Database *prepare(bool server)
    {
        Database &db = *m_dbs.get(server);
        // A slot that fails before its own setTestHook({}) would leave a hook that throws at every
        // commit, and that would break every later slot.
        db.setTestHook({});
        for (const char *t : {"ESTFIC", "CONSUMO", "PRODUTOS"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(t));
        // GEN_ID(PRODUTOS, 1) adds one before it returns, so the first code drawn after this is
        // 12. codeFromGenerator counts on that.
        db.exec(u"SET GENERATOR PRODUTOS TO 11"_s);
        // The first stock line written after this gets ID 41 and the next gets 42, as initialCount
        // checks.
        db.exec(u"SET GENERATOR ESTFIC TO 40"_s);
        return &db;
    }

    // A product saved through the store as the window saves it: its code
    // drawn first.
    static int addProduct(RecordStore &store, const QString &name, double price = 2.5)
    {
        // The code is drawn from the generator before the insert, and the record carries it as ID.
        // A draw therefore uses up a value even if the insert is then refused.
        const int code = stock::drawProductCode(store.db());
        store.insert(rec({{"ID", code}, {"NOME", name}, {"VALOR", price}}));
        return code;
    }

    // Counts one product's stock card lines. ESTFIC's CODIGO is bound as text here and in addLine,
    // while PRODUTOS's CODIGO is bound as a number elsewhere.
    static int lines(Database &db, int code)
    {
        return db.scalar(u"SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = :c"_s, {{"c", QString::number(code)}}).toInt();
    }

    // Writes a stock line with plain SQL, past every store rule. Its ID comes from the ESTFIC
    // generator, the same one that numbers recordInitialCount's lines.
    static void addLine(Database &db, int code, const QString &history, double in, double out)
    {
        db.exec(u"INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) "
                "VALUES (GEN_ID(ESTFIC, 1), :c, CURRENT_DATE, :h, :e, :s)"_s,
                {{"c", QString::number(code)}, {"h", history}, {"e", in}, {"s", out}});
    }

// This must be a slot's first statement. The mode macro supplies the `server` value that prepare
// takes, and the macro declares `db` in the slot's own scope.
#define OPEN_DATABASE()                                                                                        \
    VELLAMAR_FETCH_MODE();                                                                                     \
    Database &db = *prepare(server)

private slots:
    // The databases are opened once for the whole run. Each slot resets its state through prepare
    // and does not reopen.
    void initTestCase() { m_dbs.open(); }
    void cleanupTestCase() { m_dbs.close(); }

    void codeFromGenerator_data() { ModeDatabases::addRows(); }
    void codeFromGenerator()
    {
        OPEN_DATABASE();
        RecordStore store(db, stock::productsTable());
        stock::keepProductRules(store);
        // Every draw uses one value, saved or not: 12 is drawn and dropped.
        QCOMPARE(stock::drawProductCode(db), 12);
        // The earlier draw used up 12 without saving a row, so this product gets 13.
        const int code = addProduct(store, u"suco laranja"_s);
        QCOMPARE(code, 13);
        const Record row = *store.read(code);
        QCOMPARE(row.value(u"CODIGO"_s).toInt(), 13); // CODIGO is the ID
        // The name went in lower case and comes back upper-cased by the product rules.
        QCOMPARE(row.value(u"NOME"_s).toString(), u"SUCO LARANJA"_s);
        // The code text is zero-padded to six digits, so 13 becomes "000013".
        QCOMPARE(stock::productCodeText(row.value(u"CODIGO"_s).toInt()), u"000013"_s);
        // An update never changes the code, whatever it is handed.
        store.update(code, rec({{"CODIGO", 99}, {"NOME", u"suco uva"_s}}));
        // The row is read by ID because the update was handed CODIGO 99. Reading by CODIGO would
        // hide whether the code had moved.
        QCOMPARE(db.scalar(u"SELECT CODIGO FROM PRODUTOS WHERE ID = 13"_s).toInt(), 13);
        // The grid's order is the code's.
        db.exec(u"INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (5, 5, 'AGUA')"_s);
        // The raw insert of code 5 came after 13, yet all() puts it first. The listing order is by
        // code, not by insertion.
        const ResultSet all = store.all();
        QCOMPARE(all.integer(0, u"CODIGO"_s), 5);
        QCOMPARE(all.integer(1, u"CODIGO"_s), 13);
        // Only two rows exist: the dropped draw of 12 left none behind.
        QCOMPARE(stock::countProducts(db), 2);
    }

    // These rows carry extra columns, so the server column is added here by hand instead of
    // through ModeDatabases::addRows. Each case runs in both modes.
    void requiredFields_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("message");
        const QString noName = u"Obrigatório informar o Nome do produto"_s;
        const QString noPrice = u"Obrigatório informar o Valor do produto"_s;
        for (bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            QTest::addRow("%s: no name", mode) << server << QString() << QVariant(3.0) << noName;
            QTest::addRow("%s: blanks", mode) << server << u" \t "_s << QVariant(3.0) << noName;
            // With both fields missing, the name's message is the one given, so the name is
            // checked before the price.
            QTest::addRow("%s: neither", mode) << server << QString() << QVariant() << noName;
            QTest::addRow("%s: no price", mode) << server << u"AGUA"_s << QVariant() << noPrice;
            // A price that is only spaces counts as missing, just as a name that is only blanks
            // does.
            QTest::addRow("%s: price blank", mode) << server << u"AGUA"_s << QVariant(u"  "_s) << noPrice;
        }
    }
    void requiredFields()
    {
        OPEN_DATABASE();
        QFETCH(QString, nome);
        QFETCH(QVariant, valor);
        QFETCH(QString, message);
        RecordStore store(db, stock::productsTable());
        stock::keepProductRules(store);
        const int code = stock::drawProductCode(db);
        try {
            store.insert(rec({{"ID", code}, {"NOME", nome}, {"VALOR", valor}}));
            QFAIL("a product without name or price was written");
        } catch (const Refusal &r) {
            QCOMPARE(r.message(), message);
        }
        // The refused insert left no row, even though its code had already been drawn.
        QCOMPARE(stock::countProducts(db), 0);
        // An existing product cannot lose them either.
        const int other = addProduct(store, u"CAFE"_s);
        // The same missing values are refused on update, and the read below shows the stored name
        // unchanged.
        QVERIFY_THROWS_EXCEPTION(Refusal, store.update(other, rec({{"NOME", nome}, {"VALOR", valor}})));
        QCOMPARE(store.read(other)->value(u"NOME"_s).toString(), u"CAFE"_s);
        // With the flag false, a record that carries neither NOME nor VALOR yields no missing
        // field.
        QCOMPARE(stock::missingProductField(rec({{"CUSTO", 1.0}}), false), std::nullopt);
        // A minimum is never negative; empty or 0 asks for no warning.
        try {
            store.update(other, rec({{"MINIMO", -1.0}}));
            QFAIL("a negative minimum was written");
        } catch (const Refusal &r) {
            QVERIFY2(r.message().contains(u"mínimo não pode ser negativo"_s), qPrintable(r.message()));
        }
        // A positive minimum is written as given.
        store.update(other, rec({{"MINIMO", 12.0}}));
        QCOMPARE(store.read(other)->value(u"MINIMO"_s).toDouble(), 12.0);
    }

    // The code is the part before the dash, trimmed and upper-cased: " lt - litro " gives "LT".
    // unitChoiceFor maps a code back to its full list entry, so "CX" gives "CX-Caixa". A code that
    // is not on the list is shown as it is, and empty stays empty.
    void unitCodes_data()
    {
        QTest::addColumn<QString>("listText");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first of the list") << u"UN-Unidade"_s << u"UN"_s << u"UN-Unidade"_s;
        QTest::newRow("last of the list") << u"PA-Par"_s << u"PA"_s << u"PA-Par"_s;
        QTest::newRow("typed code") << u"cx"_s << u"CX"_s << u"CX-Caixa"_s;
        QTest::newRow("typed with blanks") << u" lt - litro "_s << u"LT"_s << u"LT-Litro"_s;
        QTest::newRow("code off the list") << u"gf"_s << u"GF"_s << u"GF"_s;
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void unitCodes()
    {
        QFETCH(QString, listText);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(stock::unitCode(listText), code);
        QCOMPARE(stock::unitChoiceFor(code), shown);
        // The list holds eight entries, and index 2 is "DS-Dose".
        QCOMPARE(stock::unitChoices().size(), 8);
        QCOMPARE(stock::unitChoices().at(2), u"DS-Dose"_s);
    }

    void unitStoredAsCode_data() { ModeDatabases::addRows(); }
    void unitStoredAsCode()
    {
        OPEN_DATABASE();
        RecordStore store(db, stock::productsTable());
        stock::keepProductRules(store);
        const int code = stock::drawProductCode(db);
        // Only the code is stored: unitCode turns "LT-Litro" into "LT" before the insert.
        store.insert(rec({{"ID", code}, {"NOME", u"CERVEJA"_s}, {"VALOR", 8.0}, {"UNIDADE", stock::unitCode(u"LT-Litro"_s)}}));
        QCOMPARE(db.scalar(u"SELECT UNIDADE FROM PRODUTOS WHERE ID = :id"_s, {{"id", code}}).toString(), u"LT"_s);
        // A longer code typed is refused, naming the field; nothing changes.
        QVERIFY_THROWS_EXCEPTION(Refusal, store.update(code, rec({{"UNIDADE", stock::unitCode(u"garrafa"_s)}})));
        QCOMPARE(db.scalar(u"SELECT UNIDADE FROM PRODUTOS WHERE ID = :id"_s, {{"id", code}}).toString(), u"LT"_s);
    }

    // A new product's average cost starts at its purchase cost; a product
    // saved without a cost has none yet.
    void averageCostStartsAtTheCost_data() { ModeDatabases::addRows(); }
    void averageCostStartsAtTheCost()
    {
        OPEN_DATABASE();
        RecordStore store(db, stock::productsTable());
        stock::keepProductRules(store);
        const int withCost = stock::drawProductCode(db);
        store.insert(rec({{"ID", withCost}, {"NOME", u"SUCO"_s}, {"VALOR", 5.0}, {"CUSTO", 2.5}}));
        // On insert MEDIO copies CUSTO, so 2.5 gives 2.5.
        QCOMPARE(db.scalar(u"SELECT MEDIO FROM PRODUTOS WHERE ID = :id"_s, {{"id", withCost}}).toDouble(), 2.5);
        const int withoutCost = stock::drawProductCode(db);
        store.insert(rec({{"ID", withoutCost}, {"NOME", u"AGUA"_s}, {"VALOR", 3.0}}));
        QVERIFY(db.scalar(u"SELECT MEDIO FROM PRODUTOS WHERE ID = :id"_s, {{"id", withoutCost}}).isNull());
        // Correcting the cost later leaves the average cost alone.
        store.update(withCost, rec({{"CUSTO", 4.0}}));
        QCOMPARE(db.scalar(u"SELECT MEDIO FROM PRODUTOS WHERE ID = :id"_s, {{"id", withCost}}).toDouble(), 2.5);
    }

    // The count is padded to five digits. A wider count is printed whole and not cut, so 123456
    // stays 123456.
    void countCaption_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("caption");
        QTest::newRow("none") << 0 << u"Total Itens : 00000"_s;
        QTest::newRow("twelve") << 12 << u"Total Itens : 00012"_s;
        QTest::newRow("five digits") << 99999 << u"Total Itens : 99999"_s;
        QTest::newRow("more digits") << 123456 << u"Total Itens : 123456"_s;
    }
    void countCaption()
    {
        QFETCH(int, count);
        QFETCH(QString, caption);
        QCOMPARE(stock::productCountCaption(count), caption);
    }

    // The comma is the only decimal separator, and the value is rounded to three decimals:
    // "1,2346" gives 1.235. Empty text, letters and "2.5" with a point all give 0.
    void parseCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("count");
        QTest::newRow("whole") << u"24"_s << 24.0;
        QTest::newRow("comma") << u"2,5"_s << 2.5;
        QTest::newRow("rounded to three decimals") << u"1,2346"_s << 1.235;
        QTest::newRow("blanks around") << u" 7 "_s << 7.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("letters") << u"dez"_s << 0.0;
        QTest::newRow("point is not the separator") << u"2.5"_s << 0.0;
    }
    void parseCount()
    {
        QFETCH(QString, typed);
        QFETCH(double, count);
        QCOMPARE(stock::parseInitialCount(typed), count);
    }

    void initialCount_data() { ModeDatabases::addRows(); }
    void initialCount()
    {
        OPEN_DATABASE();
        RecordStore store(db, stock::productsTable());
        stock::keepProductRules(store);
        const int code = addProduct(store, u"SUCO LARANJA"_s);
        const int other = addProduct(store, u"AGUA"_s);
        // A product has no stock card until its first line is written.
        QVERIFY(!stock::hasStockCard(db, code));
        const QDate day(2025, 3, 5);
        // The day is passed explicitly here. The later call leaves it out and takes the default.
        stock::recordInitialCount(db, code, stock::parseInitialCount(u"2,5"_s), day);
        QVERIFY(stock::hasStockCard(db, code));
        QVERIFY(!stock::hasStockCard(db, other));
        // One line, numbered by the generator like every other line, seen
        // by another workstation at once.
        auto ws2 = secondConnection(db);
        const ResultSet rs = ws2->select(
            u"SELECT ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA FROM ESTFIC"_s);
        QCOMPARE(rs.rowCount(), 1);
        // The generator was set to 40, so the first line gets 41.
        QCOMPARE(rs.integer(0, u"ID"_s), 41);
        QCOMPARE(rs.text(0, u"CODIGO"_s), QString::number(code));
        QCOMPARE(rs.value(0, u"DATA"_s).toDate(), day);
        QCOMPARE(rs.text(0, u"HISTORICO"_s), u"Estoque Inicial"_s);
        QCOMPARE(rs.number(0, u"ENTRADA"_s), 2.5);
        // The initial count fills ENTRADA only and leaves SAIDA null, not 0.
        QVERIFY(rs.isNull(0, u"SAIDA"_s));
        // The product's ESTGERAL is set to the same count in the same write.
        QCOMPARE(ws2->scalar(u"SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = :c"_s, {{"c", code}}).toDouble(), 2.5);
        // Nothing typed that reads as a number: a count of 0, line and all.
        stock::recordInitialCount(db, other, stock::parseInitialCount(u"abc"_s));
        QCOMPARE(db.scalar(u"SELECT ENTRADA FROM ESTFIC WHERE CODIGO = :c"_s, {{"c", QString::number(other)}}).toDouble(),
                 0.0);
        QCOMPARE(db.scalar(u"SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = :c"_s, {{"c", other}}).toDouble(), 0.0);
        // This is the second line ESTFIC has numbered since prepare, so it gets 42.
        QCOMPARE(db.scalar(u"SELECT ID FROM ESTFIC WHERE CODIGO = :c"_s, {{"c", QString::number(other)}}).toInt(), 42);
    }

    void initialCountIsOneTransaction_data() { ModeDatabases::addRows(); }
    void initialCountIsOneTransaction()
    {
        OPEN_DATABASE();
        RecordStore store(db, stock::productsTable());
        stock::keepProductRules(store);
        const int code = addProduct(store, u"SUCO LARANJA"_s);
        // The line is written, the product updated, then the commit fails:
        // neither stays.
        int statements = 0;
        // The hook counts the statements as they run and then throws just before the commit. This
        // shows how far recordInitialCount had got before the failure.
        db.setTestHook([&](Database::Step step) {
            if (step == Database::Step::StatementRan)
                ++statements;
            if (step == Database::Step::BeforeCommit)
                throw DbError(u"falha simulada"_s, u"simulated"_s, u"-902"_s);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, stock::recordInitialCount(db, code, 24.0));
        // The hook is cleared here so the statements that follow can commit.
        db.setTestHook({});
        QCOMPARE(statements, 2); // the insert and the update both ran
        QCOMPARE(lines(db, code), 0);
        QVERIFY(db.scalar(u"SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = :c"_s, {{"c", code}}).isNull());
        // A product gone meanwhile: refused, no line for nobody.
        auto ws2 = secondConnection(db);
        // The product is deleted through another connection, as another workstation would do.
        ws2->exec(u"DELETE FROM PRODUTOS WHERE CODIGO = :c"_s, {{"c", code}});
        try {
            // The refusal names the product's six-digit code text, and no line is written for it.
            stock::recordInitialCount(db, code, 24.0);
            QFAIL("a count was recorded for a product that is gone");
        } catch (const Refusal &r) {
            QVERIFY2(r.message().contains(stock::productCodeText(code)), qPrintable(r.message()));
        }
        QCOMPARE(lines(db, code), 0);
    }

    void deletion_data() { ModeDatabases::addRows(); }
    void deletion()
    {
        OPEN_DATABASE();
        RecordStore store(db, stock::productsTable());
        stock::keepProductRules(store);
        const int onlyInitial = addProduct(store, u"AGUA"_s);
        const int moved = addProduct(store, u"CERVEJA"_s);
        const int sold = addProduct(store, u"REFRIGERANTE"_s);
        const int charged = addProduct(store, u"AMENDOIM"_s);
        const int bare = addProduct(store, u"GELO"_s);
        // Four of the products get an initial line of 10. "bare" gets no line at all.
        for (int c : {onlyInitial, moved, sold, charged})
            stock::recordInitialCount(db, c, 10.0);
        addLine(db, moved, u"->"_s, 5.0, 0.0);          // an entry
        addLine(db, sold, u"VENDA NOTA 12"_s, 0.0, 2.0); // a sale at a closing
        // A consumption row that names "charged" blocks its deletion, even though its card holds
        // only the initial line.
        db.exec(u"INSERT INTO CONSUMO (ID, QUARTO, CODIGO, QUANT, VALOR, NOME) "
                "VALUES (1, '0101', :c, 1, 3, 'AMENDOIM')"_s,
                {{"c", QString::number(charged)}});

        for (int c : {moved, sold}) {
            try {
                store.remove(c);
                QFAIL("a product with stock movements was deleted");
            } catch (const Refusal &r) {
                QVERIFY2(r.message().contains(u"movimentação de estoque"_s), qPrintable(r.message()));
            }
            QVERIFY(store.read(c));
            // Each refused product keeps its two lines: the initial line and the movement.
            QCOMPARE(lines(db, c), 2); // its card is whole
        }
        QVERIFY_THROWS_EXCEPTION(Refusal, store.remove(charged));
        QCOMPARE(lines(db, charged), 1);

        // Only its initial line: the product goes with it, the others stay.
        QVERIFY(store.remove(onlyInitial));
        QVERIFY(!store.read(onlyInitial));
        QCOMPARE(lines(db, onlyInitial), 0);
        QVERIFY(store.remove(bare));
        // What remains is moved 2 + sold 2 + charged 1 = 5 lines.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM ESTFIC"_s).toInt(), 2 + 2 + 1);
        // Five products were added and two removed, leaving 3.
        QCOMPARE(stock::countProducts(db), 3);
    }

    void deletionIsOneTransaction_data() { ModeDatabases::addRows(); }
    // The removal deletes the product and its initial line, then fails at the commit. Both remain
    // afterwards, which shows the two deletes share one transaction.
    void deletionIsOneTransaction()
    {
        OPEN_DATABASE();
        RecordStore store(db, stock::productsTable());
        stock::keepProductRules(store);
        const int code = addProduct(store, u"AGUA"_s);
        stock::recordInitialCount(db, code, 3.0);
        db.setTestHook([](Database::Step step) {
            if (step == Database::Step::BeforeCommit)
                throw DbError(u"falha simulada"_s, u"simulated"_s, u"-902"_s);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, store.remove(code));
        db.setTestHook({});
        QVERIFY(store.read(code));
        QCOMPARE(lines(db, code), 1);
    }
};

QTEST_GUILESS_MAIN(TestProducts)
#include "test_products.moc"
