// The base schema, the start-up upgrade and the character set, on real
// Firebird databases (embedded files, and the test server).
#include "core/app/database.h"
#include "core/app/firebird.h"
#include "core/app/home.h"
#include "core/app/schema.h"
#include "support/testdb.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Looks the column up in Firebird's rdb$relation_fields; unquoted names are stored in upper case,
// so callers pass them that way.
bool hasColumn(Database &db, const QString &table, const QString &column)
{
    return !db.select(u"select 1 from rdb$relation_fields where rdb$relation_name = :t and rdb$field_name = :c"_s,
                      {{"t", table}, {"c", column}})
                .isEmpty();
}

// True when rdb$generators has a generator of that name.
bool hasGenerator(Database &db, const QString &name)
{
    return !db.select(u"select 1 from rdb$generators where rdb$generator_name = :g"_s, {{"g", name}}).isEmpty();
}

// An "old" database: the base schema less what the test names.
std::unique_ptr<Database> oldDatabase(const TempHome &home, const QStringList &dropStatements)
{
    // The drops run in list order on a complete schema, so triggers must come before the table
    // they belong to, as dropReservation lists them.
    auto db = freshDatabase(home);
    for (const QString &sql : dropStatements)
        db->exec(sql);
    return db;
}

const QStringList dropReservation = {u"DROP TRIGGER AIUD_RESERVATION_AVISO"_s, u"DROP TRIGGER BI_RESERVATION"_s, u"DROP TABLE RESERVATION"_s,
                                     u"DROP GENERATOR GEN_RESERVATION_ID"_s};

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    // Comments are dropped, SET TERM switches the terminator so the trigger body with its inner
    // semicolons stays one statement, the SET TERM lines yield no statements, and terminators are
    // stripped, which leaves three.
    void scriptSplitting()
    {
        const QStringList s = splitSqlScript(
            u"/* c */ CREATE TABLE A (X INTEGER);\n-- note\nSET TERM ^ ;\nCREATE TRIGGER T FOR A AS\nBEGIN\n  X = 1;\nEND^\nSET TERM ; ^\nINSERT INTO A VALUES (1);\n"_s);
        QCOMPARE(s.size(), 3);
        QCOMPARE(s.at(0), u"CREATE TABLE A (X INTEGER)"_s);
        QVERIFY(s.at(1).startsWith(u"CREATE TRIGGER T"_s));
        QVERIFY(s.at(1).contains(u"X = 1;"_s));
        QCOMPARE(s.at(2), u"INSERT INTO A VALUES (1)"_s);
    }

    void freshDatabaseHasEverything()
    {
        TempHome home;
        // ensureLocalDatabase returns true when it created the file and false when the file was
        // already there.
        QVERIFY(ensureLocalDatabase(home.databaseFile()));
        QVERIFY(QFile::exists(home.databaseFile()));
        QVERIFY(!ensureLocalDatabase(home.databaseFile())); // second start: untouched

        Database db;
        db.open(home.databaseFile());
        // A spot check of columns across the base tables, including RESERVATION.
        const std::pair<const char *, const char *> columns[] = {
            {"EMPRESA", "TOLERANCA"}, {"EMPRESA", "IMPRESSORA"}, {"EMPRESA", "CAIXA"},
            {"QUARTOS", "BLOQUEADO"}, {"QUARTOS", "INICIAHORA"}, {"QUARTOS", "NOTA"},
            {"CATEGORIA", "ADCIONAL"}, {"CONSUMO", "QUANT"}, {"CAIXA", "ATEND"},
            {"FINANCEIRO", "PERMANENCIA"}, {"FINANCEIRO", "TIPO"}, {"PRODUTOS", "ESTGERAL"},
            {"PRODUTOS", "CODBARRA"}, {"TIPOS", "NOME"}, {"ESTFIC", "NFISCAL"}, {"ESTFIC", "CUSTO"},
            {"FORNECEDOR", "CONTATO"}, {"CLIENTES", "NACIONALIDADE"}, {"TIPORESERVA", "COMISSAO"},
            {"FORMAPAGA", "CD"}, {"QUILLON", "SISTEMA"}, {"RESERVA", "CRIANCAS"}, {"SERVICOS", "DATA"},
            {"HISTORICO", "ACAO"}, {"GERAID", "ID"}, {"RESERVATION", "CREATED_AT"},
        };
        for (const auto &[t, c] : columns)
            QVERIFY2(hasColumn(db, QString::fromLatin1(t), QString::fromLatin1(c)), t);
        for (const char *g : {"CAIXA", "FINANCEIRO", "CONSUMO", "ESTFIC", "RESERVA", "SENHA", "CLIENTES",
                              "PRODUTOS", "FORNECEDOR", "TIPOS", "TIPORESERVA", "CATEGORIA", "FORMAPAGA",
                              "GEN_RESERVATION_ID"})
            QVERIFY2(hasGenerator(db, QString::fromLatin1(g)), g);

        // The base script seeds one EMPRESA row and one GERAID row, and EMPRESA.CAIXA starts at 0.
        QCOMPARE(db.select(u"select * from EMPRESA"_s).rowCount(), 1);
        QCOMPARE(db.select(u"select * from GERAID"_s).rowCount(), 1);
        QCOMPARE(db.select(u"select CAIXA from EMPRESA"_s).integer(0, u"CAIXA"_s), 0);

        // The upgrade finds nothing to do, twice.
        QVERIFY(runUpgrade(db).definitions.isEmpty());
        QVERIFY(runUpgrade(db).definitions.isEmpty());
    }

    void roomIdIsFilledOnInsert()
    {
        TempHome home;
        auto db = freshDatabase(home);
        // No ID is given; the trigger fills IDs 1 and 2 in insert order.
        db->exec(u"insert into quartos (codigo, nome) values ('0001', 'A')"_s);
        db->exec(u"insert into quartos (codigo, nome) values ('0002', 'B')"_s);
        const ResultSet rs = db->select(u"select id, codigo from quartos order by codigo"_s);
        QCOMPARE(rs.integer(0, u"ID"_s), 1);
        QCOMPARE(rs.integer(1, u"ID"_s), 2);
    }

    void portugueseTextRoundTrips()
    {
        TempHome home;
        auto db = freshDatabase(home);
        const QString text = u"ATENÇÃO Manutenção"_s;
        // Ç and Ã must come back unchanged through the database's character set.
        db->exec(u"insert into historico (id, acao) values (1, :a)"_s, {{"a", text}});
        QCOMPARE(db->select(u"select acao from historico"_s).text(0, u"ACAO"_s), text);
        // Too long for the column: refused with a clear message, never cut.
        try {
            db->exec(u"insert into historico (id, operador) values (2, :o)"_s, {{"o", QString(16, u'Ç')}});
            QFAIL("a 16-character operator must not fit VARCHAR(15)");
        } catch (const DbError &e) {
            QVERIFY(e.userMessage().contains(u"maior do que o campo"_s));
        }
        // One row: the refused insert left nothing behind.
        QCOMPARE(db->select(u"select * from historico"_s).rowCount(), 1);
    }

    void moneyKeepsItsCents()
    {
        TempHome home;
        auto db = freshDatabase(home);
        db->exec(u"insert into financeiro (id, valor) values (1, :v)"_s, {{"v", 123456.78}});
        // Quantity and value columns must keep a fractional quantity and a sub-real amount as they
        // were written.
        db->exec(u"insert into consumo (id, quant, valor) values (1, :q, :v)"_s, {{"q", 3.456}, {"v", 0.1}});
        QCOMPARE(db->select(u"select valor from financeiro"_s).number(0, u"VALOR"_s), 123456.78);
        const ResultSet c = db->select(u"select quant, valor from consumo"_s);
        QCOMPARE(c.number(0, u"QUANT"_s), 3.456);
        QCOMPARE(c.number(0, u"VALOR"_s), 0.1);
    }

    void localDatabaseAppearsOnlyWhenComplete()
    {
        // A creation cut short earlier left its partial file behind: it is
        // made again, and only the finished database carries the name.
        TempHome home;
        // The creation works on a file named after the target plus ".criando"; a stale one is
        // planted here.
        const QString partial = home.databaseFile() + u".criando"_s;
        QFile stale(partial);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("not a database");
        stale.close();
        QVERIFY(ensureLocalDatabase(home.databaseFile()));
        QVERIFY(!QFile::exists(partial));
        Database db;
        db.open(home.databaseFile());
        QCOMPARE(db.select(u"select * from empresa"_s).rowCount(), 1);
        db.close();
        QVERIFY(!ensureLocalDatabase(home.databaseFile()));
    }

    void upgradeAddsOnlyWhatIsMissing_data()
    {
        // drops make the old database; expected is the exact ordered list of definitions the
        // upgrade runs; stopped is whether the column steps ended early.
        QTest::addColumn<QStringList>("drops");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("only ADCIONAL missing")
            << QStringList{u"ALTER TABLE CATEGORIA DROP ADCIONAL"_s}
            << QStringList{u"ALTER TABLE CATEGORIA ADD ADCIONAL DOUBLE PRECISION"_s} << false;
        QTest::newRow("all three missing")
            << QStringList{u"ALTER TABLE CATEGORIA DROP ADCIONAL"_s, u"ALTER TABLE EMPRESA DROP TOLERANCA"_s,
                           u"ALTER TABLE FINANCEIRO DROP PERMANENCIA"_s}
            << QStringList{u"ALTER TABLE CATEGORIA ADD ADCIONAL DOUBLE PRECISION"_s,
                           u"ALTER TABLE EMPRESA ADD TOLERANCA INTEGER"_s,
                           u"ALTER TABLE FINANCEIRO ADD PERMANENCIA VARCHAR(38)"_s}
            << false;
        // No EMPRESA: the failed second step ends the column steps, so
        // PERMANENCIA is not added although FINANCEIRO exists.
        QTest::newRow("no EMPRESA table")
            << QStringList{u"ALTER TABLE CATEGORIA DROP ADCIONAL"_s, u"DROP TABLE EMPRESA"_s,
                           u"ALTER TABLE FINANCEIRO DROP PERMANENCIA"_s}
            << QStringList{u"ALTER TABLE CATEGORIA ADD ADCIONAL DOUBLE PRECISION"_s,
                           u"ALTER TABLE EMPRESA ADD TOLERANCA INTEGER"_s}
            << true;
    }
    // runUpgrade reports the definitions it ran and whether the column steps stopped. ADCIONAL,
    // the first step, is restored in each row, while PERMANENCIA returns only when the steps did
    // not stop.
    void upgradeAddsOnlyWhatIsMissing()
    {
        QFETCH(QStringList, drops);
        QFETCH(QStringList, expected);
        QFETCH(bool, stopped);
        TempHome home;
        auto db = oldDatabase(home, drops);
        const UpgradeReport r = runUpgrade(*db);
        QCOMPARE(r.definitions, expected);
        QCOMPARE(r.columnStepsStopped, stopped);
        QVERIFY(hasColumn(*db, u"CATEGORIA"_s, u"ADCIONAL"_s));
        QCOMPARE(hasColumn(*db, u"FINANCEIRO"_s, u"PERMANENCIA"_s), !stopped);
    }

    void upgradeCreatesTheReservationTable()
    {
        TempHome home;
        // The drop removes the table, its two triggers and its generator.
        auto db = oldDatabase(home, dropReservation);
        const UpgradeReport r = runUpgrade(*db);
        // The table's triggers went with it and come back: its key, the one
        // that tells other workstations' maps, and its activity log.
        QCOMPARE(r.definitions.size(), 7);
        QCOMPARE(r.definitions.filter(u"CREATE TRIGGER AIUD_RESERVATION_LOG"_s).size(), 1);
        // The generator and its reset come first, then the table, its key trigger and its index;
        // the two other triggers are found by name wherever they fall.
        QCOMPARE(r.definitions.at(0), u"CREATE GENERATOR GEN_RESERVATION_ID"_s);
        QCOMPARE(r.definitions.at(1), u"SET GENERATOR GEN_RESERVATION_ID TO 0"_s);
        QVERIFY(r.definitions.at(2).startsWith(u"CREATE TABLE RESERVATION"_s));
        QVERIFY(r.definitions.at(3).startsWith(u"CREATE TRIGGER BI_RESERVATION"_s));
        QVERIFY(r.definitions.at(4).startsWith(u"CREATE INDEX IDX_RESERVATION_ROOM"_s));
        QCOMPARE(r.definitions.filter(u"CREATE TRIGGER AIUD_RESERVATION_AVISO"_s).size(), 1);

        // Neither insert gives res_id. The first also leaves out status and reads back ACTIVE with
        // CREATED_AT filled; the second keeps the CANCELED it was given.
        db->exec(u"insert into reservation (room_id, guest_name, date_from, date_to) values (1, 'A', :f, :t)"_s,
                 {{"f", QDate(2026, 12, 1)}, {"t", QDate(2026, 12, 3)}});
        db->exec(u"insert into reservation (room_id, date_from, date_to, status) values (2, :f, :t, 'CANCELED')"_s,
                 {{"f", QDate(2026, 12, 1)}, {"t", QDate(2026, 12, 3)}});
        const ResultSet rs = db->select(u"select res_id, status, created_at from reservation order by res_id"_s);
        QCOMPARE(rs.integer(0, u"RES_ID"_s), 1);
        QCOMPARE(rs.text(0, u"STATUS"_s), u"ACTIVE"_s);
        QVERIFY(!rs.isNull(0, u"CREATED_AT"_s));
        QCOMPARE(rs.integer(1, u"RES_ID"_s), 2);
        QCOMPARE(rs.text(1, u"STATUS"_s), u"CANCELED"_s);
        QVERIFY(runUpgrade(*db).definitions.isEmpty());
    }

    // A trigger the script changed since a database got it (the
    // reservation log, now telling a check-in from a cancellation) is
    // replaced once by the script's body; the next start leaves it.
    void changedTriggerIsReplacedOnce()
    {
        TempHome home;
        auto db = freshDatabase(home);
        // Replaces the log trigger with an empty body; the upgrade sees that the body differs from
        // the script's and rewrites it.
        db->exec(u"CREATE OR ALTER TRIGGER AIUD_RESERVATION_LOG FOR RESERVATION ACTIVE AFTER INSERT OR UPDATE OR "
                 "DELETE POSITION 30 AS BEGIN END"_s);
        const UpgradeReport r = runUpgrade(*db);
        QCOMPARE(r.definitions.size(), 1);
        QVERIFY(r.definitions.at(0).startsWith(u"CREATE OR ALTER TRIGGER AIUD_RESERVATION_LOG"_s));
        QVERIFY(r.problems.isEmpty());
        QVERIFY(db->scalar(u"select RDB$TRIGGER_SOURCE from RDB$TRIGGERS where RDB$TRIGGER_NAME = "
                           "'AIUD_RESERVATION_LOG'"_s)
                    .toString()
                    .contains(u"'USED'"_s));
        // Once replaced, the trigger matches the script, so a second start runs nothing.
        QVERIFY(runUpgrade(*db).definitions.isEmpty());
    }

    void failedReservationStepIsReported()
    {
        // The generator is left behind without its table: CREATE GENERATOR
        // is refused and the upgrade must say so.
        TempHome home;
        // GEN_RESERVATION_ID stays while the table goes, so the upgrade's CREATE GENERATOR is
        // refused and runUpgrade throws UpgradeError.
        auto db = oldDatabase(home, {u"DROP TRIGGER BI_RESERVATION"_s, u"DROP TABLE RESERVATION"_s});
        QVERIFY_THROWS_EXCEPTION(UpgradeError, runUpgrade(*db));
    }

    void oldFloatColumnsStillWork()
    {
        // Existing databases have single-precision columns; reads round on
        // display but the program must not choke on them.
        TempHome home;
        auto db = freshDatabase(home);
        // Recreating CATEGORIA with FLOAT columns mimics an existing database; the values are read
        // through number() and compared in cents via qRound(x * 100).
        db->exec(u"recreate table categoria (id integer not null, nome varchar(40), valor float, adcional float)"_s);
        db->exec(u"insert into categoria values (1, 'LUXO', 12.3, 4.1)"_s);
        const ResultSet rs = db->select(u"select valor, adcional from categoria"_s);
        QCOMPARE(qRound(rs.number(0, u"VALOR"_s) * 100), 1230);
        QCOMPARE(qRound(rs.number(0, u"ADCIONAL"_s) * 100), 410);
    }

    void serverDatabase()
    {
        VELLAMAR_REQUIRE_SERVER();
        // Created through the server by the program's own creation code
        // (freshDatabase hands out copies of an embedded one).
        TempHome home;
        // databaseLocation joins the server name and the path; the check below expects the result
        // to start with the server name and a colon.
        const QString location = databaseLocation(testServer(), home.databaseFile());
        createDatabase(location);
        auto db = std::make_unique<Database>();
        db->open(location);
        createBaseSchema(*db);
        QVERIFY(db->location().startsWith(testServer() + u":"_s));
        QVERIFY(runUpgrade(*db).definitions.isEmpty());
        db->exec(u"update empresa set empresa = :n"_s, {{"n", u"POUSADA ÇÃO"_s}});
        // A second connection reads the accented name the first one wrote, which shows both the
        // server character set and that the update is visible outside the first connection.
        auto other = secondConnection(*db);
        QCOMPARE(other->select(u"select empresa from empresa"_s).text(0, u"EMPRESA"_s), u"POUSADA ÇÃO"_s);
    }

    void missingLocalFileCannotBeOpened()
    {
        TempHome home;
        Database db;
        try {
            db.open(home.databaseFile());
            QFAIL("a missing file must not open");
        } catch (const DbError &e) {
            // A failed open carries both a message for the operator and the engine's own text.
            QVERIFY(!e.userMessage().isEmpty());
            QVERIFY(!e.engineText().isEmpty());
        }
    }

    void secondProcessOnTheSameFile()
    {
        // The embedded engine lets one process hold a file. Another process
        // (this test binary again) must be told in Portuguese.
        TempHome home;
        auto db = freshDatabase(home);
        QProcess other;
        // Runs this binary again in its --try-open mode; it waits up to 30 seconds, then expects
        // exit code 1 and the "already open" message on standard output.
        other.start(QCoreApplication::applicationFilePath(), {u"--try-open"_s, home.databaseFile()});
        QVERIFY(other.waitForFinished(30000));
        const QString out = QString::fromUtf8(other.readAllStandardOutput());
        QCOMPARE(other.exitCode(), 1);
        QVERIFY2(out.contains(u"já está aberto"_s), qPrintable(out));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--try-open") == 0) {
        try {
            Database db;
            db.open(QString::fromLocal8Bit(argv[2]));
            return 0;
        } catch (const DbError &e) {
            QTextStream(stdout) << e.userMessage() << '\n';
            return 1;
        }
    }
    TestSchema t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_schema.moc"
