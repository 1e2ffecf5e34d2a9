// The product name search from memory against the statement it stands for,
// its freshness after changes made by another workstation, and what a
// product code field resolves (code typed by hand, scanned barcode).
#include "core/app/database.h"
#include "core/app/text.h"
#include "core/stays/consumption.h"
#include "core/stock/catalogue.h"
#include "core/stock/productsearch.h"
#include "support/moneycompare.h"
#include "support/testdb.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::stock;
using namespace vellamar::test;

namespace {

// Pieces names are made of: words, quotes, accents (composed and not),
// LIKE's own characters, spaces (trailing too), lower case, characters
// beyond the first 64K.
const QStringList Pieces = {
    u"CERVEJA"_s, u"AGUA"_s, u"SUCO"_s, u"LATA"_s, u"350ML"_s, u"D'AGUA"_s, u"O'NEILL"_s, u"\"DUPLO\""_s,
    u"PÃO"_s, u"AÇÚCAR"_s, u"É"_s, u"E\u0301"_s, u"CAFÉ"_s, u"cafe"_s, u"Água"_s, u"100%"_s, u"A_B"_s,
    u"C\\D"_s, u"%"_s, u"_"_s, u"\\"_s, u" "_s, u"  "_s, u"-"_s, u"ÿ"_s, u"\U0001F37A"_s, u"\uFF21"_s,
    u"Z"_s, u"ZZ"_s, u"X1"_s, u"RARO"_s,
};

QString randomName(QRandomGenerator &rng)
{
    QString name;
    const int parts = 1 + int(rng.bounded(4));
    for (int i = 0; i < parts; ++i) {
        if (i > 0 && rng.bounded(3) != 0)
            name += QLatin1Char(' ');
        name += Pieces.at(int(rng.bounded(qsizetype(Pieces.size()))));
    }
    if (rng.bounded(10) == 0)
        name += u" "_s; // trailing space
    return name.left(40);
}

// Fills PRODUTOS with `count` products: random names, some repeated (ties),
// a few empty and a few without a name.
void fillProducts(Database &db, int count, quint32 seed)
{
    QRandomGenerator rng(seed);
    QStringList names;
    Transaction t(db);
    for (int i = 1; i <= count; ++i) {
        QVariant nome;
        const int kind = int(rng.bounded(50));
        if (kind == 0)
            nome = QVariant(QMetaType(QMetaType::QString)); // null
        else if (kind == 1)
            nome = u""_s; // empty, not null
        else if (kind < 10 && !names.isEmpty())
            nome = names.at(int(rng.bounded(qsizetype(names.size())))); // same name again
        else
            nome = randomName(rng);
        if (!nome.isNull())
            names << nome.toString();
        db.exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (:id, :codigo, :nome, :valor)"_s,
                {{"id", i}, {"codigo", (i * 7919) % 100003}, {"nome", nome}, {"valor", rng.bounded(10000) / 100.0}});
    }
    t.commit();
}

// What the operator might type: parts of names, whole names, the special
// characters alone, lower case, missing words, nothing.
QStringList queries(Database &db, quint32 seed)
{
    QRandomGenerator rng(seed);
    QStringList q = {QString(), u" "_s, u"  "_s, u"'"_s, u"''"_s, u"%"_s, u"_"_s, u"\\"_s, u"%A"_s, u"A%"_s,
                     u"É"_s, u"E\u0301"_s, u"é"_s, u"cerv"_s, u"Cerv"_s, u"A"_s, u"E"_s, u"RARO"_s,
                     u"\U0001F37A"_s, u"\uFF21"_s, u"NADA DISSO"_s, u"QQQ"_s, u"D'A"_s, u"100%"_s, u"C\\D"_s,
                     u"Água"_s, u"água"_s, u"cafe"_s, u"A_B"_s, u"AxB"_s, u"ZZ "_s};
    const ResultSet names = db.select(u"select NOME from PRODUTOS where NOME is not null"_s);
    for (int i = 0; i < 60; ++i) {
        const QString name = names.text(int(rng.bounded(qsizetype(names.rowCount()))), u"NOME"_s);
        if (name.isEmpty())
            continue;
        const int from = int(rng.bounded(qsizetype(name.size())));
        const int len = 1 + int(rng.bounded(qsizetype(name.size() - from)));
        QString part = name.mid(from, len);
        if (i % 3 == 0)
            part = part.toLower();
        if (!part.isEmpty() && part.back().isHighSurrogate())
            part.chop(1);
        if (!part.isEmpty() && part.front().isLowSurrogate())
            part.remove(0, 1);
        q << part;
        if (i % 10 == 0)
            q << name; // a whole name
    }
    return q;
}

QString describe(const ResultSet &rs)
{
    QStringList lines;
    for (int r = 0; r < rs.rowCount(); ++r)
        lines << u"%1|%2|%3"_s.arg(rs.text(r, u"CODIGO"_s), rs.text(r, u"NOME"_s), rs.text(r, u"VALOR"_s));
    return lines.join(u"\n"_s);
}

bool sameRows(const ResultSet &a, const ResultSet &b)
{
    if (a.rowCount() != b.rowCount())
        return false;
    for (int r = 0; r < a.rowCount(); ++r) {
        if (a.row(r) != b.row(r))
            return false;
    }
    return true;
}

// The statement as the look-up windows ran it, ordered by NOME only: its
// order among equal names is not defined, so the two agree when they give
// the same names in the same order and, for every name, the same codes
// (the last name may be cut by the limit on both sides: the catalogue's
// codes for it must then be codes the table has under that name).
QString unfairDifference(Database &db, const ResultSet &mine, const QString &typed, int limit)
{
    const ResultSet bare = db.select(
        u"select first %1 CODIGO, NOME, VALOR from PRODUTOS where upper(NOME) collate unicode_ci_ai like :p escape '\\' "
        "order by NOME"_s.arg(limit),
        {{"p", [&] {
              QString s = upperWhole(typed);
              s.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
              return u"%"_s + s + u"%"_s;
          }()}});
    if (bare.rowCount() != mine.rowCount())
        return u"row counts %1 / %2"_s.arg(bare.rowCount()).arg(mine.rowCount());
    // Groups of equal names, as the engine compares them (trailing spaces
    // do not count): the same sequence, and the same codes in each group
    // but the last, which the limit may cut differently.
    auto key = [](const ResultSet &rs, int r) {
        QString n = rs.text(r, u"NOME"_s);
        while (n.endsWith(QLatin1Char(' ')))
            n.chop(1);
        return n;
    };
    for (int r = 0; r < bare.rowCount(); ++r) {
        if (key(bare, r) != key(mine, r))
            return u"name at row %1: %2 / %3"_s.arg(r).arg(key(bare, r), key(mine, r));
    }
    int r = 0;
    while (r < bare.rowCount()) {
        int end = r;
        QList<int> a, b;
        while (end < bare.rowCount() && key(bare, end) == key(bare, r)) {
            a << bare.integer(end, u"CODIGO"_s);
            b << mine.integer(end, u"CODIGO"_s);
            ++end;
        }
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b && end < bare.rowCount())
            return u"codes under %1 differ"_s.arg(key(bare, r));
        r = end;
    }
    return {};
}

qint64 changeRows(Database &db)
{
    return db.scalar(u"select count(*) from PRODUTOS_MUDANCA"_s).toLongLong();
}

} // namespace

class TestProductSearch : public QObject
{
    Q_OBJECT

    static void modeRows()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }

private slots:
    void catalogueGivesTheStatementsRows_data() { modeRows(); }
    void catalogueGivesTheStatementsRows()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        TempHome home;
        auto db = freshDatabase(home, server ? testServer() : QString());
        const quint32 seed = server ? 4242u : 1717u;
        fillProducts(*db, 2500, seed);
        int compared = 0;
        for (const QString &typed : queries(*db, seed + 1)) {
            for (const int limit : {78, 25, 1, 5000}) {
                const ResultSet mine = searchProductsByName(*db, typed, limit);
                const ResultSet sql = searchProductsByNameSql(*db, typed, limit);
                QVERIFY2(sameRows(mine, sql), qPrintable(u"typed [%1] limit %2:\n--- catalogue\n%3\n--- statement\n%4"_s.arg(
                                                  typed).arg(limit).arg(describe(mine), describe(sql))));
                const QString diff = unfairDifference(*db, mine, typed, limit);
                QVERIFY2(diff.isEmpty(), qPrintable(u"typed [%1] limit %2: %3"_s.arg(typed).arg(limit).arg(diff)));
                ++compared;
            }
        }
        QVERIFY(compared > 300);
        // Very common, rare and missing words all gave rows or none as the
        // statement did; make sure the mix held all three kinds.
        QVERIFY(searchProductsByName(*db, u"A"_s, 5000).rowCount() > 500);
        QVERIFY(searchProductsByName(*db, u"QQQ"_s, 78).isEmpty());
    }

    // A text longer than a name can hold matches nothing, also where the
    // statement's pattern would be too long for the engine.
    void textLongerThanAnyName()
    {
        TempHome home;
        auto db = freshDatabase(home);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (1, 1, :n, 1)"_s, {{"n", QString(40, u'A')}});
        QCOMPARE(searchProductsByName(*db, QString(40, u'A'), 78).rowCount(), 1);
        QCOMPARE(searchProductsByName(*db, QString(39, u'A'), 78).rowCount(), 1);
        QCOMPARE(searchProductsByName(*db, QString(41, u'A'), 78).rowCount(), 0);
        QCOMPARE(searchProductsByName(*db, QString(45, u'%'), 78).rowCount(), 0);
    }

    // Another workstation (a plain connection, not this program's writers)
    // inserts, renames, reprices and deletes; the next search shows it.
    // Stock figures changing does not make the catalogue load again.
    void freshAfterAnotherWorkstationsChange_data() { modeRows(); }
    void freshAfterAnotherWorkstationsChange()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        TempHome home;
        auto db = freshDatabase(home, server ? testServer() : QString());
        auto other = secondConnection(*db);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (1, 10, 'CERVEJA LATA', 5)"_s);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (2, 11, 'AGUA MINERAL', 2)"_s);
        auto names = [&](const QString &typed) {
            const ResultSet rs = searchProductsByName(*db, typed, 78);
            QStringList out;
            for (int r = 0; r < rs.rowCount(); ++r)
                out << u"%1 %2 %3"_s.arg(rs.text(r, u"CODIGO"_s), rs.text(r, u"NOME"_s))
                           .arg(rs.number(r, u"VALOR"_s), 0, 'f', 2);
            return out;
        };
        QCOMPARE(names(QString()), (QStringList{u"11 AGUA MINERAL 2.00"_s, u"10 CERVEJA LATA 5.00"_s}));

        const qint64 loads = catalogueLoads();
        QCOMPARE(names(QString()).size(), 2);
        QCOMPARE(catalogueLoads(), loads); // nothing changed: no load

        other->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (3, 12, 'SUCO UVA', 4)"_s);
        QCOMPARE(names(u"suco"_s), QStringList{u"12 SUCO UVA 4.00"_s});
        other->exec(u"update PRODUTOS set NOME = 'SUCO LARANJA' where ID = 3"_s);
        QCOMPARE(names(u"suco"_s), QStringList{u"12 SUCO LARANJA 4.00"_s});
        other->exec(u"update PRODUTOS set VALOR = 4.5 where ID = 3"_s);
        QCOMPARE(names(u"laranja"_s), QStringList{u"12 SUCO LARANJA 4.50"_s});
        other->exec(u"update PRODUTOS set CODIGO = 13 where ID = 3"_s);
        QCOMPARE(names(u"laranja"_s), QStringList{u"13 SUCO LARANJA 4.50"_s});
        other->exec(u"delete from PRODUTOS where ID = 1"_s);
        QCOMPARE(names(QString()), (QStringList{u"11 AGUA MINERAL 2.00"_s, u"13 SUCO LARANJA 4.50"_s}));

        const qint64 before = catalogueLoads();
        other->exec(u"update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) - 2, CUSTO = 1, MEDIO = 1"_s);
        QCOMPARE(names(QString()).size(), 2);
        QCOMPARE(catalogueLoads(), before); // a sale's stock change is not a change of the list

        // This workstation's own writer says so after its commit.
        db->exec(u"update PRODUTOS set NOME = 'AGUA COM GAS' where ID = 2"_s);
        productsChanged(*db);
        QCOMPARE(names(u"gas"_s), QStringList{u"11 AGUA COM GAS 2.00"_s});
    }

    // A change is seen when it is committed: not before (the writer may
    // still roll back), and not missed when the catalogue loaded while the
    // writer had written but not yet committed.
    void changeSeenAtItsCommit_data() { modeRows(); }
    void changeSeenAtItsCommit()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        TempHome home;
        auto db = freshDatabase(home, server ? testServer() : QString());
        auto other = secondConnection(*db);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (1, 10, 'CERVEJA LATA', 5)"_s);
        QCOMPARE(searchProductsByName(*db, u"CERV"_s, 78).rowCount(), 1);
        {
            Transaction t(*other);
            other->exec(u"update PRODUTOS set NOME = 'CHOPP' where ID = 1"_s);
            other->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (2, 20, 'CERVEJA GARRAFA', 9)"_s);
            // Loaded again while the writer is still open (a change by a
            // third workstation forces the load).
            dropCatalogue(*db);
            QCOMPARE(searchProductsByName(*db, u"CERV"_s, 78).rowCount(), 1);
            QCOMPARE(searchProductsByName(*db, u"CHOPP"_s, 78).rowCount(), 0);
            t.commit();
        }
        QCOMPARE(searchProductsByName(*db, u"CHOPP"_s, 78).rowCount(), 1);
        QCOMPARE(searchProductsByName(*db, u"CERV"_s, 78).text(0, u"NOME"_s), u"CERVEJA GARRAFA"_s);

        // A writer that rolls back changes nothing and marks nothing.
        const qint64 loads = catalogueLoads();
        {
            Transaction t(*other);
            other->exec(u"delete from PRODUTOS"_s);
        }
        QCOMPARE(searchProductsByName(*db, QString(), 78).rowCount(), 2);
        QCOMPARE(catalogueLoads(), loads);
    }

    // Many changes leave many marks; the next load merges them into one
    // with the same sum, and the search stays fresh afterwards.
    void marksAreMerged()
    {
        TempHome home;
        auto db = freshDatabase(home);
        auto other = secondConnection(*db);
        fillProducts(*db, 300, 99);
        QCOMPARE(changeRows(*db), 1); // one writing transaction, one mark
        for (int id = 1; id <= 300; ++id) // each commit its own mark
            other->exec(u"update PRODUTOS set VALOR = coalesce(VALOR, 0) + 1 where ID = :id"_s, {{"id", id}});
        QVERIFY(changeRows(*db) >= 300);
        const qint64 sum = Catalogue::currentMark(*db);
        QVERIFY(searchProductsByName(*db, QString(), 5000).rowCount() > 250);
        QCOMPARE(changeRows(*db), 1);
        QCOMPARE(Catalogue::currentMark(*db), sum);
        other->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (900, 900, 'QQQ NOVO', 1)"_s);
        QCOMPARE(searchProductsByName(*db, u"QQQ"_s, 78).rowCount(), 1);
    }

    // A statement that fails after the trigger marked its transaction takes
    // the mark with it; the transaction's next change marks it again, so its
    // commit is still seen by other workstations.
    void markUndoneWithAFailedStatementIsMadeAgain()
    {
        TempHome home;
        auto db = freshDatabase(home);
        auto other = secondConnection(*db);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (1, 10, 'CERVEJA LATA', 5)"_s);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (2, 20, '%1', 5)"_s.arg(QString(40, u'X')));
        QCOMPARE(searchProductsByName(*other, u"CERV"_s, 78).rowCount(), 1);
        {
            Transaction t(*db);
            // Row 1 is changed (and marked) before row 2 overflows its column.
            QVERIFY_THROWS_EXCEPTION(DbError, db->exec(u"update PRODUTOS set NOME = NOME || ' 2' order by ID"_s));
            db->exec(u"update PRODUTOS set NOME = 'CERVEJA PRETA' where ID = 1"_s);
            t.commit();
        }
        const ResultSet rs = searchProductsByName(*other, u"CERV"_s, 78);
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, u"NOME"_s), u"CERVEJA PRETA"_s);
    }

    // Inside an open transaction the search reads the table itself (its own
    // uncommitted rows included) and leaves the catalogue alone.
    void searchInsideATransaction()
    {
        TempHome home;
        auto db = freshDatabase(home);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (1, 10, 'CERVEJA LATA', 5)"_s);
        QCOMPARE(searchProductsByName(*db, u"CERV"_s, 78).rowCount(), 1);
        {
            Transaction t(*db);
            db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (2, 20, 'CERVEJA GARRAFA', 9)"_s);
            QCOMPARE(searchProductsByName(*db, u"CERV"_s, 78).rowCount(), 2);
        }
        QCOMPARE(searchProductsByName(*db, u"CERV"_s, 78).rowCount(), 1);
    }

    // A database whose upgrade could not add the change marks, or whose
    // trigger is missing or switched off, still gets fresh rows, from the
    // statement.
    void withoutChangeMarks_data()
    {
        QTest::addColumn<QStringList>("ddl");
        QTest::newRow("no table") << QStringList{u"DROP TRIGGER AIUD_PRODUTOS_MUDANCA"_s, u"DROP TABLE PRODUTOS_MUDANCA"_s};
        QTest::newRow("no trigger") << QStringList{u"DROP TRIGGER AIUD_PRODUTOS_MUDANCA"_s};
        QTest::newRow("trigger inactive") << QStringList{u"ALTER TRIGGER AIUD_PRODUTOS_MUDANCA INACTIVE"_s};
    }
    void withoutChangeMarks()
    {
        QFETCH(QStringList, ddl);
        TempHome home;
        auto db = freshDatabase(home);
        auto other = secondConnection(*db);
        for (const QString &sql : ddl)
            db->exec(sql);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (1, 10, 'CERVEJA LATA', 5)"_s);
        QCOMPARE(searchProductsByName(*db, u"cerv"_s, 78).rowCount(), 1);
        other->exec(u"delete from PRODUTOS"_s);
        QCOMPARE(searchProductsByName(*db, u"cerv"_s, 78).rowCount(), 0);
    }

    // A reopened connection starts a new catalogue.
    void reopenedConnection()
    {
        TempHome home;
        auto db = freshDatabase(home);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (1, 10, 'CERVEJA LATA', 5)"_s);
        QCOMPARE(searchProductsByName(*db, u"CERV"_s, 78).rowCount(), 1);
        const qint64 loads = catalogueLoads();
        db->open(db->location());
        QCOMPARE(searchProductsByName(*db, u"CERV"_s, 78).rowCount(), 1);
        QCOMPARE(catalogueLoads(), loads + 1);
    }

    // A code typed by hand first, then a barcode (a scanner types it and
    // Enter); nothing else.
    void resolveCode_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected"); // 0: none
        const struct
        {
            const char *name;
            QString typed;
            int expected;
        } cases[] = {
            {"code", u"7"_s, 7},
            {"code with leading zeros", u"0007"_s, 7},
            {"code between spaces", u" 7 \t"_s, 7},
            {"EAN-13 barcode", u"7891000100103"_s, 7},
            {"barcode read as a number, no such code", u"12345670"_s, 8},
            {"code wins over an equal barcode", u"9"_s, 9},
            {"barcode with letters", u"ABC-1"_s, 30},
            {"barcode with its spaces trimmed", u" ABC-1\r"_s, 30},
            {"barcode shared: lowest code", u"555"_s, 31},
            {"unknown code", u"99"_s, 0},
            {"unknown barcode", u"7891000100104"_s, 0},
            {"empty", QString(), 0},
            {"blank", u"   "_s, 0},
            {"longer than any barcode", u"78910001001031234567"_s, 0},
            {"quote", u"'"_s, 0},
        };
        for (const bool server : {false, true})
            for (const auto &c : cases)
                QTest::addRow("%s: %s", server ? "server" : "embedded", c.name) << server << c.typed << c.expected;
    }
    void resolveCode()
    {
        QFETCH(bool, server);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        TempHome home;
        auto db = freshDatabase(home, server ? testServer() : QString());
        const char *rows[] = {
            "(1, 7, 'CERVEJA LATA', '7891000100103')", "(2, 8, 'AGUA', '12345670')",
            "(3, 9, 'SUCO', '40')",                    "(4, 40, 'CHOCOLATE', '9')",
            "(5, 30, 'PILHA', 'ABC-1')",               "(6, 32, 'VELA', '555')",
            "(7, 31, 'FOSFORO', '555')",
        };
        for (const char *r : rows)
            db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, CODBARRA) values "_s + QString::fromLatin1(r));
        const std::optional<int> code = resolveProductCode(*db, typed);
        QCOMPARE(code.value_or(0), expected);
    }

    // The consumption entry's product look-up takes a scanned barcode.
    void consumptionFindsAScannedBarcode()
    {
        TempHome home;
        auto db = freshDatabase(home);
        db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CODBARRA) values (1, 7, 'CERVEJA LATA', 3.456, '7891000100103')"_s);
        const auto p = stays::findProduct(*db, u"7891000100103"_s);
        QVERIFY(p);
        QCOMPARE(p->codigo, 7);
        QCOMPARE(p->nome, u"CERVEJA LATA"_s);
        QCOMPARE(p->valor, 3.46_reais);
        QVERIFY(!stays::findProduct(*db, u"7891000100109"_s));
    }
};

QTEST_GUILESS_MAIN(TestProductSearch)
#include "test_productsearch.moc"
