// Stock postings on a real database, embedded and through the server: the
// worked examples, the fall-backs and refusals, one transaction for the line
// and the product, and postings from two workstations to one product.
#include "core/app/money.h"
#include "core/cash/cash.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/stays/closing.h"
#include "core/stock/posting.h"
#include "support/modedatabases.h"
#include "support/staydata.h"
#include "support/testdb.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::stock;
using namespace vellamar::test;

namespace {

// Product code every posting here goes to. Product 13, inserted beside it by prepare, is a
// bystander whose stock of 50 must never move.
constexpr int Code = 12;

// Builds the operator's typed fields in the order kind, quantity, cost, price, date, history.
// Omitted fields are blank, which leaves parsePosting to apply its fall-backs: zero cost and
// price, today's date and "->" as history.
TypedPosting typed(const QString &kind, const QString &quantity, const QString &cost = {},
                   const QString &price = {}, const QString &date = {}, const QString &history = {})
{
    return TypedPosting{kind, quantity, cost, price, date, history};
}

} // namespace

// Each test row gets its own temporary home and a fresh database from prepare, and cleanup drops
// both after the row, so no row sees another's postings.
class TestPosting : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    // Declared after m_home, so even on destruction it goes first. cleanup keeps the same order by
    // resetting the database before its home.
    std::unique_ptr<Database> m_db;

    // Reads the single value of a count query as an int, used for the line counts in estfic and
    // financeiro.
    int count(const QString &sql, const Params &p = {}) { return variantInt(m_db->scalar(sql, p)); }

    // A fresh database of the row's mode with product 12 holding these
    // figures (a null stock or average cost passed as an invalid QVariant).
    void prepare(const QVariant &estgeral, const QVariant &medio, double custo = 3.5, double valor = 6)
    {
        // Every test that calls prepare needs a "server" column. ModeDatabases::addRows supplies
        // it where the _data function is only that call; the hand-built tables add it themselves.
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        m_home = std::make_unique<TempHome>();
        // An empty location gives the embedded database; testServer() gives one reached through
        // the server, so every row exercises the same code on both.
        m_db = freshDatabase(*m_home, server ? testServer() : QString());
        // medio and estgeral are bound as QVariants so a row can store nulls and test a product
        // that was never counted or has no average cost yet.
        m_db->exec(u"insert into produtos (id, codigo, nome, unidade, valor, custo, medio, estgeral) "
                   "values (1, :codigo, 'SUCO LARANJA', 'UN', :valor, :custo, :medio, :estgeral)"_s,
                   {{"codigo", Code}, {"valor", valor}, {"custo", custo}, {"medio", medio}, {"estgeral", estgeral}});
        // A second product with its own stock lets workedExamples check that a posting updates
        // only the row whose codigo it names.
        m_db->exec(u"insert into produtos (id, codigo, nome, valor, estgeral) values (2, 13, 'OUTRO', 1, 50)"_s);
    }

    // Dereferences without a check, so only call it for Code, which prepare always inserts.
    PostingFigures stored() { return *loadPostingFigures(*m_db, Code); }

    // The figures and line count are what they were: nothing written.
    void verifyUntouched(const PostingFigures &before)
    {
        // Any change to the four figures, or any line in estfic of the fresh database, means
        // something was written.
        const PostingFigures now = stored();
        QCOMPARE(now.estgeral, before.estgeral);
        QCOMPARE(now.medio, before.medio);
        QCOMPARE(now.custo, before.custo);
        QCOMPARE(now.valor, before.valor);
        QCOMPARE(count(u"select count(*) from estfic"_s), 0);
    }

private slots:
    // Runs after every row, so a failed QCOMPARE still releases the connection before the next row
    // builds its own home.
    void cleanup()
    {
        m_db.reset();
        m_home.reset();
    }

    void loadsTheFigures_data() { ModeDatabases::addRows(); }
    void loadsTheFigures()
    {
        prepare(1234.5, 4.25, 3.5, 6);
        const auto f = loadPostingFigures(*m_db, Code);
        QVERIFY(f);
        QCOMPARE(f->codigo, Code);
        QCOMPARE(f->nome, u"SUCO LARANJA"_s);
        QCOMPARE(f->unidade, u"UN"_s);
        QCOMPARE(f->custo, 3.5);
        QCOMPARE(f->valor, 6.0);
        QCOMPARE(f->medio, 4.25);
        QCOMPARE(f->estgeral, 1234.5);
        // Stock is shown with a period between thousands and a comma before the fraction: 1234.5
        // gives "1.234,5".
        QCOMPARE(stockText(f->estgeral), u"1.234,5"_s);
        // A code with no product gives an empty result rather than a throw.
        QVERIFY(!loadPostingFigures(*m_db, 99));
    }

    // The worked examples and the edge cases of the average cost, each
    // from the stored figures, embedded and through the server.
    void workedExamples_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QVariant>("s");
        QTest::addColumn<QVariant>("m");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("p");
        QTest::addColumn<double>("estgeral");
        QTest::addColumn<double>("medio");
        QTest::addColumn<double>("custo");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("lineValor");
        QTest::addColumn<QString>("shown");
        struct Row
        {
            const char *name;
            QVariant s, m;
            const char *kind, *q, *c, *p;
            double estgeral, medio, custo, valor, lineValor;
            const char *shown;
        };
        // Stored custo 3.5 and valor 6 before each posting.
        const Row rows[] = {
            {"entry S=10 M=4 q=5 c=7", 10.0, 4.0, "1", "5", "7,00", "12,00", 15, 5, 7, 12, 12, "15"},
            {"entry into negative S=-2 M=10 q=5 c=12", -2.0, 10.0, "1", "5", "12", "20", 3, 13.333, 12, 20, 20, "3"},
            {"exit 3 from 10", 10.0, 4.0, "0", "3", "", "", 7, 4, 3.5, 6, 6, "7"},
            {"exit larger than the stock", 2.0, 4.0, "0", "5", "", "", -3, 4, 3.5, 6, 6, "-3"},
            {"entry back to zero keeps M", -5.0, 8.0, "1", "5", "9", "11", 0, 8, 9, 11, 11, "0"},
            {"fractional S=2.5", 2.5, 4.0, "1", "1,5", "6", "9", 4, 4.75, 6, 9, 9, "4"},
            {"fractional exit", 2.5, 4.0, "0", "0,75", "", "", 1.75, 4, 3.5, 6, 6, "1,75"},
            {"S of 1500", 1500.0, 2.0, "1", "500", "3", "5", 2000, 2.25, 3, 5, 5, "2.000"},
            {"exit from 1000", 1000.0, 2.0, "0", "0,5", "", "", 999.5, 2, 3.5, 6, 6, "999,5"},
            {"third rounded", 1.0, 0.0, "1", "2", "1", "2", 3, 0.667, 1, 2, 2, "3"},
            {"never counted (nulls)", QVariant(), QVariant(), "1", "4", "2,5", "4", 4, 2.5, 2.5, 4, 4, "4"},
            {"exit from never counted", QVariant(), QVariant(), "0", "1", "", "", -1, 3.5, 3.5, 6, 6, "-1"},
            {"no average cost yet: weighed at the cost", 10.0, QVariant(), "1", "5", "3", "5", 15, 3.333, 3, 5, 5,
             "15"},
            {"cost and price not numbers", 10.0, 4.0, "1", "10", "abc", "", 20, 2, 0, 0, 0, "20"},
        };
        for (const bool server : {false, true}) {
            for (const Row &r : rows) {
                QTest::addRow("%s %s", server ? "server" : "embedded", r.name)
                    << server << r.s << r.m << QString::fromLatin1(r.kind) << QString::fromLatin1(r.q)
                    << QString::fromLatin1(r.c) << QString::fromLatin1(r.p) << r.estgeral << r.medio << r.custo
                    << r.valor << r.lineValor << QString::fromLatin1(r.shown);
            }
        }
    }
    // Entries take the weighted average over the new stock, e.g. (10×4 + 5×7)/15 = 5. The new
    // stock can come out of a negative one: (-2×10 + 5×12)/3 = 13.333. A null stock counts as 0,
    // and a null average is weighed at the stored custo 3.5: (10×3.5 + 5×3)/15 = 3.333. Exits
    // leave medio as it was, or set it to custo when it was null. An entry overwrites custo and
    // valor with what was typed, even zeros from "abc" and blank. An exit keeps the stored 3.5 and
    // 6.
    void workedExamples()
    {
        QFETCH(QVariant, s);
        QFETCH(QVariant, m);
        QFETCH(QString, kind);
        QFETCH(QString, q);
        QFETCH(QString, c);
        QFETCH(QString, p);
        QFETCH(double, estgeral);
        QFETCH(double, medio);
        QFETCH(double, custo);
        QFETCH(double, valor);
        QFETCH(double, lineValor);
        QFETCH(QString, shown);
        prepare(s, m);

        // The two-digit year "25" is read as 2025, and the history is stored in upper case.
        const Posting posting = parsePosting(Code, typed(kind, q, c, p, u"05/03/25"_s, u"compra nf 77"_s));
        const PostingResult r = postMovement(*m_db, posting);
        QCOMPARE(r.after.estgeral, estgeral);
        QCOMPARE(r.after.medio, medio);
        QCOMPARE(stockText(r.after.estgeral), shown);

        const PostingFigures now = stored();
        QCOMPARE(now.estgeral, estgeral);
        QCOMPARE(now.medio, medio);
        QCOMPARE(now.custo, custo);
        QCOMPARE(now.valor, valor);
        // Product 13 still holds 50, so the update touched only one row.
        const PostingFigures other = *loadPostingFigures(*m_db, 13);
        QCOMPARE(other.estgeral, 50.0);

        const ResultSet line = m_db->select(u"select * from estfic"_s);
        QCOMPARE(line.rowCount(), 1);
        // The id reported in the result is the id of the single line written.
        QCOMPARE(line.integer(0, u"ID"_s), r.lineId);
        QCOMPARE(line.text(0, u"CODIGO"_s), u"12"_s);
        QCOMPARE(line.value(0, u"DATA"_s).toDate(), QDate(2025, 3, 5));
        QCOMPARE(line.text(0, u"HISTORICO"_s), u"COMPRA NF 77"_s);
        // The quantity is read back with the same decimal-comma parser, so fractional rows such as
        // "0,75" compare exactly.
        const double quantity = parseDecimalComma(q, nullptr);
        // A line fills exactly one of ENTRADA and SAIDA, leaving the other at zero. VALOR is the
        // typed price on an entry and the stored valor on an exit.
        QCOMPARE(line.number(0, u"ENTRADA"_s), kind == u"1"_s ? quantity : 0.0);
        QCOMPARE(line.number(0, u"SAIDA"_s), kind == u"0"_s ? quantity : 0.0);
        QCOMPARE(line.number(0, u"VALOR"_s), lineValor);
        // A posting made directly, not through a sale, leaves the invoice and cash columns null.
        QVERIFY(line.isNull(0, u"NFISCAL"_s));
        QVERIFY(line.isNull(0, u"CAIXA"_s));
    }

    // Results are rounded to three places: (1×0 + 2×1)/3 gives 0.667. When the new stock is zero,
    // as with -5 + 5 or -5.5 + 5.5, the old average 8 is kept instead of dividing by zero.
    void averageCostFormula()
    {
        QCOMPARE(averageCost(10, 4, 5, 7), 5.0);
        QCOMPARE(averageCost(-2, 10, 5, 12), 13.333);
        QCOMPARE(averageCost(-5, 8, 5, 9), 8.0);
        QCOMPARE(averageCost(-5.5, 8, 5.5, 9), 8.0);
        QCOMPARE(averageCost(0, 0, 3, 2.345), 2.345);
        QCOMPARE(averageCost(1, 0, 2, 1), 0.667);
    }

    // What the operator typed, with its fall-backs; no database.
    void typedFallbacks_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("wantCost");
        QTest::addColumn<double>("wantPrice");
        QTest::addColumn<QDate>("wantDate");
        QTest::addColumn<QString>("wantHistory");
        QTest::addColumn<double>("wantQuantity");
        // Passed to parsePosting as today, so the date fall-back is the same on every run.
        const QDate today(2026, 12, 12);
        QTest::newRow("all given") << u"7,5"_s << u"12,25"_s << u"05/03/25"_s << u"compra"_s << u"1,5"_s << 7.5
                                   << 12.25 << QDate(2025, 3, 5) << u"COMPRA"_s << 1.5;
        QTest::newRow("blank") << QString() << u"  "_s << QString() << u"   "_s << u"2"_s << 0.0 << 0.0 << today
                               << u"->"_s << 2.0;
        // A price of "1.5" falls back to 0, since a point is not read as the decimal separator;
        // spaces around the quantity are trimmed.
        QTest::newRow("mask blanks") << u"x"_s << u"1.5"_s << u"__/__/__"_s << QString() << u" 3 "_s << 0.0 << 0.0
                                     << today << u"->"_s << 3.0;
        // "31/02/26" is no real date and falls back to today. A quantity of 0,0006 rounds to 0.001
        // rather than to zero, and upper-casing covers accented letters.
        QTest::newRow("not a date") << u"-"_s << u","_s << u"31/02/26"_s << u"ajuste ção"_s << u"0,0006"_s << 0.0
                                    << 0.0 << today << u"AJUSTE ÇÃO"_s << 0.001;
        // Cost and quantity are rounded to three places (2,3456 gives 2.346), and a date with
        // single-digit day and month is accepted.
        QTest::newRow("fraction rounded") << u"2,3456"_s << u"1,9999"_s << u"1/1/26"_s << u"x"_s << u"1,2346"_s
                                          << 2.346 << 2.0 << QDate(2026, 1, 1) << u"X"_s << 1.235;
        // Fifty characters is the longest history accepted; refusalsWriteNothing shows 51 refused.
        QTest::newRow("history of 50") << QString() << QString() << QString() << QString(50, u'a') << u"1"_s << 0.0
                                       << 0.0 << today << QString(50, u'A') << 1.0;
    }
    void typedFallbacks()
    {
        QFETCH(QString, cost);
        QFETCH(QString, price);
        QFETCH(QString, date);
        QFETCH(QString, history);
        QFETCH(QString, quantity);
        // Kind "1" makes every row an entry, so the typed cost and price are kept on the posting.
        const Posting p = parsePosting(Code, typed(u"1"_s, quantity, cost, price, date, history), QDate(2026, 12, 12));
        QCOMPARE(p.codigo, Code);
        QCOMPARE(p.kind, MovementKind::Entrada);
        QTEST(p.cost, "wantCost");
        QTEST(p.price, "wantPrice");
        QTEST(p.date, "wantDate");
        QTEST(p.history, "wantHistory");
        QTEST(p.quantity, "wantQuantity");
    }

    // Refused before anything is written; the message names the fault.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("says");
        struct Row
        {
            const char *name, *kind, *quantity, *history, *says;
        };
        // Quantities that round to zero are refused like zero itself: 0,0004 is refused while
        // 0,0006 becomes 0.001. A quantity with a point is refused outright rather than falling
        // back as a price does.
        const Row rows[] = {
            {"kind blank", "", "5", "", "0 para saída ou 1 para entrada"},
            {"kind mask blank", "_", "5", "", "0 para saída ou 1 para entrada"},
            {"kind 2", "2", "5", "", "0 para saída ou 1 para entrada"},
            {"quantity blank", "1", " ", "", "Informe a quantidade"},
            {"quantity not a number", "0", "abc", "", "não é um número"},
            {"quantity with a point", "1", "1.5", "", "não é um número"},
            {"quantity zero", "1", "0", "", "maior que zero"},
            {"quantity rounds to zero", "0", "0,0004", "", "maior que zero"},
            {"quantity negative", "0", "-3", "", "maior que zero"},
            {"history of 51", "1", "5", "123456789012345678901234567890123456789012345678901", "máximo é 50"},
        };
        for (const bool server : {false, true}) {
            for (const Row &r : rows)
                QTest::addRow("%s %s", server ? "server" : "embedded", r.name)
                    << server << QString::fromLatin1(r.kind) << QString::fromLatin1(r.quantity)
                    << QString::fromLatin1(r.history) << QString::fromUtf8(r.says);
        }
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, quantity);
        QFETCH(QString, history);
        QFETCH(QString, says);
        prepare(10.0, 4.0);
        const PostingFigures before = stored();
        QString told;
        // Both parsing and posting sit inside the try, so a refusal from either is caught. If
        // neither refuses, told stays empty and the contains check fails.
        try {
            postMovement(*m_db, parsePosting(Code, typed(kind, quantity, u"7"_s, u"9"_s, QString(), history)));
        } catch (const Refusal &r) {
            told = r.message();
        }
        QVERIFY2(told.contains(says), qPrintable(told));
        QVERIFY(told.contains(u"Nada foi gravado"_s));
        verifyUntouched(before);
    }

    // The line and the product's update are one transaction: a failure of
    // the update takes the line back with it.
    void failureOfTheUpdateWritesNoLine_data() { ModeDatabases::addRows(); }
    void failureOfTheUpdateWritesNoLine()
    {
        prepare(10.0, 4.0);
        const PostingFigures before = stored();
        // A trigger raising an exception before any update of produtos makes the product's update
        // fail after the line could already have been inserted.
        m_db->exec(u"create exception FALHA_PRODUTO 'produto indisponivel'"_s);
        m_db->exec(u"create trigger FALHA_PROD for produtos before update as begin exception FALHA_PRODUTO; end"_s);
        for (const QString &kind : {u"0"_s, u"1"_s}) {
            // Both an exit and an entry must raise DbError, leave no open transaction and leave no
            // line behind.
            QVERIFY_THROWS_EXCEPTION(DbError, postMovement(*m_db, parsePosting(Code, typed(kind, u"5"_s, u"7"_s, u"9"_s))));
            QVERIFY(!m_db->inTransaction());
            verifyUntouched(before);
        }
        // With the trigger gone the same connection posts again: 10 - 5 = 5, and only that one
        // line exists.
        m_db->exec(u"drop trigger FALHA_PROD"_s);
        QCOMPARE(postMovement(*m_db, parsePosting(Code, typed(u"0"_s, u"5"_s))).after.estgeral, 5.0);
        QCOMPARE(count(u"select count(*) from estfic"_s), 1);
    }

    void productGoneIsRefused_data() { ModeDatabases::addRows(); }
    void productGoneIsRefused()
    {
        prepare(10.0, 4.0);
        // The posting is parsed before the product is deleted, so the refusal comes from
        // postMovement finding the row gone at write time.
        const Posting p = parsePosting(Code, typed(u"1"_s, u"5"_s, u"7"_s, u"9"_s));
        m_db->exec(u"delete from produtos where codigo = :c"_s, {{"c", Code}});
        try {
            postMovement(*m_db, p);
            QFAIL("posted to a product that is gone");
        } catch (const Refusal &r) {
            QVERIFY2(r.message().contains(u"não está mais cadastrado"_s), qPrintable(r.message()));
        }
        QCOMPARE(count(u"select count(*) from estfic"_s), 0);
    }

    // Another workstation holds the product's row (its posting not yet
    // committed): this posting waits, then starts again from the stock and
    // average cost the other left, and both are counted.
    void waitsForAPostingInFlight_data() { ModeDatabases::addRows(); }
    void waitsForAPostingInFlight()
    {
        // The other connection's entry of 5 at 7 leaves S=15, M=(10×4 + 5×7)/15 = 5, but only once
        // it commits.
        prepare(10.0, 4.0);
        auto other = secondConnection(*m_db);
        auto holding = std::make_unique<Transaction>(*other);
        // Joins the open transaction: its lock stays until that commits.
        postMovement(*other, parsePosting(Code, typed(u"1"_s, u"5"_s, u"7"_s, u"12"_s)));

        const QString location = m_db->location();
        PostingResult mine;
        QString failure = u"not run"_s;
        // The thread opens its own Database at the same location, so it is a separate connection.
        // The captured results are read only after wait returns.
        QThread *poster = QThread::create([&] {
            try {
                Database db;
                db.open(location);
                mine = postMovement(db, parsePosting(Code, typed(u"1"_s, u"5"_s, u"10"_s, u"13"_s)));
                failure.clear();
            } catch (const Refusal &r) {
                failure = r.message();
            } catch (const DbError &e) {
                failure = e.userMessage() + u" / "_s + e.engineText();
            }
        });
        poster->start();
        // Still running after 700 ms means the thread is blocked on the row lock held by the open
        // transaction.
        QVERIFY(!poster->wait(700)); // waiting for the row
        holding->commit();
        holding.reset();
        QVERIFY(poster->wait(30000));
        delete poster;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // From S=15, M=5 (the other's entry): (15×5 + 5×10)/20 = 6.25.
        QCOMPARE(mine.before.estgeral, 15.0);
        QCOMPARE(mine.after.estgeral, 20.0);
        QCOMPARE(mine.after.medio, 6.25);
        const PostingFigures now = stored();
        QCOMPARE(now.estgeral, 20.0);
        QCOMPARE(now.medio, 6.25);
        // custo and valor come from this thread's entry, which committed last.
        QCOMPARE(now.custo, 10.0);
        QCOMPARE(now.valor, 13.0);
        QCOMPARE(count(u"select count(*) from estfic"_s), 2);
    }

    // Two workstations, each a thread with its own connection, post to one
    // product as fast as they can: every posting counts.
    void twoWorkstationsAtOnce_data() { ModeDatabases::addRows(); }
    void twoWorkstationsAtOnce()
    {
        prepare(100.0, 4.0);
        constexpr int each = 15;
        const QString location = m_db->location();
        // Each thread releases ready once its connection is open. The main thread waits for both,
        // then releases go twice, so the posting loops start together.
        QSemaphore ready, go;
        QStringList failures[2];
        // Each slot of posted and failures is written by one thread only and read after both have
        // finished.
        int posted[2] = {0, 0};
        QList<QThread *> threads;
        for (int w = 0; w < 2; ++w) {
            threads << QThread::create([&, w] {
                Database db;
                db.open(location);
                ready.release();
                go.acquire();
                for (int i = 0; i < each; ++i) {
                    try {
                        // Workstation 0 takes 1 out; workstation 1 puts 2 in at 4.
                        const TypedPosting t = w == 0 ? typed(u"0"_s, u"1"_s) : typed(u"1"_s, u"2"_s, u"4"_s, u"6"_s);
                        postMovement(db, parsePosting(Code, t));
                        ++posted[w];
                    } catch (const Refusal &r) {
                        failures[w] << r.message();
                    } catch (const DbError &e) {
                        failures[w] << e.engineText();
                    }
                }
            });
            threads.last()->start();
        }
        ready.acquire(2);
        go.release(2);
        for (QThread *t : threads) {
            QVERIFY(t->wait(120000));
            delete t;
        }
        QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(),
                 qPrintable((failures[0] + failures[1]).join(u" | "_s)));
        QCOMPARE(posted[0], each);
        QCOMPARE(posted[1], each);
        const PostingFigures now = stored();
        // 100 - 15×1 + 15×2 = 115: a lost update would show as a smaller or larger figure here.
        QCOMPARE(now.estgeral, 100.0 - each + 2.0 * each);
        // Stock never drops below 85, so no entry lands on a zero or negative stock, and entries
        // at 4 onto an average of 4 keep it at 4.
        QCOMPARE(now.medio, 4.0); // every entry at the average cost already held
        QCOMPARE(count(u"select count(*) from estfic"_s), 2 * each);
        // Fifteen exits of 1 and fifteen entries of 2 net to 15 across the lines.
        QCOMPARE(variantDouble(m_db->scalar(u"select sum(entrada) - sum(saida) from estfic"_s)), double(each));
    }

    // A sale closed while a posting holds the product: the closing waits,
    // starts again, and lowers the stock the posting left.
    void closingWaitsForAPostingInFlight_data() { ModeDatabases::addRows(); }
    void closingWaitsForAPostingInFlight()
    {
        prepare(10.0, 4.0);
        Database &logon = *m_db;
        // Room 0005 in category 1 and one payment form, so the closing has a room to close and a
        // form for the payment.
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado, nota) values ('0005', 'CINCO', 1, 1, 12)"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        QVERIFY(openCash(logon, 10_reais, u"MARIA"_s) > 0);
        // Charges 2 of product 12 to the room; the closing later takes those 2 out of stock.
        chargeLine(*m_db, u"0005"_s, u"SUCO LARANJA"_s, 12, 6_reais, 2);
        stays::ClosingInput in;
        in.code = u"0005"_s;
        in.stayText = u"Permanencia : 14:05 a 16:20"_s;
        in.noteText = u"0012"_s;
        in.amount = 62_reais;
        // Uses the first payment form, the 'DINHEIRO' row inserted above.
        in.form = stays::paymentForms(logon).value(0);
        in.operatorName = u"MARIA"_s;

        auto other = secondConnection(*m_db);
        auto holding = std::make_unique<Transaction>(*other);
        postMovement(*other, parsePosting(Code, typed(u"1"_s, u"5"_s, u"7"_s, u"6"_s)));
        const QString location = m_db->location();
        QString failure = u"not run"_s;
        QThread *closer = QThread::create([&] {
            try {
                Database db;
                db.open(location);
                Database &l = db;
                stays::closeAccount(l, in);
                failure.clear();
            } catch (const Refusal &r) {
                failure = r.message();
            } catch (const DbError &e) {
                failure = e.userMessage() + u" / "_s + e.engineText();
            }
        });
        closer->start();
        // The closing is still running after 700 ms, blocked behind the other connection's
        // uncommitted entry.
        QVERIFY(!closer->wait(700));
        holding->commit();
        holding.reset();
        QVERIFY(closer->wait(30000));
        delete closer;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(stored().estgeral, 13.0); // 10 + 5 - 2
        // Two stock lines, the other connection's entry and the closing's exit, and one financial
        // row from the closing.
        QCOMPARE(count(u"select count(*) from estfic"_s), 2);
        QCOMPARE(count(u"select count(*) from financeiro"_s), 1);
    }

    void readsBackALine_data() { ModeDatabases::addRows(); }
    void readsBackALine()
    {
        prepare(10.0, 4.0);
        int lineId = 0;
        // The optional third argument receives the new line's id, the same id the result carries.
        const PostingResult r = postMovement(*m_db, parsePosting(Code, typed(u"0"_s, u"1"_s)), &lineId);
        QCOMPARE(lineId, r.lineId);
        QVERIFY(postingRecorded(*m_db, lineId));
        // In a fresh database the posting's line is the only one, so the next id has no line.
        QVERIFY(!postingRecorded(*m_db, lineId + 1));

        // What the operator is told after a commit cut off.
        const Posting exit = parsePosting(Code, typed(u"0"_s, u"1"_s));
        // Builds what to tell the operator when a commit's outcome is unknown; readBack then
        // checks whether the line with that id exists.
        const InDoubtWrite there = postingInDoubt(*m_db, exit, lineId);
        QVERIFY(there.unknown.contains(u"a saída do produto 12 foi gravada"_s));
        const ReadBack yes = there.readBack();
        QVERIFY(yes.recorded);
        QCOMPARE(yes.message, u"A saída do produto 12 foi gravada."_s);
        const ReadBack no = postingInDoubt(*m_db, exit, lineId + 1).readBack();
        QVERIFY(!no.recorded);
        QVERIFY(no.message.contains(u"não foi gravada"_s));
    }

    void stockShown_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << 7.0 << u"7"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        QTest::newRow("fraction") << 2.5 << u"2,5"_s;
        QTest::newRow("thousands") << 1234.5 << u"1.234,5"_s;
        QTest::newRow("three decimals") << 0.125 << u"0,125"_s;
        QTest::newRow("negative") << -2.25 << u"-2,25"_s;
        // Float noise past three places is dropped, and trailing zeros are not shown.
        QTest::newRow("float noise") << 3.1400000001 << u"3,14"_s;
        QTest::newRow("million") << 1000000.0 << u"1.000.000"_s;
    }
    void stockShown()
    {
        QFETCH(double, x);
        QTEST(stockText(x), "shown");
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestPosting)
#include "test_posting.moc"
