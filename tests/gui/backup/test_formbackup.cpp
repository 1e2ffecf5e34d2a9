// "Backup" and "Restaurar" from the ribbon, driven by object name: the
// progress and the final message through the prompts, the restore's
// question, its swap (the program's own connection let go and the old file
// kept), its failures (the connection taken back, the database as it was),
// the level rule, and the day's automatic backup.
#include "core/backup/backup.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "gui/backup/formbackup.h"
#include "gui/app/prompts.h"
#include "gui/main/formprincipal.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

namespace {

// Counts the FORMAPAGA rows whose NOME equals nome, passed as a bound parameter. The restore tests
// use it to tell which marker rows (ANTES, DEPOIS, HOJE, DA CASA) the database in use holds after
// a swap or a refusal.
int formCount(Database &db, const QString &nome)
{
    return db.scalar(u"select count(*) from FORMAPAGA where NOME = :n"_s, {{"n", nome}}).toInt();
}

} // namespace

// Each test builds its own database fixture, through startHouse or directly, and gets a fresh
// PromptAnswers in init. Every question, message and window the program opens is then answered by
// the handlers the test queued. cleanup releases both, clears the session home and turns the
// automatic backup off again, so nothing carries over to the next test.
class TestFormBackup : public QObject
{
    Q_OBJECT
    std::unique_ptr<LogonFixture> m_fx;
    // Recreated in init for each test, so messages(), titles(), windows() and asked() count only
    // what the current test caused.
    std::unique_ptr<PromptAnswers> m_prompts;

    // This row's house (embedded or through the server), the program's home.
    QString startHouse(bool server)
    {
        // An empty server string gives the embedded database in the fixture's home, and
        // testServer() reaches it through the server. Assigning destroys any previous fixture.
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        // Set before any window opens, because the backups folder, the chosen-folder setting and
        // the kept old database file are all found from this home.
        session().home = m_fx->home.path();
        return m_fx->home.path();
    }

private slots:
    // Off for the whole run, so building a TFormPrincipal never starts a backup of its own that
    // would upset the file counts below. Only automaticBackupAtTheDaysFirstLogin turns it on.
    void initTestCase() { TFormPrincipal::automaticBackupEnabled() = false; }

    // Level 0 is the level that lets backup and restore run here. onlyFullAccessKeepsBackups sets
    // level 1 to get the refusals instead.
    void init()
    {
        session().operatorName = u"ANA"_s;
        session().operatorLevel = 0;
        m_prompts = std::make_unique<PromptAnswers>();
    }

    // Also sets the automatic flag back, since automaticBackupAtTheDaysFirstLogin leaves it on.
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
        session().home.clear();
        TFormPrincipal::automaticBackupEnabled() = false;
    }

    // Shared rows: each mode test runs once on the embedded database and once through the server.
    // The server row must first pass VELLAMAR_REQUIRE_SERVER.
    void modes_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }

    // Takes its rows from modes_data.
    void backupWindowShowsProgressAndWhereItWent_data() { modes_data(); }
    void backupWindowShowsProgressAndWhereItWent()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        startHouse(server);
        // 300 rows make the backup big enough for the checks below. The file must be at least 1000
        // bytes, so the pt_BR thousands dot appears, and the restored copy must count the same
        // 300.
        for (int i = 1; i <= 300; ++i)
            m_fx->db->exec(u"insert into FORMAPAGA (ID, NOME) values (:id, :n)"_s,
                           {{"id", i}, {"n", u"FORMA %1"_s.arg(i)}});
        TFormPrincipal w(m_fx->logon);

        int progress = -1;
        QString detail, mensagem;
        bool cancelShown = false;
        // Runs while the backup window is up. It reads the message and the cancel button first. It
        // then waits up to a minute for the window to close by itself when the work ends, and only
        // then reads the final progress and detail.
        m_prompts->window(TFormBackup::Names::window, [&](WindowDriver &d) {
            mensagem = d.label(TFormBackup::Names::message);
            cancelShown = d.find<QPushButton>(TFormBackup::Names::cancel)->text().contains(u"Cancelar"_s);
            // The work runs on its own thread; the window only waits for it.
            QTRY_VERIFY_WITH_TIMEOUT(!d.window()->isVisible(), 60000);
            progress = d.find<QProgressBar>(TFormBackup::Names::progress)->value();
            detail = d.label(TFormBackup::Names::detail);
        });
        w.command(TFormPrincipal::Names::backupCommand)->click();

        // The command opened exactly one window, the backup window.
        QCOMPARE(m_prompts->windows(), QStringList{TFormBackup::Names::window});
        QVERIFY(cancelShown);
        QVERIFY2(mensagem.contains(QDir::toNativeSeparators(backupsFolder(m_fx->home.path()))), qPrintable(mensagem));
        QCOMPARE(progress, 100);
        QCOMPARE(detail, u"Concluído."_s);
        const QList<BackupFile> made = listBackups(m_fx->home.path());
        QCOMPARE(made.size(), 1);
        // Only the final message was shown. Its title is the second one recorded, after the
        // window's.
        QCOMPARE(m_prompts->messages().size(), 1);
        const QString message = m_prompts->messages().value(0);
        QVERIFY2(message.startsWith(u"Backup concluído."_s), qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(made.first().path)), qPrintable(message));
        // pt_BR: the thousands with a dot, the megabytes with a comma.
        QVERIFY(made.first().size >= 1000);
        // ptBR() formats the byte count as the message must show it; for example, 123456 becomes
        // "123.456".
        QVERIFY2(message.contains(ptBR().toString(made.first().size) + u" bytes ("_s), qPrintable(message));
        QVERIFY2(message.contains(u"Tamanho: "_s) && message.contains(u","_s), qPrintable(message));
        QCOMPARE(m_prompts->titles().value(1), u"ATENÇÃO"_s);

        // What was written is a backup of this database.
        TempHome other;
        // Restoring into a separate temporary home proves the file is a real backup of this
        // database. The copy, opened at the location restoreBackup returns, must count the 300
        // rows inserted above.
        const RestoreResult r = restoreBackup({server ? testServer() : QString(), other.databaseFile()},
                                              made.first().path);
        Database copy;
        copy.open(fbservice::Target{server ? testServer() : QString(), r.database}.location());
        QCOMPARE(copy.scalar(u"select count(*) from FORMAPAGA"_s).toInt(), 300);
    }

    void restoreWindowSwapsAndEndsTheProgram_data() { modes_data(); }
    // Three states are built. The older backup holds ANTES, the newer holds ANTES and DEPOIS, and
    // the live database also holds HOJE. Restoring the older one must leave only ANTES.
    void restoreWindowSwapsAndEndsTheProgram()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        const QString home = startHouse(server);
        m_fx->db->exec(u"insert into FORMAPAGA (ID, NOME) values (1, 'ANTES')"_s);
        // The older backup is dated a day back through the last argument, and its file time is
        // pushed back a day below. This puts it second in the list.
        const BackupResult older = makeBackup(targetForLocation(m_fx->db->location(), home), home, {}, {}, nullptr,
                                              false, QDateTime::currentDateTime().addDays(-1));
        m_fx->db->exec(u"insert into FORMAPAGA (ID, NOME) values (2, 'DEPOIS')"_s);
        const BackupResult newer = makeBackup(targetForLocation(m_fx->db->location(), home), home);
        {
            // Opened ReadWrite so that setFileTime can change its modification time.
            QFile f(older.file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        }
        m_fx->db->exec(u"insert into FORMAPAGA (ID, NOME) values (3, 'HOJE')"_s);
        TFormPrincipal w(m_fx->logon);

        QStringList listed;
        QString aviso;
        // yes() answers the restore question with "Sim". The handler records the warning and the
        // file names, picks row 1 (the older backup) and presses restore. It then waits for the
        // window to close, which happens once the swap is done and the program ends.
        m_prompts->yes().window(TFormRestaurar::Names::window, [&](WindowDriver &d) {
            aviso = d.label(TFormRestaurar::Names::warning);
            auto *grid = d.find<QTableWidget>(TFormRestaurar::Names::backups);
            for (int r = 0; r < grid->rowCount(); ++r)
                listed << grid->item(r, 0)->text();
            // The older one, second in the list.
            d.clickRow(TFormRestaurar::Names::backups, 1, 0);
            d.press(TFormRestaurar::Names::restore);
            QTRY_VERIFY_WITH_TIMEOUT(!d.window()->isVisible(), 60000);
        });
        w.command(TFormPrincipal::Names::restoreCommand)->click();

        // Newest first: the newer file is listed above the older one.
        QCOMPARE(listed, (QStringList{QFileInfo(newer.file).fileName(), QFileInfo(older.file).fileName()}));
        QVERIFY2(aviso.contains(u"todas as estações devem sair do sistema"_s), qPrintable(aviso));
        const QStringList messages = m_prompts->messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.at(0).contains(QFileInfo(older.file).fileName())
                     && messages.at(0).contains(u"Todas as estações devem sair do sistema"_s),
                 qPrintable(messages.at(0)));
        // Replacing the database is asked with "Não" standing.
        QStringList restoreQuestionKinds;
        // Collects only the questions that start with "Restaurar o backup". There must be exactly
        // one, of kind "2N".
        for (const auto &asked : m_prompts->asked())
            if (asked.text.startsWith(u"Restaurar o backup"_s))
                restoreQuestionKinds << asked.messageKind;
        QCOMPARE(restoreQuestionKinds, QStringList{u"2N"_s});
        QVERIFY2(messages.at(1).contains(u"Banco de dados restaurado"_s)
                     && messages.at(1).contains(u"será encerrado"_s),
                 qPrintable(messages.at(1)));
        // The program let go of the database for the swap and ends.
        QVERIFY(!m_fx->db->isOpen());
        // The replaced database is kept in the home under a name with ".antes-" in it. There must
        // be exactly one such file, and the final message must name it.
        const QStringList kept = QDir(home).entryList({u"DBVellamar.FDB.antes-*"_s}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY2(messages.at(1).contains(kept.first()), qPrintable(messages.at(1)));

        // The program let its connection go. Reopening at the same location reads the restored
        // database, which holds ANTES only.
        m_fx->db->open(m_fx->db->location());
        QCOMPARE(formCount(*m_fx->db, u"ANTES"_s), 1);
        QCOMPARE(formCount(*m_fx->db, u"DEPOIS"_s), 0);
        QCOMPARE(formCount(*m_fx->db, u"HOJE"_s), 0);
    }

    // A backup of another house: the window asks (default "Não"); "Não"
    // leaves the database in use as it was.
    void anotherHouseIsAsked_data() { modes_data(); }
    void anotherHouseIsAsked()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        const QString home = startHouse(server);
        // The two houses differ in EMPRESA and CNPJ. House B's backup is written into this home,
        // so the restore window lists it as row 0.
        m_fx->db->exec(u"update EMPRESA set EMPRESA = 'POUSADA A', CNPJ = '11.111.111/0001-11'"_s);
        m_fx->db->exec(u"insert into FORMAPAGA (ID, NOME) values (1, 'DA CASA')"_s);
        {
            LogonFixture other(server ? testServer() : QString());
            other.db->exec(u"update EMPRESA set EMPRESA = 'POUSADA B', CNPJ = '22.222.222/0001-22'"_s);
            other.db->exec(u"insert into FORMAPAGA (ID, NOME) values (1, 'DE FORA')"_s);
            makeBackup(targetForLocation(other.db->location(), other.home.path()), home);
        }
        TFormPrincipal w(m_fx->logon);
        // Queued in order: "Sim" to the restore question, then "Não" to the other-house question.
        // The handler waits for the third message, the "não foi feita" one, before pressing back.
        m_prompts->yes().no().window(TFormRestaurar::Names::window, [&](WindowDriver &d) {
            d.clickRow(TFormRestaurar::Names::backups, 0, 0);
            d.press(TFormRestaurar::Names::restore);
            QTRY_VERIFY_WITH_TIMEOUT(m_prompts->messages().size() == 3, 60000);
            d.press(TFormRestaurar::Names::back);
        });
        w.command(TFormPrincipal::Names::restoreCommand)->click();

        const QStringList messages = m_prompts->messages();
        // Three messages: the restore question, the other-house question and the note that nothing
        // was done.
        QCOMPARE(messages.size(), 3);
        QVERIFY2(messages.at(1).startsWith(u"O backup é de outro estabelecimento."_s)
                     && messages.at(1).contains(u"Banco atual: POUSADA A (CNPJ 11.111.111/0001-11)"_s)
                     && messages.at(1).contains(u"Backup: POUSADA B (CNPJ 22.222.222/0001-22)"_s)
                     && messages.at(1).endsWith(u"Restaurar mesmo assim?"_s),
                 qPrintable(messages.at(1)));
        QVERIFY2(messages.at(2).contains(u"não foi feita"_s), qPrintable(messages.at(2)));
        QVERIFY(m_fx->db->isOpen());
        QCOMPARE(formCount(*m_fx->db, u"DA CASA"_s), 1);
        // No ".novo-" or ".antes-" file is left in the home, because the refusal came before any
        // swap.
        QCOMPARE(QDir(home).entryList({u"*.novo-*"_s, u"*.antes-*"_s}, QDir::Files), QStringList());
    }

    void restoreWindowFailuresKeepTheDatabase_data() { modes_data(); }
    void restoreWindowFailuresKeepTheDatabase()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        const QString home = startHouse(server);
        m_fx->db->exec(u"insert into FORMAPAGA (ID, NOME) values (1, 'ANTES')"_s);
        makeBackup(targetForLocation(m_fx->db->location(), home), home);
        m_fx->db->exec(u"insert into FORMAPAGA (ID, NOME) values (2, 'DEPOIS')"_s);
        {
            // This file is not a backup. It is repeated 200 times for size and dated a minute
            // ahead, so it is listed first.
            QFile broken(QDir(backupsFolder(home)).filePath(u"quebrado.fbk"_s));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(QByteArray("isto nao e um backup\n").repeated(200));
            broken.flush();
            QVERIFY(broken.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        // Another workstation still working on the database.
        auto other = secondConnection(*m_fx->db);
        TFormPrincipal w(m_fx->logon);

        // Two "Sim" answers, one for each restore attempt. After each press the test waits until
        // the restore button is enabled again, which marks that attempt as finished.
        m_prompts->yes().yes().window(TFormRestaurar::Names::window, [&](WindowDriver &d) {
            auto *grid = d.find<QTableWidget>(TFormRestaurar::Names::backups);
            QCOMPARE(grid->item(0, 0)->text(), u"quebrado.fbk"_s);
            // The broken one: refused before this program lets go.
            d.clickRow(TFormRestaurar::Names::backups, 0, 0);
            d.press(TFormRestaurar::Names::restore);
            QTRY_VERIFY_WITH_TIMEOUT(d.find<QPushButton>(TFormRestaurar::Names::restore)->isEnabled(), 60000);
            QVERIFY(m_fx->db->isOpen());
            // The good one: refused at the swap, with the other station
            // still there; this program takes its connection back.
            d.clickRow(TFormRestaurar::Names::backups, 1, 0);
            d.press(TFormRestaurar::Names::restore);
            QTRY_VERIFY_WITH_TIMEOUT(d.find<QPushButton>(TFormRestaurar::Names::restore)->isEnabled(), 60000);
            QCOMPARE(d.label(TFormRestaurar::Names::detail), u"A restauração não foi feita."_s);
            d.click(TFormRestaurar::Names::back);
        });
        w.command(TFormPrincipal::Names::restoreCommand)->click();

        const QStringList messages = m_prompts->messages();
        // The questions are recorded as messages too. So 0 and 2 are the two restore questions, 1
        // is the broken file's refusal and 3 is the swap's refusal.
        QCOMPARE(messages.size(), 4);
        QVERIFY2(messages.at(1).contains(u"não pôde ser restaurado"_s)
                     && messages.at(1).contains(u"O banco de dados atual não foi alterado."_s),
                 qPrintable(messages.at(1)));
        QVERIFY2(messages.at(3).contains(u"Todas as estações devem sair do sistema"_s)
                     && messages.at(3).contains(u"O banco de dados atual não foi alterado."_s),
                 qPrintable(messages.at(3)));
        QVERIFY(m_fx->db->isOpen());
        QCOMPARE(formCount(*m_fx->db, u"DEPOIS"_s), 1);
        // Both this program's connection and the other one still see DEPOIS: the database in use
        // was not replaced.
        QCOMPARE(formCount(*other, u"DEPOIS"_s), 1);
        QCOMPARE(QDir(home).entryList({u"*.novo-*"_s, u"*.antes-*"_s}, QDir::Files), QStringList());
    }

    // "Pasta do Backup" sends "Backup" to a folder of the owner's choice (a
    // stick), remembered on this workstation; "Restaurar" lists it beside
    // backups/ and any other folder pointed at; a stick taken away is said,
    // never made anew; the home's own folder is the way back.
    void chosenFolderTakesTheBackupsAndRestoreListsThem_data() { modes_data(); }
    // The folder setting is changed only through backupFolderCommand, with the path given as the
    // prompt's answer. chosenBackupFolder(home) reads back what was kept, and an empty string
    // means the default backups folder.
    void chosenFolderTakesTheBackupsAndRestoreListsThem()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        const QString home = startHouse(server);
        auto stick = std::make_unique<QTemporaryDir>();
        QVERIFY(stick->isValid());
        const QString stickPath = QDir::cleanPath(stick->path());
        TFormPrincipal w(m_fx->logon);

        // A folder that is not there is refused and nothing is kept.
        m_prompts->answer(stickPath + u"/nao-existe"_s);
        w.command(TFormPrincipal::Names::backupFolderCommand)->click();
        QVERIFY2(m_prompts->messages().value(0).contains(u"não foi encontrada"_s), qPrintable(m_prompts->messages().value(0)));
        QCOMPARE(chosenBackupFolder(home), QString());
        // Cancelling the choice changes nothing and says nothing.
        m_prompts->clearMessages();
        // An empty answer is the cancelled choice.
        m_prompts->answer(QString());
        w.command(TFormPrincipal::Names::backupFolderCommand)->click();
        QCOMPARE(m_prompts->messages(), QStringList());

        m_prompts->answer(stickPath);
        w.command(TFormPrincipal::Names::backupFolderCommand)->click();
        QCOMPARE(chosenBackupFolder(home), stickPath);
        const QString told = m_prompts->messages().value(0);
        QVERIFY2(told.contains(QDir::toNativeSeparators(stickPath)) && told.contains(u"backup automático"_s),
                 qPrintable(told));
        // 0x0077 covers the group and other read, write and execute bits. The setting file must
        // give none of them, only the owner's.
        QCOMPARE(QFile(backupFolderSettingPath(home)).permissions() & 0x0077, QFileDevice::Permissions());

        QString mensagem;
        m_prompts->clearMessages();
        m_prompts->window(TFormBackup::Names::window, [&](WindowDriver &d) {
            mensagem = d.label(TFormBackup::Names::message);
            QTRY_VERIFY_WITH_TIMEOUT(!d.window()->isVisible(), 60000);
        });
        w.command(TFormPrincipal::Names::backupCommand)->click();
        QVERIFY2(mensagem.contains(QDir::toNativeSeparators(stickPath)), qPrintable(mensagem));
        const QList<BackupFile> onStick = listBackupsIn(stickPath);
        QCOMPARE(onStick.size(), 1);
        QVERIFY(listBackupsIn(backupsFolder(home)).isEmpty());
        QVERIFY2(m_prompts->messages().value(0).contains(QDir::toNativeSeparators(onStick.first().path)),
                 qPrintable(m_prompts->messages().value(0)));

        // Another folder (a backup brought from elsewhere) is listed too.
        QTemporaryDir brought;
        // A copy in a second folder stands for a backup brought from elsewhere.
        QVERIFY(QFile::copy(onStick.first().path, brought.filePath(u"trazido.fbk"_s)));
        QStringList before, after;
        QString detail;
        // The answer to the folder prompt that the otherFolder button opens.
        m_prompts->answer(brought.path());
        m_prompts->window(TFormRestaurar::Names::window, [&](WindowDriver &d) {
            auto *grid = d.find<QTableWidget>(TFormRestaurar::Names::backups);
            for (int r = 0; r < grid->rowCount(); ++r)
                before << grid->item(r, 0)->text();
            d.click(TFormRestaurar::Names::otherFolder);
            for (int r = 0; r < grid->rowCount(); ++r)
                after << grid->item(r, 0)->text();
            detail = d.label(TFormRestaurar::Names::detail);
            d.click(TFormRestaurar::Names::back);
        });
        w.command(TFormPrincipal::Names::restoreCommand)->click();
        QCOMPARE(before, QStringList{onStick.first().fileName});
        QCOMPARE(after.size(), 2);
        QVERIFY(after.contains(u"trazido.fbk"_s));
        QVERIFY2(detail.contains(QDir::toNativeSeparators(stickPath)) && detail.contains(QDir::toNativeSeparators(brought.path())),
                 qPrintable(detail));
        QCOMPARE(chosenBackupFolder(home), stickPath); // listing elsewhere did not move the backups

        // The stick taken away: the backup is refused, the folder is not
        // made anew where the stick was, and the restore says so.
        stick.reset();
        QVERIFY(!QFileInfo::exists(stickPath));
        m_prompts->clearMessages();
        m_prompts->window(TFormBackup::Names::window, [&](WindowDriver &d) {
            QTRY_VERIFY_WITH_TIMEOUT(!d.window()->isVisible(), 60000);
        });
        w.command(TFormPrincipal::Names::backupCommand)->click();
        const QString refused = m_prompts->messages().value(0);
        QVERIFY2(refused.startsWith(u"O backup não foi feito."_s) && refused.contains(u"pendrive"_s), qPrintable(refused));
        QVERIFY(!QFileInfo::exists(stickPath));
        m_prompts->window(TFormRestaurar::Names::window, [&](WindowDriver &d) {
            detail = d.label(TFormRestaurar::Names::detail);
            d.click(TFormRestaurar::Names::back);
        });
        w.command(TFormPrincipal::Names::restoreCommand)->click();
        QVERIFY2(detail.contains(u"não foi encontrada"_s), qPrintable(detail));

        // The home's own folder is the way back to the default.
        m_prompts->clearMessages();
        // Choosing the home's own backups folder removes the setting file, so chosenBackupFolder
        // goes back to empty.
        m_prompts->answer(backupsFolder(home));
        w.command(TFormPrincipal::Names::backupFolderCommand)->click();
        QCOMPARE(chosenBackupFolder(home), QString());
        QVERIFY(!QFile::exists(backupFolderSettingPath(home)));
        QVERIFY2(m_prompts->messages().value(0).contains(u"pasta padrão"_s), qPrintable(m_prompts->messages().value(0)));
    }

    void onlyFullAccessKeepsBackups()
    {
        m_fx = std::make_unique<LogonFixture>();
        session().home = m_fx->home.path();
        // As the login leaves a cash-only user: the session and the
        // connection both know.
        session().operatorLevel = 1;
        // The level is set both on the session and on the login the window gets.
        m_fx->logon.setOperatorLevel(1);
        TFormPrincipal w(m_fx->logon);
        // Each of the three commands is clicked once. Each must give one refusal message, open no
        // window and ask for no folder.
        for (const QLatin1StringView name : {TFormPrincipal::Names::backupCommand, TFormPrincipal::Names::restoreCommand,
                                             TFormPrincipal::Names::backupFolderCommand})
            w.command(name)->click();
        QCOMPARE(m_prompts->windows(), QStringList());
        QCOMPARE(m_prompts->messages().size(), 3);
        QVERIFY(!m_prompts->titles().contains(u"Pasta do Backup"_s)); // no folder was asked for
        QVERIFY(m_prompts->messages().value(0).contains(u"Somente um usuário com acesso total"_s));
        QVERIFY(listBackups(m_fx->home.path()).isEmpty());
    }

    void automaticBackupAtTheDaysFirstLogin()
    {
        m_fx = std::make_unique<LogonFixture>();
        const QString home = m_fx->home.path();
        session().home = home;
        // The only test that turns this on; cleanup turns it off again.
        TFormPrincipal::automaticBackupEnabled() = true;
        {
            TFormPrincipal w(m_fx->logon);
            // After startAutomaticBackup, automaticBackup() being true shows that a backup was
            // started. The note label appears once it finishes, and the test waits up to 30 s for
            // it.
            w.startAutomaticBackup();
            QVERIFY(w.automaticBackup());
            QLabel *note = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((note = w.findChild<QLabel *>(TFormPrincipal::Names::backupNote)) != nullptr, 30000);
            // Automatic backup files are named vellamar-auto- followed by today's date in
            // yyyy-MM-dd.
            const QString prefix = u"vellamar-auto-"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s);
            // Short on the bar, whole (file and size) in its tip.
            QVERIFY2(note->text().startsWith(u"Backup automático feito às "_s), qPrintable(note->text()));
            // The minimum width is at least the size hint, so the short text on the bar is not
            // cut.
            QVERIFY(note->minimumWidth() >= note->sizeHint().width());
            QVERIFY2(note->toolTip().startsWith(u"Backup automático: "_s + prefix), qPrintable(note->toolTip()));
            QVERIFY(note->toolTip().contains(u" bytes ("_s));
        }
        // Checked after the window is destroyed: one backup, marked automatic, and no prompt was
        // shown for it.
        QCOMPARE(listBackups(home).size(), 1);
        QVERIFY(listBackups(home).first().automatic);
        QVERIFY(m_prompts->asked().isEmpty());

        // The next login of the day makes none.
        TFormPrincipal again(m_fx->logon);
        again.startAutomaticBackup();
        QVERIFY(!again.automaticBackup());
        QCOMPARE(listBackups(home).size(), 1);
    }
};

// QTEST_MAIN supplies main(), which builds the application and runs every slot of TestFormBackup.
QTEST_MAIN(TestFormBackup)
#include "test_formbackup.moc"
