// The activity log kept by the database, embedded and through the server:
// every write the program makes to the logged tables leaves one entry with
// the operator of the connection and a short text, work rolled back leaves
// none, a write from outside the program is logged with the database user,
// and the viewer's query gives the newest entries first, at most 200,
// within a date range and for one operator.
#include "core/access/activitylog.h"
#include "core/access/login.h"
#include "core/app/database.h"
#include "core/app/money.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "core/stays/billingconfig.h"
#include "core/stays/consumption.h"
#include "core/stays/roomstate.h"
#include "support/modedatabases.h"
#include "support/testdb.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// The highest ID, or 0 when the log is empty (coalesce). It serves as a mark so that only entries
// written after it are examined.
int lastEntry(Database &db)
{
    return db.scalar(u"select coalesce(max(ID), 0) from HISTORICO"_s).toInt();
}

ResultSet entriesAfter(Database &db, int mark)
{
    // Ordered by ID, so the oldest new entry comes first.
    return db.select(u"select ID, HORA, OPERADOR, ACAO from HISTORICO where ID > :m order by ID"_s, {{"m", mark}});
}

} // namespace

class TestActivityLog : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;

    // Rows: every case on each engine.
    static void addCaseRows(const QList<std::tuple<const char *, QStringList, QStringList, QString>> &cases)
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("action");
        QTest::addColumn<QString>("expected");
        // The engine name is put in front of each row's name, so a failing row shows which
        // database it ran on.
        for (bool server : {false, true})
            for (const auto &[name, setup, action, expected] : cases)
                QTest::newRow(qPrintable((server ? u"server: "_s : u"embedded: "_s) + QString::fromLatin1(name)))
                    << server << setup << action << expected;
    }

private slots:
    void initTestCase() { m_dbs.open(); }
    void cleanupTestCase() { m_dbs.close(); }

    void eachActionLeavesOneEntry_data()
    {
        // 40 characters. The expected text keeps "PRODUTO 16 " (11 characters) plus 20 X's, cut at
        // 31, then adds " INCLUIDO" (9 characters), which makes exactly 40.
        const QString longName(40, u'X');
        // setup runs outside the measured window, action runs in one committed transaction, and an
        // empty expected text means no entry at all. The room cases set BLOQUEADO to 1, 2, 0 and
        // 3, which give CHECK-IN, LIMPEZA, LIVRE and MANUTENCAO. Amounts show with a decimal
        // comma, for example 68 gives 68,00.
        addCaseRows({
            {"check-in", {u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (105, '0005', 'A', 0)"_s},
             {u"update QUARTOS set BLOQUEADO = 1, NOTA = 7 where ID = 105"_s}, u"CHECK-IN APTO 0005"_s},
            {"closing leaves the room to clean",
             {u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (106, '0006', 'A', 1)"_s},
             {u"update QUARTOS set BLOQUEADO = 2, NOTA = null where ID = 106"_s}, u"LIMPEZA APTO 0006"_s},
            {"cleaned", {u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (107, '0007', 'A', 2)"_s},
             {u"update QUARTOS set BLOQUEADO = 0 where ID = 107"_s}, u"LIVRE APTO 0007"_s},
            {"maintenance", {u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (108, '0008', 'A', 0)"_s},
             {u"update QUARTOS set BLOQUEADO = 3 where ID = 108"_s}, u"MANUTENCAO APTO 0008"_s},
            {"room added", {}, {u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (109, '0009', 'A', 0)"_s},
             u"APTO 0009 INCLUIDO"_s},
            {"room edited", {u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (110, '0010', 'A', 0)"_s},
             {u"update QUARTOS set NOME = 'B', DIARIA = 90 where ID = 110"_s}, u"APTO 0010 ALTERADO"_s},
            {"room deleted", {u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (113, '0013', 'A', 0)"_s},
             {u"delete from QUARTOS where ID = 113"_s}, u"APTO 0013 EXCLUIDO"_s},
            {"closing", {},
             {u"insert into FINANCEIRO (ID, DATA, HISTORICO, ATENDENTE, VALOR, NOTA, CAIXA) "
               "values (gen_id(FINANCEIRO, 1), current_date, 'N:0012', 'ANA', 68, 12, 3)"_s},
             u"FECHAMENTO NOTA 0012 68,00"_s},
            {"cash opened", {u"update EMPRESA set CAIXA = 0"_s}, {u"update EMPRESA set CAIXA = 3"_s},
             u"CAIXA 0003 ABERTO"_s},
            {"cash closed", {u"update EMPRESA set CAIXA = 3"_s}, {u"update EMPRESA set CAIXA = 0"_s},
             u"CAIXA 0003 FECHADO"_s},
            {"stock entry", {},
             {u"insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA) values (gen_id(ESTFIC, 1), '12', "
               "current_date, 'COMPRA', 5)"_s},
             u"ESTOQUE PROD 12 ENTRADA 5,00"_s},
            {"stock exit", {},
             {u"insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA) values (gen_id(ESTFIC, 1), '12', "
               "current_date, 'PERDA', 1.5)"_s},
             u"ESTOQUE PROD 12 SAIDA 1,50"_s},
            {"closing's own stock exits are not logged apart", {},
             {u"insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL) values (gen_id(ESTFIC, 1), '12', "
               "current_date, 'Nota:12', 2, 12)"_s},
             QString()},
            {"product added", {},
             {u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (501, 12, 'AGUA', 3)"_s},
             u"PRODUTO 12 AGUA INCLUIDO"_s},
            {"product price", {u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (502, 14, 'SUCO', 3)"_s},
             {u"update PRODUTOS set VALOR = 4 where ID = 502"_s}, u"PRODUTO 14 SUCO ALTERADO"_s},
            {"product stock figures alone are not logged",
             {u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (503, 15, 'CHA', 3)"_s},
             {u"update PRODUTOS set ESTOQUE = 10, SAIDA = 2 where ID = 503"_s}, QString()},
            {"long name cut to the column", {},
             {u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (504, 16, '%1', 3)"_s.arg(longName)},
             (u"PRODUTO 16 "_s + longName).left(31) + u" INCLUIDO"_s},
            {"category", {}, {u"insert into CATEGORIA (ID, NOME, VALOR) values (601, 'LUXO', 80)"_s},
             u"CATEGORIA LUXO INCLUIDA"_s},
            {"user deleted", {u"insert into QUILLON (ID, NOME, SENHA, MASTER, SISTEMA) values (701, 'ANA', '1', 'N', 1)"_s},
             {u"delete from QUILLON where ID = 701"_s}, u"USUARIO ANA EXCLUIDO"_s},
            {"user's password", {u"insert into QUILLON (ID, NOME, SENHA, MASTER, SISTEMA) values (702, 'BIA', '1', 'N', 1)"_s},
             {u"update QUILLON set SENHA = '2' where ID = 702"_s}, u"USUARIO BIA ALTERADO"_s},
            {"payment form", {}, {u"insert into FORMAPAGA (ID, NOME) values (801, 'PIX')"_s},
             u"FORMA PAGTO PIX INCLUIDA"_s},
            {"reservation", {u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (111, '0011', 'A', 0)"_s},
             {u"insert into RESERVATION (ROOM_ID, GUEST_NAME, DATE_FROM, DATE_TO) "
               "values (111, 'JOSE', date '2026-12-14', date '2026-12-16')"_s},
             u"RESERVA APTO 0011 14/12 A 16/12"_s},
            {"reservation cancelled",
             {u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (112, '0012', 'A', 0)"_s,
              u"insert into RESERVATION (RES_ID, ROOM_ID, GUEST_NAME, DATE_FROM, DATE_TO) "
               "values (900, 112, 'JOSE', date '2026-12-14', date '2026-12-14')"_s},
             {u"update RESERVATION set STATUS = 'CANCELLED' where RES_ID = 900"_s}, u"RESERVA APTO 0012 14/12 CANCELADA"_s},
        });
    }
    void eachActionLeavesOneEntry()
    {
        QFETCH(bool, server);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, action);
        QFETCH(QString, expected);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        Database &db = *m_dbs.get(server);
        // The operator is set before any write, so each entry must carry ANA.
        db.setOperator(u"ANA"_s);
        for (const QString &sql : setup)
            db.exec(sql);
        // The mark is taken after setup, so entries that setup leaves are not counted.
        const int mark = lastEntry(db);
        {
            Transaction t(db);
            for (const QString &sql : action)
                db.exec(sql);
            t.commit();
        }
        const ResultSet rs = entriesAfter(db, mark);
        if (expected.isEmpty()) {
            QCOMPARE(rs.rowCount(), 0);
            return;
        }
        // Exactly one entry per action; a second entry from the same work fails here.
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, u"ACAO"_s), expected);
        QVERIFY(rs.text(0, u"ACAO"_s).size() <= 40);
        QCOMPARE(rs.text(0, u"OPERADOR"_s), u"ANA"_s);
        // HORA is read in its stored form and must be within two minutes of the local clock,
        // either way.
        const QDateTime at = QDateTime::fromString(rs.text(0, u"HORA"_s), u"yyyy-MM-dd HH:mm:ss"_s);
        QVERIFY2(at.isValid(), qPrintable(rs.text(0, u"HORA"_s)));
        QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 120);
    }

    // What a manager asks first, written by the program in the work's own
    // transaction: consumption lines charged and taken off, the cash's
    // amounts at opening and closing (and the difference), settings
    // changed. Each under the operator.
    void programLinesTellWhatHappened_data() { ModeDatabases::addRows(); }
    void programLinesTellWhatHappened()
    {
        VELLAMAR_FETCH_MODE();
        Database &db = *m_dbs.get(server);
        db.setOperator(u"ANA"_s);
        // Starting with CAIXA 0 means the cash is closed, so openCash below can open a new one.
        db.exec(u"update EMPRESA set CAIXA = 0"_s);
        db.exec(u"insert into CATEGORIA (ID, NOME, VALOR) values (620, 'LOG', 50)"_s);
        db.exec(u"insert into QUARTOS (ID, CODIGO, NOME, CATEGORIA, BLOQUEADO) values (120, '0020', 'V', 620, 0)"_s);
        db.exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (520, 77, 'CERVEJA LATA', 6.5)"_s);
        const int mark = lastEntry(db);

        QCOMPARE(stays::checkIn(db, u"0020"_s, QDate::currentDate(), QTime(10, 0)).outcome,
                 stays::CheckInResult::Done);
        const stays::StayKey stay = *stays::currentStay(db, u"0020"_s);
        // Two cans at 6,50. Adding them logs "+2"; deleting the line below logs "-2".
        stays::addConsumption(db, stay, u"CERVEJA LATA"_s, stays::ConsumptionEntry{77, 2, Money::fromCents(650)});
        const int line = variantInt(db.scalar(u"select first 1 ID from CONSUMO where QUARTO = '0020'"_s));
        QVERIFY(stays::deleteConsumptionLine(db, stay, line));
        // Opens with 50,00 and counts 45,00. No sale goes through this cash, so the expected
        // amount stays 50,00 and the difference is 45 - 50 = -5,00.
        const int caixa = openCash(db, Money::fromCents(5000), u"ANA"_s);
        closeCash(db, caixa, CashCount{Money::fromCents(4500), u"ANA"_s, std::nullopt});
        BillingConfig config = loadBillingConfig(db);
        // Steps through 0, 1, 2 so the value always differs from the stored one and a change is
        // logged.
        config.tolerancia = (config.tolerancia + 1) % 3;
        QVERIFY(config.contagemCega); // on until the owner turns it off
        config.contagemCega = false;
        saveBillingConfig(db, config);
        QVERIFY(!loadBillingConfig(db).contagemCega);
        QVERIFY(!blindCashCount(db, 1));

        const ResultSet rs = entriesAfter(db, mark);
        QStringList actions;
        for (int r = 0; r < rs.rowCount(); ++r) {
            actions << rs.text(r, u"ACAO"_s);
            QCOMPARE(rs.text(r, u"OPERADOR"_s), u"ANA"_s);
        }
        // The cash number padded to four digits, as in "CAIXA 0003" in the cases above.
        const QString c = fourDigits(caixa);
        // Only presence is checked, not order, because one piece of work may write more than one
        // entry.
        for (const QString &wanted :
             {u"CONS 0020 +2 CERVEJA LATA"_s, u"CONS 0020 -2 CERVEJA LATA"_s, u"CAIXA %1 VALOR INICIAL 50,00"_s.arg(c),
              u"CAIXA %1 ESPERADO 50,00"_s.arg(c), u"CAIXA %1 CONTADO 45,00 DIF -5,00"_s.arg(c)})
            QVERIFY2(actions.contains(wanted), qPrintable(wanted + u" not in: "_s + actions.join(u" | "_s)));
        QVERIFY2(!actions.filter(u"CONFIG TOLERANCIA"_s).isEmpty(), qPrintable(actions.join(u" | "_s)));
        QVERIFY2(actions.contains(u"CONFIG CONTAGEM CEGA NAO"_s), qPrintable(actions.join(u" | "_s)));
        // Saving the same settings again logs nothing.
        const int again = lastEntry(db);
        saveBillingConfig(db, config);
        QCOMPARE(entriesAfter(db, again).rowCount(), 0);
        // Removes the rows inserted here, because rolledBackActionLeavesNoEntry inserts room 120
        // again on the same database.
        db.exec(u"delete from QUARTOS where ID = 120"_s);
        db.exec(u"delete from CATEGORIA where ID = 620"_s);
        db.exec(u"delete from PRODUTOS where ID = 520"_s);
    }

    void rolledBackActionLeavesNoEntry_data() { ModeDatabases::addRows(); }
    void rolledBackActionLeavesNoEntry()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        Database &db = *m_dbs.get(server);
        db.setOperator(u"ANA"_s);
        db.exec(u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (120, '0020', 'A', 0)"_s);
        const int mark = lastEntry(db);
        {
            // The Transaction ends without commit. Both writes are undone, and their log entries
            // go with them.
            Transaction t(db);
            db.exec(u"update QUARTOS set BLOQUEADO = 1 where ID = 120"_s);
            db.exec(u"insert into FINANCEIRO (ID, NOTA, VALOR) values (gen_id(FINANCEIRO, 1), 20, 10)"_s);
            // no commit: the work is undone
        }
        QCOMPARE(entriesAfter(db, mark).rowCount(), 0);
        // This confirms that the room update itself was undone, not only its log entry.
        QCOMPARE(db.scalar(u"select BLOQUEADO from QUARTOS where ID = 120"_s).toInt(), 0);
    }

    void loginNamesTheOperatorAlsoAfterReconnect_data() { ModeDatabases::addRows(); }
    void loginNamesTheOperatorAlsoAfterReconnect()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        Database &db = *m_dbs.get(server);
        // The operator is cleared, so any name in the log must come from the login.
        db.setOperator(QString());
        db.exec(u"insert into QUILLON (ID, NOME, SENHA, MASTER, SISTEMA) values (710, 'Maria', 'abc', 'S', 2)"_s);
        Database &logon = db;
        LoginGate gate;
        LoginMatch match;
        // The login name is lower case, while the log must show the spelling stored in QUILLON,
        // "Maria".
        QCOMPARE(gate.confirm(logon, u"maria"_s, u"abc"_s, &match), LoginGate::Success);

        int mark = lastEntry(db);
        db.exec(u"update EMPRESA set CAIXA = 41"_s);
        ResultSet rs = entriesAfter(db, mark);
        // At least one entry is required, and the cash entry must be the last one.
        QVERIFY(rs.rowCount() >= 1);
        QCOMPARE(rs.text(rs.rowCount() - 1, u"OPERADOR"_s), u"Maria"_s);
        QCOMPARE(rs.text(rs.rowCount() - 1, u"ACAO"_s), u"CAIXA 0041 ABERTO"_s);

        // The operator's name must still be in place on a new session.
        db.reconnect();
        mark = lastEntry(db);
        db.exec(u"update EMPRESA set CAIXA = 0"_s);
        rs = entriesAfter(db, mark);
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, u"OPERADOR"_s), u"Maria"_s);
        // Closing writes the number of the cash that was open (41), not the new value 0.
        QCOMPARE(rs.text(0, u"ACAO"_s), u"CAIXA 0041 FECHADO"_s);
    }

    void writeOutsideTheProgramHasTheDatabaseUser_data() { ModeDatabases::addRows(); }
    void writeOutsideTheProgramHasTheDatabaseUser()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        Database &db = *m_dbs.get(server);
        db.setOperator(u"ANA"_s);
        // A connection that never logged in, as isql or a script would be.
        auto script = secondConnection(db);
        const int mark = lastEntry(db);
        script->exec(u"insert into FORMAPAGA (ID, NOME) values (820, 'CHEQUE')"_s);
        const ResultSet rs = entriesAfter(db, mark);
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, u"OPERADOR"_s), script->engineUser());
        QCOMPARE(rs.text(0, u"ACAO"_s), u"FORMA PAGTO CHEQUE INCLUIDA"_s);
    }

    void latestTwoHundredNewestFirst_data() { ModeDatabases::addRows(); }
    void latestTwoHundredNewestFirst()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        Database &db = *m_dbs.get(server);
        // With the log emptied, the 250 rows below are the only ones present.
        db.exec(u"delete from HISTORICO"_s);
        QCOMPARE(ActivityLog::latest(db).rowCount(), 0);
        {
            Transaction t(db);
            // HORA is not given, so it comes from the database.
            for (int i = 0; i < 250; ++i)
                db.exec(u"insert into HISTORICO (OPERADOR, ACAO) values ('ANA', :a)"_s, {{"a", u"ACAO %1"_s.arg(i)}});
            t.commit();
        }
        const ResultSet rs = ActivityLog::latest(db);
        QCOMPARE(rs.rowCount(), 200);
        QCOMPARE(rs.columns(), (QStringList{u"ID"_s, u"HORA"_s, u"OPERADOR"_s, u"ACAO"_s}));
        QCOMPARE(rs.text(0, u"ACAO"_s), u"ACAO 249"_s);
        // The 200 newest are 249 down to 249 - 199 = 50, and entries 0 to 49 are left out.
        QCOMPARE(rs.text(199, u"ACAO"_s), u"ACAO 50"_s);
        for (int r = 1; r < rs.rowCount(); ++r)
            QVERIFY(rs.integer(r - 1, u"ID"_s) > rs.integer(r, u"ID"_s));
        // The viewer shows HORA as day/month/year, not in the stored year-first form.
        QVERIFY(QDateTime::fromString(rs.text(0, u"HORA"_s), u"dd/MM/yyyy HH:mm:ss"_s).isValid());
    }

    void filtersByDaysAndOperator_data() { ModeDatabases::addRows(); }
    void filtersByDaysAndOperator()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        Database &db = *m_dbs.get(server);
        db.exec(u"delete from HISTORICO"_s);
        const auto put = [&](const char *hora, const char *op, const char *acao) {
            db.exec(u"insert into HISTORICO (HORA, OPERADOR, ACAO) values (:h, :o, :a)"_s,
                    {{"h", QString::fromLatin1(hora)}, {"o", QString::fromLatin1(op)}, {"a", QString::fromLatin1(acao)}});
        };
        // Four entries placed on either side of midnight, to test the edges of the date range.
        put("2026-12-01 23:59:59", "ANA", "A1");
        put("2026-12-02 00:00:00", "BIA", "B2");
        put("2026-12-02 18:30:00", "ANA", "A2");
        put("2026-12-03 00:00:00", "ANA", "A3");
        const auto acoes = [&](const ActivityFilter &f) {
            const ResultSet rs = ActivityLog::latest(db, f);
            QStringList out;
            for (int r = 0; r < rs.rowCount(); ++r)
                out << rs.text(r, u"ACAO"_s);
            return out;
        };
        QCOMPARE(acoes({}), (QStringList{u"A3"_s, u"A2"_s, u"B2"_s, u"A1"_s}));
        // A one-day range includes 00:00:00 and 18:30 on that day. It excludes 23:59:59 the day
        // before and 00:00:00 the day after.
        QCOMPARE(acoes({QDate(2026, 12, 2), QDate(2026, 12, 2), {}}), (QStringList{u"A2"_s, u"B2"_s}));
        // The operator is trimmed and compared without case, and with no end date everything from
        // the start day on is kept.
        QCOMPARE(acoes({QDate(2026, 12, 2), {}, u" ana "_s}), (QStringList{u"A3"_s, u"A2"_s}));
        QCOMPARE(acoes({{}, QDate(2026, 12, 1), {}}), (QStringList{u"A1"_s}));
        // An operator with no entries gives an empty list.
        QCOMPARE(acoes({{}, {}, u"CIDA"_s}), QStringList());
        // Each operator appears once, in alphabetical order.
        QCOMPARE(ActivityLog::operators(db), (QStringList{u"ANA"_s, u"BIA"_s}));
        QCOMPARE(ActivityLog::displayTime(u"2026-12-02 18:30:00"_s), u"02/12/2026 18:30:00"_s);
    }
};

QTEST_GUILESS_MAIN(TestActivityLog)
#include "test_activitylog.moc"
