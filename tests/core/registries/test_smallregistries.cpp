// The small registries on the registry store, embedded and through the
// server: product groups, agreement types and suppliers (insert, edit,
// delete, a name search with a quote, a clashing number, a row still in
// use) and the house's own row.
#include "core/app/refusal.h"
#include "core/registries/agreementtypes.h"
#include "core/registries/company.h"
#include "core/registries/groups.h"
#include "core/registries/recordstore.h"
#include "core/registries/suppliers.h"
#include "support/modedatabases.h"
#include "support/testdb.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::registries;
using namespace vellamar::test;

namespace {

// What a registry's rows of this test need besides the name.
struct Registry
{
    const TableSpec &(*tableSpec)();
    // A second column typed in and what is stored for it.
    QString column;
    QVariant typed;
    QVariant stored;
    // Inserts a row of another table that uses the key.
    QString useStatement;
    QString usedBy; // the refusal's words
};

Registry registry(const QString &name)
{
    // Groups fill only the name, so their column, typed and stored values stay empty and the tests
    // skip the second-column checks; their rows are used by PRODUTOS through CLASSE.
    if (name == u"groups"_s)
        return {&groupsTable,
                {},
                {},
                {},
                u"INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE) VALUES (:n, :n, 'PRODUTO', :chave)"_s,
                u"produto(s)"_s};
    // The rate is typed with three decimals and read back rounded to two, so 12.346 is expected as
    // 12.35.
    if (name == u"agreements"_s)
        return {&agreementTypesTable,
                u"TAXA"_s,
                12.346,
                12.35,
                u"INSERT INTO RESERVA (ID, CONVENIO) VALUES (:n, :chave)"_s,
                u"reserva(s)"_s};
    // Any name other than groups or agreements gives the suppliers, whose EMAIL is expected back
    // in lower case.
    return {&suppliersTable,
            u"EMAIL"_s,
            u"Compras@Fornecedor.COM"_s,
            u"compras@fornecedor.com"_s,
            u"INSERT INTO PRODUTOS (ID, CODIGO, NOME, FORNECEDOR) VALUES (:n, :n, 'PRODUTO', :chave)"_s,
            u"produto(s)"_s};
}

// Suppliers alone get keepSupplierCode on their store, and insertEditDelete then expects each
// supplier's CODIGO to equal its generated number, after insert and after update.
RecordStore storeFor(Database &db, const Registry &r)
{
    RecordStore store(db, r.tableSpec());
    if (r.tableSpec().table == u"FORNECEDOR"_s)
        keepSupplierCode(store);
    return store;
}

// Collects the NOME column of every row in result order, so a comparison checks both which rows
// came back and their order.
QStringList names(const ResultSet &rs)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, u"NOME"_s);
    return out;
}

} // namespace

class TestSmallRegistries : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;

    // Clears the registry tables and resets their generators, so every test row starts from empty
    // tables and its first insert gets number 1. PRODUTOS and RESERVA are emptied before the
    // tables whose keys their rows hold through the use statements. EMPRESA is not touched.
    Database &prepare(bool server)
    {
        Database &db = *m_dbs.get(server);
        for (const char *t : {"PRODUTOS", "RESERVA", "TIPOS", "TIPORESERVA", "FORNECEDOR"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(t));
        for (const char *g : {"TIPOS", "TIPORESERVA", "FORNECEDOR"})
            db.exec(u"SET GENERATOR %1 TO 0"_s.arg(QString::fromLatin1(g)));
        return db;
    }

    // Gives each registry one row per mode, six in all, named like "groups embedded", with the
    // registry name and the server flag as columns.
    static void rows()
    {
        QTest::addColumn<QString>("registry");
        QTest::addColumn<bool>("server");
        for (const char *r : {"groups", "agreements", "suppliers"}) {
            QTest::newRow((std::string(r) + " embedded").c_str()) << QString::fromLatin1(r) << false;
            QTest::newRow((std::string(r) + " server").c_str()) << QString::fromLatin1(r) << true;
        }
    }

private slots:
    // The databases are opened once for the whole run and shared by every row, which is why each
    // test begins with prepare.
    void initTestCase()
    {
        m_dbs.open();
    }
    void cleanupTestCase()
    {
        m_dbs.close();
    }

    void insertEditDelete_data() { rows(); }
    void insertEditDelete()
    {
        QFETCH(QString, registry);
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server);
        const Registry r = ::registry(registry);
        RecordStore store = storeFor(db, r);

        // The name is typed in lower case with spaces on both sides to show that the store trims
        // it and turns it to upper case.
        Record values{{u"NOME"_s, u"  bebidas "_s}};
        if (!r.column.isEmpty())
            values.insert(r.column, r.typed);
        const QVariant first = store.insert(values);
        const QVariant second = store.insert({{u"NOME"_s, u"limpeza"_s}});
        QCOMPARE(first.toInt(), 1); // numbers from the table's generator
        QCOMPARE(second.toInt(), 2);
        std::optional<Record> row = store.read(first);
        QVERIFY(row);
        QCOMPARE(row->value(u"NOME"_s).toString(), u"BEBIDAS"_s); // upper case, trimmed
        if (!r.column.isEmpty())
            QCOMPARE(row->value(r.column), r.stored);
        if (r.tableSpec().table == u"FORNECEDOR"_s)
            QCOMPARE(row->value(u"CODIGO"_s).toInt(), first.toInt()); // a supplier's code is its number

        // Only NOME is given, so the row's second column and, for suppliers, its code must come
        // through the update unchanged.
        store.update(first, {{u"NOME"_s, u"bebidas quentes"_s}});
        row = store.read(first);
        QCOMPARE(row->value(u"NOME"_s).toString(), u"BEBIDAS QUENTES"_s);
        if (!r.column.isEmpty())
            QCOMPARE(row->value(r.column), r.stored); // a column not named keeps its value
        if (r.tableSpec().table == u"FORNECEDOR"_s)
            QCOMPARE(row->value(u"CODIGO"_s).toInt(), first.toInt());
        // all returns rows in name order, BEBIDAS QUENTES before LIMPEZA.
        QCOMPARE(names(store.all()), (QStringList{u"BEBIDAS QUENTES"_s, u"LIMPEZA"_s}));

        // remove reports whether a row went: true the first time, false once it is gone.
        QVERIFY(store.remove(first));
        QVERIFY(!store.remove(first)); // already gone
        QCOMPARE(names(store.all()), QStringList{u"LIMPEZA"_s});
        // An edit of a row deleted meanwhile is told, not lost silently.
        try {
            store.update(first, {{u"NOME"_s, u"volta"_s}});
            QFAIL("an update of a deleted row was taken");
        } catch (const Refusal &e) {
            QVERIFY2(e.message().contains(u"excluído em outro terminal"_s), qPrintable(e.message()));
        }
    }

    void searchWithAQuote_data() { rows(); }
    void searchWithAQuote()
    {
        QFETCH(QString, registry);
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server);
        RecordStore store = storeFor(db, ::registry(registry));
        // Names with a quote, a space instead of it and a percent sign test that the search text
        // is matched literally and not as part of the query.
        for (const char *n : {"COPO D'AGUA", "AGUAS", "D AGUA", "100% SUCO"})
            store.insert({{u"NOME"_s, QString::fromUtf8(n)}});
        // The second argument caps the rows returned: 78 is above the four rows, and 2 keeps the
        // first two in name order. The quote in "d'a" matches only COPO D'AGUA, not D AGUA.
        QCOMPARE(names(store.search(u"d'a"_s, 78)), QStringList{u"COPO D'AGUA"_s});
        QCOMPARE(names(store.search(u"agua"_s, 78)),
                 (QStringList{u"AGUAS"_s, u"COPO D'AGUA"_s, u"D AGUA"_s}));
        QCOMPARE(names(store.search(u"%"_s, 78)), QStringList{u"100% SUCO"_s}); // taken as itself
        QCOMPARE(names(store.search(QString(), 2)), (QStringList{u"100% SUCO"_s, u"AGUAS"_s}));
    }

    void refusals_data() { rows(); }
    void refusals()
    {
        QFETCH(QString, registry);
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server);
        const Registry r = ::registry(registry);
        RecordStore store = storeFor(db, r);
        // The limit is taken from the table spec, so the too-long name is one character over
        // whatever each registry allows.
        const int maxName = r.tableSpec().field(u"NOME"_s)->maxLength;
        const QVariant key = store.insert({{u"NOME"_s, u"UM"_s}});

        auto refused = [&](const std::function<void()> &write, const QString &words) {
            try {
                write();
                QFAIL("the write was taken");
            } catch (const Refusal &e) {
                QVERIFY2(e.message().contains(words), qPrintable(e.message()));
            }
        };
        // Too long, blank, a number drawn twice (a generator set back).
        refused(
            [&] {
                store.insert({{u"NOME"_s, QString(maxName + 1, u'X')}});
            },
            u"aceita no máximo %1 caracteres"_s.arg(maxName));
        refused([&] { store.insert({{u"NOME"_s, u"   "_s}}); }, u"Preencha"_s);
        // Setting the generator back to 0 makes the next insert draw 1 again, the key that "UM"
        // already holds, so the store must refuse rather than overwrite.
        db.exec(u"SET GENERATOR %1 TO 0"_s.arg(r.tableSpec().generator));
        refused([&] { store.insert({{u"NOME"_s, u"DOIS"_s}}); }, u"Já existe um registro com o código 1"_s);
        QCOMPARE(names(store.all()), QStringList{u"UM"_s});

        // A row that others use stays, and the refusal counts them.
        for (int n : {1, 2})
            db.exec(r.useStatement, {{"n", n}, {"chave", key}});
        refused([&] { store.remove(key); }, u"usado por 2 %1"_s.arg(r.usedBy));
        QVERIFY(store.read(key));
    }

    // This test does not depend on a registry, so it has just one row per mode.
    void company_data() { ModeDatabases::addRows(); }
    void company()
    {
        VELLAMAR_FETCH_MODE();
        Database &db = prepare(server);
        // The house's row is set to known values first, as prepare leaves EMPRESA as it was.
        db.exec(
            u"UPDATE EMPRESA SET EMPRESA = 'POUSADA', CAIXA = 7, IMPRESSORA = 'Visualizar', CNPJ = NULL"_s);

        // Only the columns named are written and text is turned to upper case, so "isento" reads
        // back as ISENTO and EMPRESA keeps POUSADA.
        saveCompany(db, {{u"CNPJ"_s, u"12.345.678/0001-90"_s}, {u"IESTADUAL"_s, u"isento"_s}});
        Record row = readCompany(db);
        QCOMPARE(row.value(u"CNPJ"_s).toString(), u"12.345.678/0001-90"_s);
        QCOMPARE(row.value(u"IESTADUAL"_s).toString(), u"ISENTO"_s);
        QCOMPARE(row.value(u"EMPRESA"_s).toString(), u"POUSADA"_s); // not named: kept

        saveCompany(db, {{u"EMPRESA"_s, u"pousada d'ouro"_s}, {u"ESTADO"_s, u"mg"_s}});
        row = readCompany(db);
        QCOMPARE(row.value(u"EMPRESA"_s).toString(), u"POUSADA D'OURO"_s);
        QCOMPARE(row.value(u"ESTADO"_s).toString(), u"MG"_s);
        // The settings in the same row are not touched.
        QCOMPARE(db.scalar(u"SELECT CAIXA FROM EMPRESA"_s).toInt(), 7);
        QCOMPARE(db.scalar(u"SELECT IMPRESSORA FROM EMPRESA"_s).toString(), u"Visualizar"_s);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM EMPRESA"_s).toInt(), 1);

        try {
            // A refused save leaves the row unchanged: ESTADO still reads MG afterwards.
            saveCompany(db, {{u"ESTADO"_s, u"MGX"_s}});
            QFAIL("a state of three letters was taken");
        } catch (const Refusal &e) {
            QVERIFY2(e.message().contains(u"\"Estado\" aceita no máximo 2"_s), qPrintable(e.message()));
        }
        QCOMPARE(readCompany(db).value(u"ESTADO"_s).toString(), u"MG"_s);

        // A database without the house's row: told, nothing made up.
        db.exec(u"DELETE FROM EMPRESA"_s);
        try {
            saveCompany(db, {{u"CNPJ"_s, u"1"_s}});
            QFAIL("a save without the row was taken");
        } catch (const Refusal &e) {
            QVERIFY2(e.message().contains(u"não tem o registro da empresa"_s), qPrintable(e.message()));
        }
        // With no row, readCompany still gives a record, with CNPJ null.
        QVERIFY(readCompany(db).value(u"CNPJ"_s).isNull());
        // The row is put back because the databases stay open for the other mode's row, which
        // expects EMPRESA to have its row.
        db.exec(u"INSERT INTO EMPRESA (CAIXA, VALOR, TIPOTAXA, TOLERANCA, OPCAO, TIPO, IMPRESSORA) "
                "VALUES (0, 0, 0, 0, 0, 0, 'Visualizar')"_s);
    }
};

QTEST_MAIN(TestSmallRegistries)
#include "test_smallregistries.moc"
