// Backups of the house's database into backups/ of the home folder, the
// automatic one of each day, and restoring a backup in place of the
// database.
//
// A backup is the engine's own backup format (.fbk), streamed through the
// services manager of whichever engine holds the database: the embedded one
// for a local file, the server's in network mode, so the file always lands
// on this workstation. A restore goes the other way into a NEW file beside
// the database, which is opened, upgraded and checked before it takes the
// database's place; the old file stays beside it under another name.
#pragma once

#include "core/backup/backupservice.h"
#include "core/backup/restoreguard.h"
#include "core/app/clock.h"
#include "core/app/refusal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace vellamar {

// Where the database of home is according to its settings file.
fbservice::Target targetForHome(const QString &home);
// Where an open connection's database is (location as Database::location()
// gives it; home tells the file's path apart from the server's address).
fbservice::Target targetForLocation(const QString &location, const QString &home);

QString backupsFolder(const QString &home); // home/backups

// "vellamar-2026-12-12-2215.fbk"; an automatic one
// "vellamar-auto-2026-12-12-2215.fbk".
QString backupFileName(const QDateTime &when, bool automatic);

// folder/base + ext, or folder/base-2 + ext, -3... the first not taken.
QString unusedPath(const QString &folder, const QString &base, const QString &ext = {});

struct BackupFile
{
    QString path;
    QString fileName;
    qint64 size = 0;
    QDateTime modified;
    bool automatic = false;
};

// The backups (*.fbk) in folder, newest first.
QList<BackupFile> listBackupsIn(const QString &folder);
// The backups a restore offers: those of the folder "Backup" writes to
// (backupTargetFolder), those of backups/ of home (the automatic ones are
// always there) and those of extraFolder when given, each once, newest
// first.
QList<BackupFile> listBackups(const QString &home, const QString &extraFolder = {});

// --- the folder "Backup" writes to -----------------------------------------
//
// The owner may send this workstation's backups elsewhere (a USB stick, a
// second disk): the choice is kept in PastaBackup.Ini of home, one line. A
// backup streams through the engine to this workstation, so the folder is
// always one of this computer's, whether the database is local or on a
// server. The day's automatic backup stays in backups/ of home: a stick
// taken away must not stop it.

QString backupFolderSettingPath(const QString &home); // home/PastaBackup.Ini
// The folders a restore reads, each once, in this order: the folder
// "Backup" writes to, backups/ of home, extraFolder (when given).
QStringList backupFolders(const QString &home, const QString &extraFolder = {});
// One spelling for one file or folder, however it was reached (the
// canonical path when it exists, the clean absolute one otherwise).
QString pathKey(const QString &path);
// The folder chosen (absolute, clean), or empty when none was.
QString chosenBackupFolder(const QString &home);
// Where "Backup" writes: the chosen folder, or backups/ of home.
QString backupTargetFolder(const QString &home);
// Refusal, saying why, unless folder exists and a file can be written in it.
void requireWritableFolder(const QString &folder);
// Keeps folder as the one "Backup" writes to (checked first: Refusal, and
// nothing kept, when it is missing or read-only). An empty folder, or
// backups/ of home, goes back to the default. Gives the folder now in use.
QString chooseBackupFolder(const QString &home, const QString &folder);

// A size for the operator, pt_BR: "1.234.567 bytes (1,2 MB)".
QString sizeText(qint64 bytes);

struct BackupProgress
{
    enum Phase { Copying, Restoring, Checking, Swapping, Done };
    Phase phase = Copying;
    qint64 bytes = 0;    // moved so far
    qint64 expected = 0; // what is expected in all (an estimate for a backup)
    // 0 to 100; a backup never shows 100 before it has ended.
    int percent() const;
    QString text() const; // what is going on, in Portuguese
};
using BackupProgressFn = std::function<void(const BackupProgress &)>;

struct BackupResult
{
    QString file;
    qint64 size = 0;
    QString message() const; // where it went and how big it is
};

// Makes a backup of target's database into file; an empty file means a new
// file named by the moment in backupTargetFolder(home) (automatic: the
// automatic name, in backups/ of home). A chosen folder that is gone (the
// stick not plugged in) is refused, never made anew. The file is written under a temporary name and takes its name
// only once complete: a failure or a cancel leaves nothing behind. Throws
// DbError (the engine), Refusal (the file cannot be written) or
// Cancelled.
BackupResult makeBackup(const fbservice::Target &target, const QString &home, const QString &file = {},
                        const BackupProgressFn &progress = {}, const std::atomic<bool> *cancel = nullptr,
                        bool automatic = false, const QDateTime &when = clock::now());

// The automatic backups kept; older ones are removed.
constexpr int kAutomaticBackupsKept = 14;

// True when home has no automatic backup of that day yet.
bool automaticBackupDue(const QString &home, const QDate &day = clock::today());

// Removes all but the newest `keep` automatic backups; gives the removed.
QStringList pruneAutomaticBackups(const QString &home, int keep = kAutomaticBackupsKept);

// The day's automatic backup, then the pruning.
BackupResult makeAutomaticBackup(const fbservice::Target &target, const QString &home,
                                 const std::atomic<bool> *cancel = nullptr,
                                 const QDateTime &when = clock::now());

struct RestoreResult
{
    QString database; // the file now in use
    QString previous; // where the file it replaced was kept (empty: none)
    QString backup;
    QString upgradeNote; // what the upgrade of the restored file left undone
    QString message() const;
};

// A restore refused because other connections are on the database.
class DatabaseInUse : public Refusal
{
public:
    using Refusal::Refusal;
};

// A restore refused in network mode on a workstation that is not the
// server: it is done on the server machine.
class RestoreOnServerOnly : public Refusal
{
public:
    using Refusal::Refusal;
};

// A restore in steps, so a window can close its own connection between
// the long part (prepare) and the swap:
//   checkFeasible(); otherConnections(); prepare(); [close own connections]; swapIn().
// Until swapIn() succeeds the database in use is not touched; a prepared
// file not swapped in is removed when the job goes (or by discard()).
class RestoreJob
{
public:
    RestoreJob(fbservice::Target target, QString backupFile);
    ~RestoreJob();
    RestoreJob(const RestoreJob &) = delete;
    RestoreJob &operator=(const RestoreJob &) = delete;

    // Network mode: the swap renames files on the server, so it is done only
    // where the server's files are this machine's files (the program on the
    // server itself). RestoreOnServerOnly, saying so, elsewhere.
    void checkFeasible();
    // Connections to the database other than this program's own (0 when
    // there is no database yet).
    int otherConnections();
    // Refusal (DatabaseInUse) when otherConnections() is not 0.
    void requireNoOtherConnections();
    // Restores the backup into a new file beside the database, opens it,
    // refuses it when it holds objects beyond this version's schema (the
    // list in the message), runs the upgrade and checks the house's row.
    // Refusal with the reason on any failure (nothing is left behind).
    void prepare(const BackupProgressFn &progress = {});
    QString preparedFile() const { return m_newPath; }
    // Where the prepared file is, for a connection of its own.
    fbservice::Target preparedTarget() const { return {m_target.server, m_newPath}; }
    // Whose house the backup is (after prepare()). The database in use is
    // not opened for it (opening it writes to it): a caller compares with
    // the house it read through its own connection.
    const HouseIdentity &backupHouse() const { return m_backupHouse; }
    // Shuts the database down (refused while anyone is attached), keeps it
    // beside under ".antes-<moment>", puts the prepared file in its place
    // and checks it opens. Refusal, with everything as it was, on failure.
    RestoreResult swapIn(const BackupProgressFn &progress = {});
    void discard();

private:
    fbservice::Target m_target;
    QString m_backup;
    QString m_newPath;
    QString m_upgradeNote;
    HouseIdentity m_backupHouse;
};

// The question a window asks, and the refusal a command gives, when the
// backup is another house's.
QString otherHouseText(const HouseIdentity &current, const HouseIdentity &backup);
// "O banco de dados atual não foi alterado."
QString untouchedText();

// A restore refused because the backup is another house's.
class OtherHouse : public Refusal
{
public:
    using Refusal::Refusal;
};

// The whole restore for a program with no connection of its own open:
// feasible, prepare, nobody else connected, swap. beforeSwap (when given)
// runs on the prepared job and may refuse (the prepared file then goes).
RestoreResult restoreBackup(const fbservice::Target &target, const QString &backupFile,
                            const BackupProgressFn &progress = {},
                            const std::function<void(RestoreJob &)> &beforeSwap = {});

} // namespace vellamar
