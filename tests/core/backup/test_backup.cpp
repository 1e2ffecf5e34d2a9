// Backups and restores on real databases, embedded and through the test
// server: a backup made by the core routine and by `vellamar --backup`,
// restored by `vellamar --restore` into a new home, gives the same board
// and the same cash reports; a broken backup or another workstation still
// connected leaves the database in use untouched. The commands are given
// the name and password of a user with full access (see the security suite
// for what happens without).
#include "core/app/money.h"
#include "core/app/companyrow.h"
#include "core/access/firstrun.h"
#include "core/backup/backup.h"
#include "core/backup/backupcommand.h"
#include "core/app/home.h"
#include "core/app/database.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "core/cash/cashreport.h"
#include "core/main/board.h"
#include "core/stays/closing.h"
#include "core/stays/consumption.h"
#include "core/stays/roomstate.h"
#include "support/dbfixture.h"
#include "support/headlessprogram.h"
#include "support/testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// An empty server string means the embedded database in the home folder; otherwise it is the test
// server's address.
QString serverOf(bool server)
{
    return server ? testServer() : QString();
}

void pointHomeAt(const TempHome &home, const QString &server)
{
    // Embedded homes need no settings file, so one is written only for the server mode.
    if (!server.isEmpty())
        writeSettingsFile(home.settingsFile(), server);
}

// A house at work: the demonstration registries, a cash movement with one
// closed account (a product sold), one room occupied, one reserved today.
void fillHouse(Database &db)
{
    // Sets up the company and its first user through the first-run routine. The selects below rely
    // on it having created at least three rooms and one product.
    FirstRunData data{u"Pousada Teste"_s, u"Rua A, 1"_s, u"Paraty"_s, u"RJ"_s, u"ana"_s, u"123"_s, u"123"_s, true};
    writeFirstRun(db, data);
    Database &logon = db;
    const ResultSet rooms = db.select(u"select first 3 codigo from quartos order by codigo"_s);
    const ResultSet product = db.select(u"select first 1 codigo, nome, valor from produtos order by id"_s);
    // QVERIFY in a void helper only returns from the helper, so each caller checks
    // QTest::currentTestFailed before going on.
    QVERIFY(rooms.rowCount() == 3 && product.rowCount() == 1);
    const QString a = rooms.text(0, u"CODIGO"_s), b = rooms.text(1, u"CODIGO"_s);

    // The cash movement is opened before any check-in, with 50 reais by ANA.
    openCash(logon, 50_reais, u"ANA"_s);
    const stays::CheckInResult in = stays::checkIn(logon, a, QDate::currentDate(), QTime(10, 5));
    QCOMPARE(in.outcome, stays::CheckInResult::Done);
    // Two units at 7,50 each go on the stay of room a before its account is closed.
    stays::addConsumption(db, *stays::currentStay(db, a), product.text(0, u"NOME"_s),
                          stays::ConsumptionEntry{product.integer(0, u"CODIGO"_s), 2, 7.5_reais});
    stays::ClosingInput close;
    close.code = a;
    // The stay text matches the 10:05 check-in above.
    close.stayText = u"Permanencia : 10:05 a 12:20"_s;
    close.noteText = fourDigits(in.nota);
    // The 60,00 paid here is what the snapshot later shows as "caixa 1 geral 60".
    close.amount = 60.0_reais;
    // The first payment form the database lists, or a default value when it lists none.
    close.form = stays::paymentForms(logon).value(0);
    close.operatorName = u"ANA"_s;
    stays::closeAccount(logon, close);
    // Room b stays checked in, so the board has an occupied room beside the closed one.
    QCOMPARE(stays::checkIn(logon, b, QDate::currentDate(), QTime(11, 0)).outcome, stays::CheckInResult::Done);
    // The third room gets a reservation from today to tomorrow, which gives a board row with
    // reservedToday set.
    db.exec(u"insert into RESERVATION (ROOM_ID, GUEST_NAME, DATE_FROM, DATE_TO) "
            "select ID, 'JOAO', current_date, current_date + 1 from QUARTOS where CODIGO = :c"_s,
            {{"c", rooms.text(2, u"CODIGO"_s)}});
}

// Cells are joined with "|" and rows with newlines, so two result sets compare equal exactly when
// their text does.
QString rowsText(const ResultSet &rs)
{
    QStringList lines;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (const QVariant &v : rs.row(r))
            cells << variantText(v);
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

// What the board and the cash reports show of a database.
QStringList snapshot(Database &db)
{
    Database &logon = db;
    // Room lines come first, then, for each cash movement in ID order, its total line and its two
    // report tables.
    QStringList out;
    for (const BoardRoom &r : readBoardRooms(logon))
        out << u"quarto %1 %2 %3 %4"_s.arg(r.codigo, variantText(r.bloqueado), r.categoria).arg(r.reservedToday);
    // The CAIXA column of the company row is passed to every report as the open movement.
    const int open = companyRow(logon).integer(0, u"CAIXA"_s);
    const ResultSet movements = db.select(u"select ID from CAIXA order by ID"_s);
    for (int i = 0; i < movements.rowCount(); ++i) {
        const int id = movements.integer(i, u"ID"_s);
        const CashReportData d = cashReport(db, id, open);
        out << u"caixa %1 geral %2"_s.arg(id).arg(d.geral.text()) << rowsText(d.caixa)
            << rowsText(d.fechamento);
    }
    return out;
}

QStringList snapshotOf(const fbservice::Target &target)
{
    // Opens its own connection at the target's location, so the snapshot reads what a fresh
    // workstation would see after a restore.
    Database db;
    db.open(target.location());
    return snapshot(db);
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, so callers check for non-empty where that
    // matters.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// Files left beside the database by a restore.
QStringList leftovers(const QString &home)
{
    // Matches the restore's new and previous files and the test's scratch files, only directly in
    // the home folder.
    return QDir(home).entryList({u"*.novo-*"_s, u"*.antes-*"_s, u"vellamar-teste-*"_s}, QDir::Files);
}

// The name and password of the house's user with full access, as the
// backup and restore commands read them.
constexpr char kAna[] = "ANA\n123\n";

void addAna(Database &db)
{
    // Gives a fixture without first-run data the user whose name and password kAna feeds to the
    // commands.
    db.exec(u"insert into QUILLON (ID, NOME, SENHA, MASTER, SISTEMA) values (1, 'ANA', '123', 'N', 0)"_s);
}

// A port where nothing listens (a privileged one no test server uses).
int closedPort()
{
    // Port 9, where no test server listens.
    return 9;
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    // Shared by the data functions of every test that runs once embedded and once through the
    // server.
    void modes_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }

    void backupRestoredIntoNewHomeGivesSameBoardAndCash_data() { modes_data(); }
    void backupRestoredIntoNewHomeGivesSameBoardAndCash()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        LogonFixture src(serverOf(server));
        pointHomeAt(src.home, serverOf(server));
        fillHouse(*src.db);
        // fillHouse returns early on a failed check, so the test stops here rather than snapshot a
        // half-filled house.
        if (QTest::currentTestFailed())
            return;
        const QStringList before = snapshot(*src.db);
        // The house really is at work: a room occupied, one waiting for
        // cleaning, one reserved today, a movement with a product sold.
        const QString seen = before.join(u'\n');
        // The three patterns match, per the test's comment, the occupied room not reserved today,
        // the room waiting for cleaning, and the free room reserved today.
        QVERIFY2(seen.contains(QRegularExpression(u"^quarto \\d+ 1 .* 0$"_s, QRegularExpression::MultilineOption)), qPrintable(seen));
        QVERIFY2(seen.contains(QRegularExpression(u"quarto \\d+ 2 "_s)), qPrintable(seen));
        QVERIFY2(seen.contains(QRegularExpression(u"^quarto \\d+ 0 .* 1$"_s, QRegularExpression::MultilineOption)), qPrintable(seen));
        QVERIFY2(seen.contains(u"caixa 1 geral 60"_s), qPrintable(seen));

        // The core routine, with the database open (as the program has it).
        int calls = 0;
        int lastPercent = -1;
        bool monotonic = true;
        // Each progress report bumps the count and checks that the percentage never goes down; the
        // last one must be 100.
        const BackupResult core = makeBackup(targetForHome(src.home.path()), src.home.path(), {},
                                             [&](const BackupProgress &p) {
                                                 ++calls;
                                                 monotonic = monotonic && p.percent() >= lastPercent;
                                                 lastPercent = p.percent();
                                             });
        QVERIFY(QFile::exists(core.file));
        QVERIFY(core.size > 0);
        QCOMPARE(QFileInfo(core.file).size(), core.size);
        // Without a chosen file, the backup lands in the home's backups folder.
        QCOMPARE(QFileInfo(core.file).absolutePath(), QFileInfo(backupsFolder(src.home.path())).absoluteFilePath());
        QVERIFY(QFileInfo(core.file).fileName().startsWith(u"vellamar-"_s));
        QVERIFY(calls >= 2);
        QVERIFY(monotonic);
        QCOMPARE(lastPercent, 100);
        QVERIFY2(core.message().contains(QDir::toNativeSeparators(core.file)), qPrintable(core.message()));
        // The size in the message uses pt-BR digit grouping followed by " bytes".
        QVERIFY(core.message().contains(ptBR().toString(core.size) + u" bytes"_s));

        // The program's --backup: the embedded engine lets one process hold
        // the file, so this one lets go first.
        src.db->close();
        // kAna is fed as standard input: the name on the first line, the password on the second.
        const Run b = runProgram({u"--home"_s, src.home.path(), u"--backup"_s}, kAna);
        QVERIFY2(b.code == backupexit::Ok, qPrintable(describe(b)));
        const QList<BackupFile> made = listBackups(src.home.path());
        // One file from the core routine and one from the command; the command's is the one whose
        // path differs from core.file.
        QCOMPARE(made.size(), 2);
        QString command;
        for (const BackupFile &f : made) {
            if (f.path != QFileInfo(core.file).absoluteFilePath())
                command = f.path;
        }
        QVERIFY(!command.isEmpty());
        QVERIFY2(b.out.contains(QDir::toNativeSeparators(command)) && b.out.contains(u"Tamanho:"_s), qPrintable(b.out));

        // Each backup is restored into its own fresh home, and both must give the snapshot taken
        // before.
        for (const QString &file : {core.file, command}) {
            TempHome dst;
            pointHomeAt(dst, serverOf(server));
            // A home without a database: the backup's own users decide.
            const Run r = runProgram({u"--home"_s, dst.path(), u"--restore"_s, file}, kAna);
            QVERIFY2(r.code == backupexit::Ok, qPrintable(describe(r)));
            QVERIFY2(r.out.contains(u"restaurado"_s), qPrintable(r.out));
            QVERIFY(QFile::exists(dst.databaseFile()));
            // A successful restore leaves neither the new nor the previous file beside the
            // database.
            QVERIFY2(leftovers(dst.path()).isEmpty(), qPrintable(leftovers(dst.path()).join(u' ')));
            QCOMPARE(snapshotOf(targetForHome(dst.path())), before);
        }
    }

    void restoreKeepsTheOldFileBeside_data() { modes_data(); }
    void restoreKeepsTheOldFileBeside()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        LogonFixture src(serverOf(server));
        fillHouse(*src.db);
        if (QTest::currentTestFailed())
            return;
        const QStringList before = snapshot(*src.db);
        // The source is addressed by its database location instead of the home's settings.
        const fbservice::Target from = targetForLocation(src.db->location(), src.home.path());
        const BackupResult backup = makeBackup(from, src.home.path());

        LogonFixture dst(serverOf(server));
        pointHomeAt(dst.home, serverOf(server));
        // A marker row that only the destination's old database has, used later to recognise the
        // kept previous file.
        dst.db->exec(u"insert into FORMAPAGA (ID, NOME) values (77, 'FORMA ANTIGA')"_s);
        // Closed so the restore can swap the file; the hash is taken after the close.
        dst.db->close();
        const QByteArray oldHash = fileHash(dst.home.databaseFile());

        QList<BackupProgress::Phase> phases;
        const RestoreResult r = restoreBackup(targetForHome(dst.home.path()), backup.file,
                                              [&](const BackupProgress &p) {
                                                  // Only changes of phase are recorded, so repeated
                                                  // reports of one phase collapse into one entry and
                                                  // the exact order can be compared.
                                                  if (phases.isEmpty() || phases.last() != p.phase)
                                                      phases << p.phase;
                                              });
        QCOMPARE(phases, (QList<BackupProgress::Phase>{BackupProgress::Restoring, BackupProgress::Checking,
                                                       BackupProgress::Swapping, BackupProgress::Done}));
        QCOMPARE(r.database, dst.home.databaseFile());
        // The previous database is kept beside the new one, named with "antes-" and today's date.
        QVERIFY(QFileInfo(r.previous).fileName().startsWith(u"DBVellamar.FDB.antes-"_s
                                                           + QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
        QVERIFY(r.message().contains(r.previous));
        QCOMPARE(snapshotOf(targetForHome(dst.home.path())), before);

        // The old file, beside, is the old database and opens again.
        Database old;
        // Opened through the same server setting as the home, by the path the restore reported.
        old.open(fbservice::Target{serverOf(server), r.previous}.location());
        QCOMPARE(old.scalar(u"select NOME from FORMAPAGA where ID = 77"_s).toString(), u"FORMA ANTIGA"_s);
        old.close();
        QCOMPARE(QDir(dst.home.path()).entryList({u"*.novo-*"_s}, QDir::Files), QStringList());
        QVERIFY(fileHash(r.previous).size() > 0);
        // The database file was really replaced, not left as it was.
        QVERIFY(oldHash != fileHash(dst.home.databaseFile()));
    }

    void brokenBackupLeavesTheDatabaseUntouched_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("kind");
        // Two kinds of broken file for each mode: half of a real backup, and text that was never
        // one.
        for (bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            QTest::addRow("%s truncated", mode) << server << u"truncated"_s;
            QTest::addRow("%s not a backup", mode) << server << u"garbage"_s;
        }
    }
    void brokenBackupLeavesTheDatabaseUntouched()
    {
        QFETCH(bool, server);
        QFETCH(QString, kind);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        LogonFixture fx(serverOf(server));
        pointHomeAt(fx.home, serverOf(server));
        fillHouse(*fx.db);
        if (QTest::currentTestFailed())
            return;
        const QStringList before = snapshot(*fx.db);
        const BackupResult good = makeBackup(targetForHome(fx.home.path()), fx.home.path());
        // Closed so that nothing but the restore touches the database file.
        fx.db->close();

        QByteArray bytes;
        {
            QFile f(good.file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        if (kind == u"truncated"_s)
            bytes.truncate(bytes.size() / 2);
        else
            bytes = QByteArray("isto nao e um backup\n").repeated(500);
        const QString broken = fx.home.path() + u"/quebrado.fbk"_s;
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // The hash is taken before the attempt, to prove afterwards that the file is byte for byte
        // the same.
        const QByteArray hash = fileHash(fx.home.databaseFile());

        QString message;
        try {
            restoreBackup(targetForHome(fx.home.path()), broken);
            // Reaching this line means the restore accepted the broken file.
            QFAIL("a broken backup was restored");
        } catch (const Refusal &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(u"não pôde ser restaurado"_s), qPrintable(message));
        QVERIFY2(message.contains(u"O banco de dados atual não foi alterado."_s), qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(broken)), qPrintable(message));
        if (kind == u"truncated"_s)
            QVERIFY2(message.contains(u"incompleto ou danificado"_s), qPrintable(message));
        // The database in use is unchanged and no temporary file is left behind.
        QCOMPARE(fileHash(fx.home.databaseFile()), hash);
        QCOMPARE(leftovers(fx.home.path()), QStringList());

        // The program says the same and ends with the failure's code; its
        // check of the user is all it writes (the log's line).
        const Run r = runProgram({u"--home"_s, fx.home.path(), u"--restore"_s, broken}, kAna);
        // The command must end with the failure's exit code and say on standard error that the
        // database was not altered.
        QVERIFY2(r.code == backupexit::Failure, qPrintable(describe(r)));
        QVERIFY2(r.err.contains(u"não foi alterado"_s), qPrintable(r.err));
        {
            Database after;
            after.open(targetForHome(fx.home.path()).location());
            // The newest HISTORICO action is the command's LOGIN, so its user check is the only
            // thing it wrote.
            QCOMPARE(after.scalar(u"select first 1 ACAO from HISTORICO order by ID desc"_s).toString(), u"LOGIN"_s);
        }
        QCOMPARE(leftovers(fx.home.path()), QStringList());
        QCOMPARE(snapshotOf(targetForHome(fx.home.path())), before);
    }

    // The engine keeps a thread of the failed restore winding down after
    // the answer: the program must still end with the failure's code, not
    // die on its way out. Run many times, as the end races that thread.
    void failedRestoreAlwaysEndsWithItsCode()
    {
        // Embedded only, since the race is inside the process that ran the restore.
        LogonFixture fx;
        // Without first-run data the commands need the ANA user to get past the user check.
        addAna(*fx.db);
        fx.db->close();
        const QString broken = fx.home.path() + u"/quebrado.fbk"_s;
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("isto nao e um backup\n").repeated(500));
        }
        // Forty runs give the exit many chances to meet the winding-down thread.
        for (int i = 0; i < 40; ++i) {
            const Run r = runProgram({u"--home"_s, fx.home.path(), u"--restore"_s, broken}, kAna);
            QVERIFY2(r.code == backupexit::Failure, qPrintable(u"run %1: "_s.arg(i + 1) + describe(r)));
        }
    }

    void restoreRefusedWhileAnotherStationIsConnected_data() { modes_data(); }
    void restoreRefusedWhileAnotherStationIsConnected()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        LogonFixture fx(serverOf(server));
        pointHomeAt(fx.home, serverOf(server));
        fx.db->exec(u"insert into FORMAPAGA (ID, NOME) values (5, 'PIX')"_s);
        const fbservice::Target target = targetForHome(fx.home.path());
        // The backup holds only PIX; the row with ID 6 exists only in the live database.
        const BackupResult backup = makeBackup(target, fx.home.path());
        fx.db->exec(u"insert into FORMAPAGA (ID, NOME) values (6, 'DEPOIS DO BACKUP')"_s);

        // A connection still open: the swap is refused at the last step,
        // after the whole restore and check, and nothing changes.
        QString message;
        try {
            // fx.db is still open here, so the swap must be refused with DatabaseInUse.
            restoreBackup(target, backup.file);
            QFAIL("restored under an open connection");
        } catch (const DatabaseInUse &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(u"Todas as estações devem sair do sistema"_s), qPrintable(message));
        QCOMPARE(leftovers(fx.home.path()), QStringList());
        // Both rows remain, so neither the restore nor the refusal touched the live database.
        QCOMPARE(fx.db->scalar(u"select count(*) from FORMAPAGA where ID in (5, 6)"_s).toInt(), 2);

        if (server) {
            // Another program on the server: counted before any work.
            const QString isql = QStandardPaths::findExecutable(u"isql-fb"_s);
            // The step is skipped when isql-fb is not installed.
            if (!isql.isEmpty()) {
                QProcess other;
                const DbLogin login = defaultDbLogin();
                // isql stays connected while its standard input is open.
                other.start(isql, {u"-q"_s, u"-user"_s, login.user, u"-password"_s, login.password,
                                   target.location()});
                QVERIFY(other.waitForStarted(5000));
                RestoreJob job(target, backup.file);
                // The count is polled for up to 10 seconds, since the new connection takes a
                // moment to appear.
                QTRY_COMPARE_WITH_TIMEOUT(job.otherConnections(), 1, 10000);
                QVERIFY_THROWS_EXCEPTION(DatabaseInUse, job.requireNoOtherConnections());
                // Closing isql's input ends it, and the count must go back to zero.
                other.closeWriteChannel();
                QVERIFY(other.waitForFinished(10000));
                QTRY_COMPARE_WITH_TIMEOUT(job.otherConnections(), 0, 10000);
            }
        }

        // Everyone gone: the same backup goes in.
        fx.db->close();
        // With every connection closed, the same backup goes in.
        const RestoreResult r = restoreBackup(target, backup.file);
        QVERIFY(!r.previous.isEmpty());
        Database after;
        after.open(target.location());
        // Only PIX is left: the row added after the backup is gone.
        QCOMPARE(after.scalar(u"select count(*) from FORMAPAGA where ID in (5, 6)"_s).toInt(), 1);
    }

    void networkRestoreAwayFromTheServerIsRefused()
    {
        TempHome home;
        // The settings point at port 9 on this machine, where no server is reached.
        const QString address = u"127.0.0.1/%1"_s.arg(closedPort());
        writeSettingsFile(home.settingsFile(), address);
        // A one-byte file, enough to exist as the backup to restore.
        QFile fake(home.path() + u"/x.fbk"_s);
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("x");
        fake.close();
        RestoreJob job(targetForHome(home.path()), fake.fileName());
        try {
            job.checkFeasible();
            QFAIL("a restore was accepted where the server's files cannot be reached");
        } catch (const RestoreOnServerOnly &e) {
            QVERIFY2(e.message().contains(u"é feita no computador servidor"_s), qPrintable(e.message()));
            QVERIFY(e.message().contains(address));
        }
        QString inText, outText, errText;
        QTextStream in(&inText), out(&outText), err(&errText);
        // The command runs in this process with string streams, and must end with the Refused
        // code.
        QCOMPARE(runBackupCommand({u"vellamar"_s, u"--home"_s, home.path(), u"--restore"_s, fake.fileName()}, in, out,
                                  err),
                 backupexit::Refused);
        err.flush();
        QVERIFY2(errText.contains(u"computador servidor"_s), qPrintable(errText));
    }

    void automaticBackupOncePerDayKeepsFourteen()
    {
        LogonFixture fx;
        const QString home = fx.home.path();
        const fbservice::Target target = targetForLocation(fx.db->location(), home);
        // A manual backup dated before every automatic one; the pruning must keep it.
        const BackupResult manual = makeBackup(target, home, {}, {}, nullptr, false, QDateTime({2026, 11, 1}, {9, 0}));
        const QDate first(2026, 11, 20);
        // Sixteen consecutive days, from November 20 to December 5, each due before its backup and
        // not due after it.
        for (int i = 0; i < 16; ++i) {
            const QDate day = first.addDays(i);
            QVERIFY(automaticBackupDue(home, day));
            makeAutomaticBackup(target, home, nullptr, QDateTime(day, QTime(8, 30)));
            QVERIFY(!automaticBackupDue(home, day));
        }
        QStringList autos;
        for (const BackupFile &f : listBackups(home)) {
            if (f.automatic)
                autos << f.fileName;
        }
        autos.sort();
        QCOMPARE(autos.size(), kAutomaticBackupsKept);
        // Only the newest fourteen survive: November 20 and 21 were pruned, leaving November 22 to
        // December 5.
        QCOMPARE(autos.first(), u"vellamar-auto-2026-11-22-0830.fbk"_s);
        QCOMPARE(autos.last(), u"vellamar-auto-2026-12-05-0830.fbk"_s);
        QVERIFY(QFile::exists(manual.file));
        // Two the same day: the second gets its own name, and the pruning
        // counts both.
        const BackupResult again = makeAutomaticBackup(target, home, nullptr, QDateTime(first.addDays(15), QTime(8, 30)));
        // The second backup of the same day gets "-2", and counting it pushes November 22 out as
        // well.
        QCOMPARE(QFileInfo(again.file).fileName(), u"vellamar-auto-2026-12-05-0830-2.fbk"_s);
        QVERIFY(!QFile::exists(QDir(backupsFolder(home)).filePath(u"vellamar-auto-2026-11-22-0830.fbk"_s)));
        QVERIFY(QFile::exists(manual.file));
    }

    void namesSizesAndListing()
    {
        // Names are "vellamar-" plus yyyy-MM-dd-HHmm and ".fbk", with "auto-" after "vellamar-"
        // for automatic ones.
        QCOMPARE(backupFileName(QDateTime({2026, 12, 12}, {22, 15}), false), u"vellamar-2026-12-12-2215.fbk"_s);
        QCOMPARE(backupFileName(QDateTime({2026, 1, 2}, {3, 4}), true), u"vellamar-auto-2026-01-02-0304.fbk"_s);
        // The byte count uses dot grouping, and the short size one decimal with a comma.
        QCOMPARE(sizeText(1234567), u"1.234.567 bytes (1,2 MB)"_s);
        QCOMPARE(sizeText(2048), u"2.048 bytes (2,0 KB)"_s);

        TempHome home;
        const QString folder = backupsFolder(home.path());
        QVERIFY(QDir().mkpath(folder));
        // Each file gets a chosen modification time, which orders the listing.
        auto touch = [&](const QString &name, const QDateTime &when) {
            QFile f(QDir(folder).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("fbk");
            f.flush();
            QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        };
        touch(u"vellamar-2026-12-10-0900.fbk"_s, QDateTime({2026, 12, 10}, {9, 0}));
        touch(u"vellamar-auto-2026-12-12-0800.fbk"_s, QDateTime({2026, 12, 12}, {8, 0}));
        touch(u"trazido-de-fora.fbk"_s, QDateTime({2026, 12, 11}, {9, 0}));
        touch(u"anotacoes.txt"_s, QDateTime({2026, 12, 13}, {9, 0}));
        QStringList names;
        for (const BackupFile &f : listBackups(home.path()))
            names << f.fileName;
        // Newest first by modification time; the .txt file is left out, and an .fbk with a foreign
        // name is listed.
        QCOMPARE(names, (QStringList{u"vellamar-auto-2026-12-12-0800.fbk"_s, u"trazido-de-fora.fbk"_s,
                                     u"vellamar-2026-12-10-0900.fbk"_s}));
        // The name is taken, so "-2" is added before the extension.
        QCOMPARE(unusedPath(folder, u"vellamar-2026-12-10-0900"_s, u".fbk"_s),
                 QDir(folder).filePath(u"vellamar-2026-12-10-0900-2.fbk"_s));
        // December 12 already has an automatic backup, so only December 13 is due.
        QVERIFY(!automaticBackupDue(home.path(), {2026, 12, 12}));
        QVERIFY(automaticBackupDue(home.path(), {2026, 12, 13}));
    }

    void cancelledBackupLeavesNothing()
    {
        LogonFixture fx;
        // The cancel flag is set before the start, so Cancelled is thrown and the backups folder
        // gets no file.
        const std::atomic<bool> cancel{true};
        QVERIFY_THROWS_EXCEPTION(Cancelled,
                                 makeBackup(targetForLocation(fx.db->location(), fx.home.path()), fx.home.path(), {},
                                            {}, &cancel));
        QCOMPARE(QDir(backupsFolder(fx.home.path())).entryList(QDir::Files), QStringList());
    }

    void commandArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        // Each bad call fails with its code and message before any database exists in the home.
        QTest::newRow("both") << QStringList{u"--backup"_s, u"--restore"_s, u"x.fbk"_s} << backupexit::BadArguments
                              << u"um de cada vez"_s;
        QTest::newRow("restore without file") << QStringList{u"--restore"_s} << backupexit::BadArguments
                                              << u"Uso:"_s;
        QTest::newRow("two files") << QStringList{u"--backup"_s, u"a.fbk"_s, u"b.fbk"_s}
                                   << backupexit::BadArguments << u"um de cada vez"_s;
        QTest::newRow("missing backup") << QStringList{u"--restore"_s, u"nao-existe.fbk"_s}
                                        << backupexit::BadArguments << u"não foi encontrado"_s;
        QTest::newRow("no database to copy") << QStringList{u"--backup"_s} << backupexit::Failure
                                             << u"Não há banco de dados"_s;
    }
    void commandArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        TempHome home;
        // The credentials are ready on standard input in case a row gets as far as the user check.
        QString inText = QString::fromLatin1(kAna), outText, errText;
        QTextStream in(&inText), out(&outText), err(&errText);
        QCOMPARE(runBackupCommand(QStringList{u"vellamar"_s, u"--home"_s, home.path()} + args, in, out, err), code);
        err.flush();
        QVERIFY2(errText.contains(said), qPrintable(errText));
        // None of the rows creates a database in the empty home.
        QVERIFY(!QFile::exists(home.databaseFile()));
    }

    void backupIntoAChosenFileNeverOverwrites()
    {
        LogonFixture fx;
        addAna(*fx.db);
        const QString file = fx.home.path() + u"/escolhido.fbk"_s;
        fx.db->close();
        // The credentials appear twice because both runs read the same input stream.
        QString inText = QString::fromLatin1(QByteArray(kAna) + kAna), outText, errText;
        QTextStream in(&inText), out(&outText), err(&errText);
        const QStringList args{u"vellamar"_s, u"--home"_s, fx.home.path(), u"--backup"_s, file};
        QCOMPARE(runBackupCommand(args, in, out, err), backupexit::Ok);
        const QByteArray first = fileHash(file);
        QVERIFY(!first.isEmpty());
        // The second run into the same chosen file fails with "já existe" and leaves the first
        // backup unchanged.
        QCOMPARE(runBackupCommand(args, in, out, err), backupexit::Failure);
        err.flush();
        QVERIFY2(errText.contains(u"já existe"_s), qPrintable(errText));
        QCOMPARE(fileHash(file), first);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
