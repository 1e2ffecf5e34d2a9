// One stay, one bill: a consumption line raced against the closing, the
// transfer and the deletion of its product, and a room's save raced against
// the deletion of its category. Workstation A's work runs on the test's
// connection; at its commit (the database layer's test hook) workstation B
// starts the other work on its own connection and thread, and A commits
// while B waits, or B is run once A has committed. Every row ends with
// every line on exactly one bill (still open on an occupied room, or sold
// by the closing), or refused, and nothing pointing at a row that is gone.
#include "core/app/money.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "core/registries/categories.h"
#include "core/registries/groups.h"
#include "core/registries/recordstore.h"
#include "core/registries/rooms.h"
#include "core/stays/closing.h"
#include "core/stays/consumption.h"
#include "core/stays/transfer.h"
#include "core/stock/products.h"
#include "support/modedatabases.h"
#include "support/moneycompare.h"
#include "support/staydata.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::stays;
using namespace vellamar::test;

namespace {

// What a workstation was told.
struct Told
{
    // True only when the work returned without throwing.
    bool done = false;
    QString message;
};

// Reports how one workstation's work ended instead of throwing; only Refusal and DbError are
// caught, so the StayGone checks call the code directly rather than through here.
Told attempt(const std::function<void()> &work)
{
    Told t;
    try {
        work();
        t.done = true;
    } catch (const Refusal &r) {
        t.message = r.message();
    } catch (const DbError &e) {
        // Both texts are kept so a failed check prints the engine's own words.
        t.message = u"DbError: "_s + e.userMessage() + u" / "_s + e.engineText();
    }
    return t;
}

// A piece of work of either workstation, on the connection it is given.
using Work = std::function<void(Database &db, Database &logon)>;

// DuringA starts B from A's BeforeCommit hook, while A still holds its locks; AfterA starts B only
// after A's work has returned.
enum class When { DuringA, AfterA };

} // namespace

class TestOneBill : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<Database> m_db;
    Database *m_logon = nullptr;
    StayKey m_stay; // the stay of room 0005 as the check-out window read it

    int count(const QString &sql, const Params &p = {}) { return variantInt(m_db->scalar(sql, p)); }

    // Room 0005 is occupied with note 12 from 14:05 and one beer line of 2 x 6,50; 0007 and 0009
    // are free; chocolate (4) and beer (7) are registered; a cash is opened.
    void prepare(bool server)
    {
        m_home = std::make_unique<TempHome>();
        m_db = freshDatabase(*m_home, server ? testServer() : QString());
        m_logon = m_db.get();
        m_db->exec(u"insert into CATEGORIA (ID, NOME, VALOR, ADCIONAL) values (1, 'SUITE', 50, 12.5)"_s);
        // Category 2 exists so room 9 can be saved into it while it is being deleted.
        m_db->exec(u"insert into CATEGORIA (ID, NOME, VALOR, ADCIONAL) values (2, 'LUXO', 80, 20)"_s);
        m_db->exec(u"insert into FORMAPAGA (ID, NOME) values (1, 'DINHEIRO')"_s);
        for (const char *code : {"0005", "0007", "0009"})
            m_db->exec(u"insert into QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO) values (:c, 'Q', 1, 0)"_s,
                       {{"c", QString::fromLatin1(code)}});
        m_db->exec(u"update QUARTOS set BLOQUEADO = 1, NOTA = 12, INICIADATA = '2026-12-12', "
                   "INICIAHORA = '14:05:00' where CODIGO = '0005'"_s);
        ensureProduct(*m_db, 4, u"CHOCOLATE"_s, 5_reais);
        ensureProduct(*m_db, 7, u"CERVEJA"_s, 6.5_reais);
        chargeLine(*m_db, u"0005"_s, u"CERVEJA"_s, 7, 6.5_reais, 2);
        // Read after the beer is charged, as the check-out window would read it; the works and
        // closingOf5 use this key.
        m_stay = stayOf(*m_db, u"0005"_s);
        openCash(*m_logon, 100_reais, u"MARIA"_s);
    }

    // Runs a on the test's connection and b on another workstation: started
    // at a's commit (DuringA; a commits while b waits on its lock, if it
    // does) or once a has committed (AfterA).
    std::pair<Told, Told> race(const Work &a, const Work &b, When when, bool *bWaited = nullptr)
    {
        // B opens its own connection on this location, making it a separate workstation.
        const QString location = m_db->location();
        Told toldB;
        QThread *other = nullptr;
        // Creates and starts B without waiting; the caller does the waiting.
        auto startB = [&] {
            other = QThread::create([&] {
                Database db;
                db.open(location);
                Database &logon = db;
                toldB = attempt([&] { b(db, logon); });
            });
            other->start();
        };
        if (when == When::DuringA) {
            // The hook runs at each step but acts once: at BeforeCommit, while B has not been
            // started.
            m_db->setTestHook([&](Database::Step step) {
                if (step != Database::Step::BeforeCommit || other)
                    return;
                startB();
                // Holds A's commit for up to 700 ms; B still running after that counts as having
                // waited.
                const bool waited = !other->wait(700);
                if (bWaited)
                    *bWaited = waited;
            });
        }
        // A runs on the test's own connection, where the hook, if set, fires.
        const Told toldA = attempt([&] { a(*m_db, *m_logon); });
        // Cleared before any other use of m_db, including the counts that follow.
        m_db->setTestHook({});
        // Reached for AfterA, or for DuringA when A never reached a commit (it was refused first);
        // B then starts after A.
        if (!other)
            startB();
        // B has 60 seconds; a B that never ends aborts the run.
        if (!other->wait(60000))
            qFatal("workstation B never finished");
        delete other;
        return {toldA, toldB};
    }

    // Nothing points at a row that is gone, and every line is on one bill.
    void checkNothingOrphaned(const char *row)
    {
        // Every consumption line must belong to an occupied room; a line on a free or missing room
        // is a bill no closing will take.
        QVERIFY2(count(u"select count(*) from CONSUMO c where not exists (select 1 from QUARTOS q "
                       "where q.CODIGO = c.QUARTO and q.BLOQUEADO = 1)"_s)
                     == 0,
                 row);
        // Lines store the product code as text ('4'), so it is cast before comparing with
        // PRODUTOS.CODIGO.
        QVERIFY2(count(u"select count(*) from CONSUMO c where not exists (select 1 from PRODUTOS p "
                       "where p.CODIGO = cast(c.CODIGO as integer))"_s)
                     == 0,
                 row);
        QVERIFY2(count(u"select count(*) from ESTFIC e where not exists (select 1 from PRODUTOS p "
                       "where p.CODIGO = cast(e.CODIGO as integer))"_s)
                     == 0,
                 row);
        // Rooms with no category are allowed; only a category pointing at nothing counts.
        QVERIFY2(count(u"select count(*) from QUARTOS q where q.CATEGORIA is not null and not exists "
                       "(select 1 from CATEGORIA c where c.ID = q.CATEGORIA)"_s)
                     == 0,
                 row);
        QVERIFY2(count(u"select count(*) from PRODUTOS p where p.CLASSE is not null and not exists "
                       "(select 1 from TIPOS t where t.ID = p.CLASSE)"_s)
                     == 0,
                 row);
    }

    // Closes the stay of room 0005 as read in prepare; shownConsumption passes the consumption
    // total the window showed.
    ClosingInput closingOf5(std::optional<Money> shownConsumption = std::nullopt)
    {
        ClosingInput in;
        in.code = u"0005"_s;
        in.stayText = u"Permanencia : 14:05 a 16:20"_s;
        // Matches note 12 set in prepare.
        in.noteText = u"0012"_s;
        in.amount = 63_reais;
        // Built directly to match FORMAPAGA id 1 from prepare.
        in.form = PaymentForm{1, u"DINHEIRO"_s, u"01 DINHEIRO"_s};
        in.operatorName = u"MARIA"_s;
        in.consumptionTotal = shownConsumption;
        in.stay = m_stay;
        return in;
    }

private slots:
    void cleanup()
    {
        // Cleared before the connection goes, in case a run left set a hook that refers to locals
        // of race.
        if (m_db)
            m_db->setTestHook({});
        m_logon = nullptr;
        m_db.reset();
        m_home.reset();
    }

    void interleavings_data()
    {
        // Each case runs embedded and again on the server; server rows go through the require
        // macro.
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("kase");
        const QStringList cases = {
            u"late line after the closing"_s,
            u"line during the closing"_s,
            u"closing during the line"_s,
            u"closing during the line, total shown before it"_s,
            u"line during the transfer"_s,
            u"transfer during the line"_s,
            u"late line after the transfer"_s,
            u"product deleted during the line"_s,
            u"line during the product's deletion"_s,
            u"category deleted during the room's save"_s,
            u"room saved during the category's deletion"_s,
            u"group deleted during the product's save"_s,
            u"product saved during the group's deletion"_s,
        };
        for (const bool server : {false, true})
            for (const QString &c : cases)
                QTest::addRow("%s: %s", server ? "server" : "embedded", qPrintable(c)) << server << c;
    }

    void interleavings()
    {
        QFETCH(bool, server);
        QFETCH(QString, kase);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        prepare(server);
        const StayKey stay = m_stay;
        // Captures the stay by value; each work uses whichever connection race hands it.
        const Work chargeChocolate = [stay](Database &db, Database &) {
            addConsumption(db, stay, u"CHOCOLATE"_s, ConsumptionEntry{4, 1, 5_reais});
        };
        // Captures this because closingOf5 reads m_stay.
        const Work close = [this](Database &, Database &logon) { closeAccount(logon, closingOf5()); };
        const Work transfer = [](Database &, Database &logon) {
            const TransferResult r = transferStay(logon, u"0005"_s, u"0007"_s);
            // A transfer outcome other than Done becomes a Refusal, so it is reported like the
            // other works.
            if (r.outcome != TransferResult::Done)
                throw Refusal(transferRefusal(r, u"0005"_s, u"0007"_s));
        };
        const Work deleteChocolate = [](Database &db, Database &) {
            registries::RecordStore store(db, stock::productsTable());
            // The product rules go on the store before the delete; one case expects the delete
            // refused for a product in consumption.
            stock::keepProductRules(store);
            const QVariant id = store.keyWhere(u"CODIGO"_s, 4);
            // A false remove becomes a Refusal so race reports it.
            if (!store.remove(id))
                throw Refusal(u"already gone"_s);
        };
        const Work saveRoom9AsLuxo = [](Database &db, Database &) {
            registries::RoomStore store(db);
            // Room "9" is saved into category 2; the checks below find it as '0009'.
            store.save(registries::RoomEntry{u"9"_s, u"NOVE"_s, 2, false, false});
        };
        const Work deleteLuxo = [](Database &db, Database &) {
            registries::RecordStore store(db, registries::categoriesTable());
            if (!store.remove(2))
                throw Refusal(u"already gone"_s);
        };

        // Group 3 is inserted before any race starts, for the two group cases.
        m_db->exec(u"insert into TIPOS (ID, NOME) values (3, 'DOCES')"_s);
        const Work moveChocolateToDoces = [](Database &db, Database &) {
            registries::RecordStore store(db, stock::productsTable());
            stock::keepProductRules(store);
            // Changes only CLASSE of product 4, to group 3.
            store.update(store.keyWhere(u"CODIGO"_s, 4), registries::Record{{u"CLASSE"_s, 3}});
        };
        const Work deleteDoces = [](Database &db, Database &) {
            registries::RecordStore store(db, registries::groupsTable());
            if (!store.remove(3))
                throw Refusal(u"already gone"_s);
        };

        bool waited = false;
        // The first workstation goes through; the second waits for its
        // lock and is then refused in the words given.
        const auto secondWaitsAndIsRefused = [&](const Work &first, const Work &second, const QString &words) {
            const auto [a, b] = race(first, second, When::DuringA, &waited);
            QVERIFY2(a.done, qPrintable(a.message));
            QVERIFY(waited);
            QVERIFY2(!b.done && b.message.contains(words), qPrintable(b.message));
        };
        // Taken before the race for the orphan checks' failure messages.
        const char *row = QTest::currentDataTag();
        const int soldBefore = count(u"select count(*) from ESTFIC"_s);
        // No stock exits before the race, so every exit counted afterwards comes from it.
        QCOMPARE(soldBefore, 0);

        if (kase == u"late line after the closing"_s || kase == u"line during the closing"_s) {
            const When when = kase.startsWith(u"late"_s) ? When::AfterA : When::DuringA;
            // The closing goes first; the chocolate line arrives after it (AfterA) or blocks on
            // its locks (DuringA), and either way it is refused.
            const auto [a, b] = race(close, chargeChocolate, when, &waited);
            QVERIFY2(a.done, qPrintable(a.message));
            QVERIFY2(!b.done && b.message.contains(u"não está mais com esta estadia"_s), qPrintable(b.message));
            QCOMPARE(waited, when == When::DuringA);
            // The closing took the beer off CONSUMO and the chocolate never landed.
            QCOMPARE(count(u"select count(*) from CONSUMO"_s), 0);
            QCOMPARE(count(u"select count(*) from ESTFIC"_s), 1); // the beer, sold
        } else if (kase.startsWith(u"closing during the line"_s)) {
            // The closing waits for the line's lock, starts again and sees
            // it: charged with the rest, or refused when the operator was
            // shown a total without it.
            const bool shown = kase.contains(u"shown"_s);
            const Work closeShown = [this, shown](Database &, Database &logon) {
                // 13,00 is the beer alone (2 x 6,50); with the chocolate the lines total 18,00, so
                // the shown total no longer matches.
                closeAccount(logon, closingOf5(shown ? std::optional<Money>(13_reais) : std::nullopt));
            };
            const auto [a, b] = race(chargeChocolate, closeShown, When::DuringA, &waited);
            QVERIFY2(a.done, qPrintable(a.message));
            QVERIFY(waited);
            if (shown) {
                QVERIFY2(!b.done && b.message.contains(u"foi alterado enquanto a conta estava aberta"_s),
                         qPrintable(b.message));
                // The refused closing leaves both lines, beer and chocolate, on the open bill and
                // sells nothing.
                QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0005'"_s), 2);
                QCOMPARE(count(u"select count(*) from ESTFIC"_s), 0);
            } else {
                QVERIFY2(b.done, qPrintable(b.message));
                QCOMPARE(count(u"select count(*) from CONSUMO"_s), 0);
                // The accepted closing sells both lines, one of them the chocolate.
                QCOMPARE(count(u"select count(*) from ESTFIC"_s), 2);
                QCOMPARE(count(u"select count(*) from ESTFIC where CODIGO = '4'"_s), 1);
            }
        } else if (kase == u"line during the transfer"_s || kase == u"late line after the transfer"_s) {
            const When when = kase.startsWith(u"late"_s) ? When::AfterA : When::DuringA;
            // The transfer goes first; a line for the old stay on 0005 is refused whether it comes
            // during the transfer or after it.
            const auto [a, b] = race(transfer, chargeChocolate, when, &waited);
            QVERIFY2(a.done, qPrintable(a.message));
            QVERIFY2(!b.done && b.message.contains(u"não está mais com esta estadia"_s), qPrintable(b.message));
            QCOMPARE(waited, when == When::DuringA);
            QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0005'"_s), 0);
            // Only the beer moved to 0007.
            QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0007'"_s), 1);
        } else if (kase == u"transfer during the line"_s) {
            const auto [a, b] = race(chargeChocolate, transfer, When::DuringA, &waited);
            QVERIFY2(a.done, qPrintable(a.message));
            QVERIFY2(b.done, qPrintable(b.message));
            QVERIFY(waited);
            // Every line followed the stay, the late one too.
            QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0005'"_s), 0);
            QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0007'"_s), 2);
        } else if (kase == u"product deleted during the line"_s) {
            secondWaitsAndIsRefused(chargeChocolate, deleteChocolate, u"lançado no consumo"_s);
            // A failed QVERIFY inside the helper returns only from the lambda, so the test checks
            // for failure itself before going on.
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(count(u"select count(*) from PRODUTOS where CODIGO = 4"_s), 1);
            // The delete was refused because the chocolate is on a bill; product and line both
            // stay.
            QCOMPARE(count(u"select count(*) from CONSUMO where CODIGO = '4'"_s), 1);
        } else if (kase == u"line during the product's deletion"_s) {
            secondWaitsAndIsRefused(deleteChocolate, chargeChocolate, u"não está mais cadastrado"_s);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(count(u"select count(*) from PRODUTOS where CODIGO = 4"_s), 0);
            QCOMPARE(count(u"select count(*) from CONSUMO"_s), 1); // the beer alone
        } else if (kase == u"category deleted during the room's save"_s) {
            secondWaitsAndIsRefused(saveRoom9AsLuxo, deleteLuxo, u"usado por 1 apartamento"_s);
            if (QTest::currentTestFailed())
                return;
            // The save won and the delete was refused, so room 9 is in category 2.
            QCOMPARE(count(u"select CATEGORIA from QUARTOS where CODIGO = '0009'"_s), 2);
        } else if (kase == u"room saved during the category's deletion"_s) {
            secondWaitsAndIsRefused(deleteLuxo, saveRoom9AsLuxo, u"categoria escolhida não existe mais"_s);
            if (QTest::currentTestFailed())
                return;
            // The delete won and the save was refused, so room 9 keeps category 1 from prepare.
            QCOMPARE(count(u"select CATEGORIA from QUARTOS where CODIGO = '0009'"_s), 1);
        } else if (kase == u"group deleted during the product's save"_s) {
            secondWaitsAndIsRefused(moveChocolateToDoces, deleteDoces, u"usado por 1 produto"_s);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(count(u"select CLASSE from PRODUTOS where CODIGO = 4"_s), 3);
        } else if (kase == u"product saved during the group's deletion"_s) {
            secondWaitsAndIsRefused(deleteDoces, moveChocolateToDoces, u"O grupo escolhido não existe mais"_s);
            if (QTest::currentTestFailed())
                return;
            // The save was refused, so product 4 has no group instead of the deleted group 3.
            QCOMPARE(count(u"select count(*) from PRODUTOS where CODIGO = 4 and CLASSE is null"_s), 1);
        } else {
            QFAIL("unknown case");
        }
        // Runs after every case's own checks.
        checkNothingOrphaned(row);
    }

    void closingRefusesALineWhoseProductIsGone_data() { ModeDatabases::addRows(); }
    void closingRefusesALineWhoseProductIsGone()
    {
        // A line left by an older version for a product deleted since: the
        // stock cannot be lowered, so the closing is refused whole.
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        prepare(server);
        // GEN_ID draws the id from Firebird's CONSUMO generator; product 99 is not registered in
        // PRODUTOS.
        m_db->exec(u"insert into CONSUMO (ID, QUARTO, CODIGO, QUANT, VALOR, NOME) "
                   "values (GEN_ID(CONSUMO, 1), '0005', '99', 1, 3, 'PRODUTO ANTIGO')"_s);
        const Told t = attempt([&] { closeAccount(*m_logon, closingOf5()); });
        QVERIFY(!t.done);
        QVERIFY2(t.message.contains(u"O produto 99 (PRODUTO ANTIGO)"_s) && t.message.contains(u"nada foi gravado"_s),
                 qPrintable(t.message));
        // Refused whole: nothing in FINANCEIRO or ESTFIC, both lines still on 0005, and the room
        // still occupied.
        QCOMPARE(count(u"select count(*) from FINANCEIRO"_s), 0);
        QCOMPARE(count(u"select count(*) from ESTFIC"_s), 0);
        QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0005'"_s), 2);
        QCOMPARE(count(u"select BLOQUEADO from QUARTOS where CODIGO = '0005'"_s), 1);
    }

    void aStayLetAgainIsNotTheOneShown_data() { ModeDatabases::addRows(); }
    void aStayLetAgainIsNotTheOneShown()
    {
        // The stay was transferred away and another guest checked into the
        // room: the window still showing the first stay charges nothing,
        // removes nothing and closes nothing there.
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        prepare(server);
        // Moves the stay, with its beer line, to 0007.
        QCOMPARE(transferStay(*m_logon, u"0005"_s, u"0007"_s).outcome, TransferResult::Done);
        // Room 0005 is let again with note 13 from 18:30, while m_stay still names the stay with
        // note 12.
        m_db->exec(u"update QUARTOS set BLOQUEADO = 1, NOTA = 13, INICIADATA = '2026-12-12', "
                   "INICIAHORA = '18:30:00' where CODIGO = '0005'"_s);
        // ID of the moved beer line, now on 0007; deleting it through the old key must be refused.
        const int line = count(u"select first 1 ID from CONSUMO where QUARTO = '0007'"_s);
        const ConsumptionEntry beer{7, 1, 6.5_reais};
        // Each call goes direct, so StayGone itself must reach the test.
        QVERIFY_THROWS_EXCEPTION(StayGone, addConsumption(*m_db, m_stay, u"CERVEJA"_s, beer));
        QVERIFY_THROWS_EXCEPTION(StayGone, deleteConsumptionLine(*m_db, m_stay, line));
        QVERIFY_THROWS_EXCEPTION(StayGone, closeAccount(*m_logon, closingOf5()));
        QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0005'"_s), 0);
        QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0007'"_s), 1);
        QCOMPARE(count(u"select count(*) from FINANCEIRO"_s), 0);
        // The new stay takes lines of its own.
        chargeLine(*m_db, u"0005"_s, u"CERVEJA"_s, 7, 6.5_reais, 1);
        QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0005'"_s), 1);
        // A note drawn for the stay after the window read it is still that stay.
        StayKey before = stayOf(*m_db, u"0005"_s);
        // A key read before the stay's note was drawn carries note 0; addConsumption must still
        // take it as the same stay.
        before.nota = 0;
        addConsumption(*m_db, before, u"CERVEJA"_s, ConsumptionEntry{7, 1, 6.5_reais});
        QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0005'"_s), 2);
    }

    void leftoverLinesAreNeverBilled_data() { ModeDatabases::addRows(); }
    void leftoverLinesAreNeverBilled()
    {
        // Lines left on a free room by an older version: check-in refuses
        // until they are removed (logged), and a transfer does not take
        // the room.
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        prepare(server);
        for (int i = 0; i < 2; ++i)
            m_db->exec(u"insert into CONSUMO (ID, QUARTO, CODIGO, QUANT, VALOR, NOME) "
                       "values (GEN_ID(CONSUMO, 1), '0009', '7', 2, 6.5, 'CERVEJA')"_s);
        // Room 0009 is free but holds two lines of 2 x 6,50, which is 13,00 each and 26,00 in
        // total.
        const ConsumptionList left = leftoverConsumption(*m_db, u"0009"_s);
        QCOMPARE(left.lines.rowCount(), 2);
        QCOMPARE(left.total, 26_reais);
        QVERIFY(leftoverConsumption(*m_db, u"0005"_s).lines.isEmpty()); // an occupied room's lines are its stay's
        const QString asked = leftoverQuestion(u"0009"_s, left);
        QVERIFY2(asked.contains(u"2 x CERVEJA = 13,00"_s) && asked.contains(u"Total: R$ 26,00"_s), qPrintable(asked));

        // Refused as Leftover, and the room stays free.
        const CheckInResult refused = checkIn(*m_logon, u"0009"_s, QDate(2026, 12, 13), QTime(10, 0));
        QCOMPARE(refused.outcome, CheckInResult::Leftover);
        QCOMPARE(count(u"select BLOQUEADO from QUARTOS where CODIGO = '0009'"_s), 0);
        const Told moved = attempt([&] { transferStay(*m_logon, u"0005"_s, u"0009"_s); });
        QVERIFY2(!moved.done && moved.message.contains(u"estadia anterior"_s), qPrintable(moved.message));
        QCOMPARE(count(u"select BLOQUEADO from QUARTOS where CODIGO = '0009'"_s), 0);
        QCOMPARE(count(u"select BLOQUEADO from QUARTOS where CODIGO = '0005'"_s), 1);

        // The operator removes what was shown; a list that changed meanwhile is refused.
        QList<int> ids;
        for (int r = 0; r < left.lines.rowCount(); ++r)
            ids << left.lines.integer(r, u"ID"_s);
        // Removing only the first id is refused, because that list is not the one the room holds.
        QVERIFY_THROWS_EXCEPTION(Refusal, removeLeftoverConsumption(*m_db, u"0009"_s, ids.mid(0, 1)));
        // Returns the number of lines removed, 2, and logs one HISTORICO entry with the total.
        QCOMPARE(removeLeftoverConsumption(*m_db, u"0009"_s, ids), 2);
        QCOMPARE(count(u"select count(*) from CONSUMO where QUARTO = '0009'"_s), 0);
        QCOMPARE(count(u"select count(*) from HISTORICO where ACAO = 'CONSUMO ANTIGO 0009 EXCL. 26,00'"_s), 1);
        // With the leftovers gone, the check-in goes through.
        QCOMPARE(checkIn(*m_logon, u"0009"_s, QDate(2026, 12, 13), QTime(10, 0)).outcome, CheckInResult::Done);
        // Once the room holds a stay, its lines are not leftovers any more.
        QVERIFY_THROWS_EXCEPTION(Refusal, removeLeftoverConsumption(*m_db, u"0005"_s, {}));
    }
};

QTEST_GUILESS_MAIN(TestOneBill)
#include "test_onebill.moc"
