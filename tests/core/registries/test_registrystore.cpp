// The registry base on a real database, embedded and through the server:
// the record store's writes and refusals, the name search, and the cursor
// that keeps its row by key while the rows are read again.
#include "core/app/refusal.h"
#include "core/registries/paymentforms.h"
#include "core/registries/recordmodel.h"
#include "core/registries/recordstore.h"
#include "support/modedatabases.h"
#include "support/testdb.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::registries;
using namespace vellamar::test;

namespace {

// A small parent table with a foreign key pointing at it (TESTE_ITEM), a
// table that refers to it without a key (TESTE_NOTA, for the declared
// check) and a unique name.
const char *const kFixture[] = {
    "CREATE TABLE TESTE_GRUPO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20) NOT NULL UNIQUE, "
    "VALOR DOUBLE PRECISION, QUANT INTEGER, OBS VARCHAR(200))",
    "CREATE TABLE TESTE_ITEM (ID INTEGER NOT NULL PRIMARY KEY, GRUPO INTEGER REFERENCES TESTE_GRUPO (ID))",
    "CREATE TABLE TESTE_NOTA (ID INTEGER, GRUPO INTEGER)",
    "CREATE GENERATOR TESTE_GRUPO",
};

// Builds a Field whose grid title is its column name, which is why the model's header for NOME
// reads "NOME". The caption is read as UTF-8 for the accented captions, and maxLength defaults to
// 0, which shows as weight 0 in the model.
Field field(const char *column, const char *caption, FieldKind kind, int maxLength = 0,
            LetterCase letterCase = LetterCase::AsTyped)
{
    Field f;
    f.column = QString::fromLatin1(column);
    f.caption = QString::fromUtf8(caption);
    f.kind = kind;
    f.maxLength = maxLength;
    f.letterCase = letterCase;
    f.gridTitle = f.column;
    return f;
}

// Describes TESTE_GRUPO for the store: keys come from its generator, rows are ordered by NOME,
// NOME is searchable and raised to capitals with at most 20 characters, and ID is read-only.
// TESTE_NOTA has no foreign key, so referencedBy declares it, and the refusal counts its rows with
// the label "nota(s)".
TableSpec groupTable()
{
    TableSpec t;
    t.table = u"TESTE_GRUPO"_s;
    t.generator = u"TESTE_GRUPO"_s;
    t.order = u"NOME"_s;
    Field nome = field("NOME", "Grupo", FieldKind::Text, 20, LetterCase::Upper);
    nome.searchable = true;
    t.fields = {field("ID", "Codigo", FieldKind::Integer), nome, field("VALOR", "Valor", FieldKind::Money),
                field("QUANT", "Quantidade", FieldKind::Integer), field("OBS", "Observações", FieldKind::Memo, 200)};
    t.fields[0].readOnly = true;
    t.referencedBy = {{u"TESTE_NOTA"_s, u"GRUPO"_s, u"nota(s)"_s}};
    return t;
}

// Returns NOME of each row in the result's order, for comparing searches and listings.
QStringList names(const ResultSet &rs)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, u"NOME"_s);
    return out;
}

} // namespace

class TestRegistryStore : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;

    // The database of this row's mode, emptied; nullptr when the server
    // row must skip (the caller returns).
    Database *prepare(bool server)
    {
        // Children go first, because TESTE_ITEM's foreign key would refuse deleting a TESTE_GRUPO
        // row it still points at.
        Database &db = *m_dbs.get(server);
        for (const char *t : {"TESTE_NOTA", "TESTE_ITEM", "TESTE_GRUPO", "FORMAPAGA"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(t));
        // Both generators go to zero, so the first insert of each row draws key 1.
        db.exec(u"SET GENERATOR FORMAPAGA TO 0"_s);
        db.exec(u"SET GENERATOR TESTE_GRUPO TO 0"_s);
        return &db;
    }

    int count(Database &db, const QString &table) { return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }

private slots:
    void initTestCase()
    {
        m_dbs.open();
        for (bool server : {false, true}) {
            // A mode with no database is passed over; the fixture tables are created once per open
            // database, before any row runs.
            if (Database *db = m_dbs.get(server)) {
                for (const char *ddl : kFixture)
                    db->exec(QString::fromLatin1(ddl));
            }
        }
    }
    void cleanupTestCase()
    {
        m_dbs.close();
    }

#define OPEN_DATABASE()                                                                                        \
    VELLAMAR_FETCH_MODE();                                                                                     \
    Database &db = *prepare(server)

    void insertEditDelete_data() { ModeDatabases::addRows(); }
    void insertEditDelete()
    {
        OPEN_DATABASE();
        RecordStore store(db, paymentFormsTable());
        // The key comes from the generator, the name is raised to capitals.
        const QVariant first = store.insert(rec({{"NOME", u"dinheiro"_s}}));
        // Blanks around are trimmed and the accented letters are raised as well.
        const QVariant second = store.insert(rec({{"NOME", u"  cartão de débito "_s}}));
        QCOMPARE(first.toInt(), 1);
        QCOMPARE(second.toInt(), 2);
        QCOMPARE(store.read(second)->value(u"NOME"_s).toString(), u"CARTÃO DE DÉBITO"_s); // raised whole
        // Another workstation sees the rows at once.
        auto other = secondConnection(db);
        QCOMPARE(count(*other, u"FORMAPAGA"_s), 2);

        // An update writes what it names; the other columns keep theirs.
        db.exec(u"UPDATE FORMAPAGA SET VALOR = 7.5 WHERE ID = 1"_s);
        store.update(first, rec({{"NOME", u"Pix"_s}}));
        QCOMPARE(store.read(first)->value(u"NOME"_s).toString(), u"PIX"_s);
        QCOMPARE(other->scalar(u"SELECT VALOR FROM FORMAPAGA WHERE ID = 1"_s).toDouble(), 7.5);
        // A row found by the value of a column (the first in the grid's order).
        store.insert(rec({{"NOME", u"pix"_s}}));
        QCOMPARE(store.keyWhere(u"NOME"_s, u"PIX"_s).toInt(), 1);
        // A value with a quote finds nothing and raises no error.
        QVERIFY(!store.keyWhere(u"NOME"_s, u"D'AGUA"_s).isValid());
        QVERIFY(store.remove(3));

        QVERIFY(store.remove(first));
        QVERIFY(!store.read(first));
        // remove answers false, not a refusal, when the key is already gone.
        QVERIFY(!store.remove(first)); // already gone
        QCOMPARE(names(store.all()), QStringList{u"CARTÃO DE DÉBITO"_s});
    }

    // Matches are taken anywhere in the name, ignoring case, ordered by name and cut at the limit.
    // With "a" and limit 2, the matches in order are CARTAO, PAGAMENTO D'AGUA, PAGO NA CAIXA and
    // VALE_REFEICAO, so the first two remain. "%" and "_" match only names holding that character,
    // not every name as LIKE wildcards would, and "100% PIX" sorts before the letters.
    void search_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");
        struct Case
        {
            const char *name;
            QString typed;
            int limit;
            QStringList expected;
        };
        const QList<Case> cases = {
            {"empty lists the first by name", QString(), 3, {u"100% PIX"_s, u"CARTAO"_s, u"CHEQUE"_s}},
            {"typed in lower case", u"ca"_s, 78, {u"CARTAO"_s, u"PAGO NA CAIXA"_s, u"VALE_REFEICAO"_s}},
            {"a quote", u"d'a"_s, 78, {u"PAGAMENTO D'AGUA"_s}},
            {"a quote alone", u"'"_s, 78, {u"PAGAMENTO D'AGUA"_s}},
            {"percent is itself", u"%"_s, 78, {u"100% PIX"_s}},
            {"underscore is itself", u"_"_s, 78, {u"VALE_REFEICAO"_s}},
            {"nothing found", u"xyz"_s, 78, {}},
            {"limit", u"a"_s, 2, {u"CARTAO"_s, u"PAGAMENTO D'AGUA"_s}},
        };
        for (bool server : {false, true}) {
            for (const Case &c : cases)
                QTest::addRow("%s: %s", server ? "server" : "embedded", c.name)
                    << server << c.typed << c.limit << c.expected;
        }
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        OPEN_DATABASE();
        RecordStore store(db, paymentFormsTable());
        for (const char *n : {"PAGO NA CAIXA", "CHEQUE", "PAGAMENTO D'AGUA", "100% PIX", "VALE_REFEICAO", "CARTAO"})
            store.insert(rec({{"NOME", QString::fromLatin1(n)}}));
        const ResultSet found = store.search(typed, limit);
        QCOMPARE(names(found), expected);
        // Search results carry only ID and NOME.
        QCOMPARE(found.columns(), (QStringList{u"ID"_s, u"NOME"_s}));
    }

    // The setup holds SQL statements joined by '|'. In the duplicate-key row, row 5 is written and
    // the generator left at 4, so the store's next draw is 5. In the key-over-99 row, the
    // generator at 99 makes the next draw 100. A name of only blanks counts as unfilled.
    void refusals_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("setup");   // run before the insert
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("message"); // what the refusal starts with
        struct Case
        {
            const char *name;
            QString setup;
            QString nome;
            QString message;
        };
        const QList<Case> cases = {
            {"duplicate key", u"INSERT INTO FORMAPAGA (ID, NOME) VALUES (5, 'OUTRA')|SET GENERATOR FORMAPAGA TO 4"_s,
             u"PIX"_s, u"Já existe um registro com o código 5."_s},
            {"key over 99", u"SET GENERATOR FORMAPAGA TO 99"_s, u"PIX"_s,
             u"O próximo código seria 100, fora do limite de 1 a 99"_s},
            {"name too long", QString(), QString(41, u'A'), u"\"Descrição\" aceita no máximo 40 caracteres"_s},
            {"name blank", QString(), u"   "_s, u"Preencha \"Descrição\"."_s},
        };
        for (bool server : {false, true}) {
            for (const Case &c : cases)
                QTest::addRow("%s: %s", server ? "server" : "embedded", c.name)
                    << server << c.setup << c.nome << c.message;
        }
    }
    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, nome);
        QFETCH(QString, message);
        OPEN_DATABASE();
        // SkipEmptyParts makes an empty setup run nothing.
        for (const QString &sql : setup.split(u'|', Qt::SkipEmptyParts))
            db.exec(sql);
        const int before = count(db, u"FORMAPAGA"_s);
        RecordStore store(db, paymentFormsTable());
        try {
            store.insert(rec({{"NOME", nome}}));
            QFAIL("the insert was not refused");
        } catch (const Refusal &r) {
            QVERIFY2(r.message().startsWith(message), qPrintable(r.message()));
            // Every refusal here ends by saying nothing was written, and the count below checks
            // that.
            QVERIFY2(r.message().endsWith(u"Nada foi gravado."_s), qPrintable(r.message()));
        }
        QCOMPARE(count(db, u"FORMAPAGA"_s), before);
        // No transaction is left open after a refusal.
        QVERIFY(!db.inTransaction());
    }

    void uniqueColumnAndNumbers_data() { ModeDatabases::addRows(); }
    void uniqueColumnAndNumbers()
    {
        OPEN_DATABASE();
        RecordStore store(db, groupTable());
        // QUANT is given as text and stored as the integer 12; VALOR 2.346 is stored as 2.35.
        const QVariant key = store.insert(rec({{"NOME", u"bebidas"_s}, {"VALOR", 2.346}, {"QUANT", u"12"_s}}));
        const Record r = *store.read(key);
        QCOMPARE(r.value(u"VALOR"_s).toDouble(), 2.35); // money rounds to cents
        QCOMPARE(r.value(u"QUANT"_s).toInt(), 12);
        try {
            // Raised to BEBIDAS, the name collides with the UNIQUE NOME column; the refusal names
            // the caption "Grupo" and the value.
            store.insert(rec({{"NOME", u"Bebidas"_s}}));
            QFAIL("a second BEBIDAS was written");
        } catch (const Refusal &r) {
            QCOMPARE(r.message(), u"Já existe um registro com \"Grupo\" igual a BEBIDAS. Nada foi gravado."_s);
        }
        try {
            // A word for an integer field is refused, and the refusal names the field's caption.
            store.update(key, rec({{"QUANT", u"doze"_s}}));
            QFAIL("a word was written as a number");
        } catch (const Refusal &r) {
            QVERIFY2(r.message().contains(u"Quantidade"_s), qPrintable(r.message()));
        }
        // Neither failed write left a row.
        QCOMPARE(count(db, u"TESTE_GRUPO"_s), 1);
    }

    // There are two kinds of referrer. TESTE_ITEM refers through a foreign key, and its refusal
    // names the table. TESTE_NOTA refers through the declared reference, and its refusal counts
    // rows with the declared label.
    void referencedRowIsKept_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("referrer");
        QTest::addColumn<QString>("message");
        for (bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            QTest::addRow("%s: foreign key", mode)
                << server << u"INSERT INTO TESTE_ITEM (ID, GRUPO) VALUES (1, :grupo)"_s
                << u"Este registro ainda é usado em TESTE_ITEM e não pode ser excluído."_s;
            QTest::addRow("%s: declared reference", mode)
                << server << u"INSERT INTO TESTE_NOTA (ID, GRUPO) VALUES (1, :grupo)"_s
                << u"Este registro é usado por 2 nota(s) e não pode ser excluído."_s;
        }
    }
    void referencedRowIsKept()
    {
        QFETCH(QString, referrer);
        QFETCH(QString, message);
        OPEN_DATABASE();
        RecordStore store(db, groupTable());
        const QVariant key = store.insert(rec({{"NOME", u"LIMPEZA"_s}}));
        const QVariant free = store.insert(rec({{"NOME", u"SOLTO"_s}}));
        db.exec(referrer, {{"grupo", key}});
        // TESTE_NOTA gets a second row so the expected message can say 2.
        if (referrer.contains(u"TESTE_NOTA"_s))
            db.exec(u"INSERT INTO TESTE_NOTA (ID, GRUPO) VALUES (2, :grupo)"_s, {{"grupo", key}});
        try {
            store.remove(key);
            QFAIL("a row in use was deleted");
        } catch (const Refusal &r) {
            QCOMPARE(r.message(), message);
        }
        // After the refusal the row is still there and no transaction stays open.
        QVERIFY(store.read(key));
        QVERIFY(!db.inTransaction());
        QVERIFY(store.remove(free)); // a row nobody uses goes
    }

    void hookRefusalWritesNothing_data() { ModeDatabases::addRows(); }
    void hookRefusalWritesNothing()
    {
        OPEN_DATABASE();
        RecordStore store(db, groupTable());
        QVariant seen;
        // The hook gets the database, the values it may change, the key and whether the row is
        // new. Its count runs before the row is written: for the second insert it reads 0, so
        // QUANT becomes 10.
        store.setBeforeWrite([&seen](Database &d, Record &values, const QVariant &key, bool isNew) {
            seen = key;
            // The hook reads in the same transaction and may add a column.
            values.insert(u"QUANT"_s, d.scalar(u"SELECT COUNT(*) FROM TESTE_GRUPO"_s).toInt() + 10);
            if (isNew && values.value(u"NOME"_s).toString() == u"PROIBIDO"_s)
                throw Refusal(u"Nome proibido."_s);
        });
        // Throwing Refusal from the hook aborts the insert and leaves TESTE_GRUPO empty.
        QVERIFY_THROWS_EXCEPTION(Refusal, store.insert(rec({{"NOME", u"proibido"_s}})));
        QCOMPARE(seen.toInt(), 1); // the key was drawn before the hook
        QCOMPARE(count(db, u"TESTE_GRUPO"_s), 0);
        const QVariant key = store.insert(rec({{"NOME", u"permitido"_s}}));
        QCOMPARE(key.toInt(), 2); // a drawn number is not used again
        QCOMPARE(store.read(key)->value(u"QUANT"_s).toInt(), 10);
    }

    void otherFailuresStayDbErrors_data() { ModeDatabases::addRows(); }
    void otherFailuresStayDbErrors()
    {
        OPEN_DATABASE();
        // The description names a column the table lacks, so the engine fails on every statement
        // that uses it.
        TableSpec wrong = paymentFormsTable();
        wrong.fields.append(field("NAOEXISTE", "Coluna", FieldKind::Text));
        RecordStore store(db, wrong);
        // Failures that are not refusals come out as DbError, and the failed insert below leaves
        // no row and no open transaction.
        QVERIFY_THROWS_EXCEPTION(DbError, store.all());
        QVERIFY_THROWS_EXCEPTION(DbError, store.insert(rec({{"NOME", u"PIX"_s}, {"NAOEXISTE", u"X"_s}})));
        QCOMPARE(count(db, u"FORMAPAGA"_s), 0);
        QVERIFY(!db.inTransaction());
    }

    // Only the "sound" row passes check(). A second statement in the table name, a quote in a
    // column name and a subquery as the order are refused with std::invalid_argument. No database
    // is used, so these rows do not run per mode.
    void descriptionsAreChecked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("order");
        QTest::newRow("sound") << u"FORMAPAGA"_s << u"NOME"_s << u"NOME DESC, ID"_s;
        QTest::newRow("statement in the table") << u"FORMAPAGA; DROP TABLE X"_s << u"NOME"_s << QString();
        QTest::newRow("quote in a column") << u"FORMAPAGA"_s << u"NO'ME"_s << QString();
        QTest::newRow("expression as order") << u"FORMAPAGA"_s << u"NOME"_s << u"(SELECT 1 FROM RDB$DATABASE)"_s;
    }
    void descriptionsAreChecked()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, order);
        TableSpec t;
        t.table = table;
        t.order = order;
        t.fields = {field("ID", "Codigo", FieldKind::Integer)};
        t.fields.append(field("X", "X", FieldKind::Text));
        t.fields.last().column = column;
        // The expected outcome comes from the row's tag.
        const bool sound = QByteArray(QTest::currentDataTag()) == "sound";
        bool threw = false;
        try {
            t.check();
        } catch (const std::invalid_argument &) {
            threw = true;
        }
        QCOMPARE(threw, !sound);
    }

    void singleRowTable_data() { ModeDatabases::addRows(); }
    // With the key cleared, the store handles EMPRESA as a one-row table addressed by an empty
    // key. Update and read take {}, while insert and remove throw std::logic_error. IMPRESSORA is
    // not in the description, so the update leaves its value.
    void singleRowTable()
    {
        OPEN_DATABASE();
        TableSpec t;
        t.table = u"EMPRESA"_s;
        t.key.clear(); // the house's one row
        t.fields = {field("EMPRESA", "Empresa", FieldKind::Text, 40, LetterCase::Upper),
                    field("TOLERANCA", "Tolerância", FieldKind::Integer)};
        RecordStore store(db, t);
        store.update({}, rec({{"EMPRESA", u"pousada vellamar"_s}, {"TOLERANCA", u"15"_s}}));
        const Record r = *store.read({});
        QCOMPARE(r.value(u"EMPRESA"_s).toString(), u"POUSADA VELLAMAR"_s);
        QCOMPARE(r.value(u"TOLERANCA"_s).toInt(), 15);
        QCOMPARE(db.scalar(u"SELECT IMPRESSORA FROM EMPRESA"_s).toString(), u"Visualizar"_s); // kept
        QCOMPARE(count(db, u"EMPRESA"_s), 1);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, store.insert(rec({{"EMPRESA", u"OUTRA"_s}})));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, store.remove(1));

        // A cursor over the single row stands at row 0.
        RecordTableModel model(t);
        RecordCursor cursor(store, model);
        cursor.reload();
        QCOMPARE(cursor.row(), 0);
        QCOMPARE(cursor.current().value(u"EMPRESA"_s).toString(), u"POUSADA VELLAMAR"_s);
    }

    void cursorKeepsItsRow_data() { ModeDatabases::addRows(); }
    // The cursor follows its row by key across reloads. When AGUAS is added ahead of it, DOCES
    // moves from row 1 to row 2. When DOCES is deleted, the cursor keeps row 2, which is now
    // FRIOS. When its place falls past the end, it takes the new last row.
    void cursorKeepsItsRow()
    {
        OPEN_DATABASE();
        RecordStore store(db, groupTable());
        for (const char *n : {"BEBIDAS", "DOCES", "FRIOS"})
            store.insert(rec({{"NOME", QString::fromLatin1(n)}}));
        RecordTableModel model(store.tableSpec());
        RecordCursor cursor(store, model);
        cursor.reload();
        QCOMPARE(cursor.row(), 0);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), u"NOME"_s);
        // The model's weights are each field's maxLength, in field order: ID 0, NOME 20, VALOR 0,
        // QUANT 0, OBS 200.
        QCOMPARE(model.weights(), (QList<int>{0, 20, 0, 0, 200}));
        QVERIFY(cursor.last());
        QVERIFY(!cursor.next()); // no row after the last
        QVERIFY(cursor.previous());
        QCOMPARE(cursor.current().value(u"NOME"_s).toString(), u"DOCES"_s);
        const QVariant doces = cursor.key();

        // Another workstation adds a row that sorts first: same row, new place.
        auto other = secondConnection(db);
        RecordStore theirs(*other, groupTable());
        theirs.insert(rec({{"NOME", u"AGUAS"_s}}));
        cursor.reload();
        QCOMPARE(cursor.key(), doces);
        QCOMPARE(cursor.row(), 2);
        QCOMPARE(model.data(model.index(cursor.row(), 1)).toString(), u"DOCES"_s);

        // And deletes it: the cursor stays at its place, on the next row.
        theirs.remove(doces);
        cursor.reload();
        QCOMPARE(cursor.row(), 2);
        QCOMPARE(cursor.current().value(u"NOME"_s).toString(), u"FRIOS"_s);

        // A save of the row deleted elsewhere is refused.
        QVERIFY_THROWS_EXCEPTION(Refusal, store.update(doces, rec({{"NOME", u"DOCES"_s}})));
        QVERIFY(!store.read(doces));

        // The last row deleted: the cursor takes the new last; none left: no row.
        theirs.remove(cursor.key());
        // Deleting FRIOS leaves AGUAS and BEBIDAS, so row 2 is past the end and the cursor moves
        // to row 1, BEBIDAS.
        cursor.reload();
        QCOMPARE(cursor.current().value(u"NOME"_s).toString(), u"BEBIDAS"_s);
        other->exec(u"DELETE FROM TESTE_GRUPO"_s);
        cursor.reload();
        QVERIFY(cursor.isEmpty());
        QCOMPARE(cursor.row(), -1);
        QVERIFY(!cursor.key().isValid());
        QVERIFY(!cursor.first());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; the model and cursor need no GUI.
QTEST_GUILESS_MAIN(TestRegistryStore)
#include "test_registrystore.moc"
