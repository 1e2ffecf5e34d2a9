/*
 * Makes and restores Firebird backups (.fbk files) through the fbservice layer, for either a local
 * file or a database on a server. A backup streams into a QSaveFile, so a file shows up under its
 * final name only once complete; automatic backups carry their time stamp in the name, which also
 * decides whether one is due that day and which ones pruning removes. A restore is a RestoreJob
 * driven by restoreBackup: checkFeasible, then prepare restores and checks a side copy, an
 * optional caller hook runs, requireNoOtherConnections, and swapIn renames files. The job holds
 * the side file's path in m_newPath, and discard deletes that file on every failure path and in
 * the destructor.
 */
#include "core/backup/backup.h"

#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/firebird.h"
#include "core/app/home.h"
#include "core/app/schema.h"
#include "core/app/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// Year first, fixed width, so the names of automatic backups sort as text in time order.
const QString kStampFormat = u"yyyy-MM-dd-HHmm"_s;
const QString kAutoPrefix = u"vellamar-auto-"_s;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The name's moment and its "-2", "-3" as one sortable key.
QString autoSortKey(const QString &fileName)
{
    // Example: a name with no suffix gets "-000001" after its stamp and one ending "-2" gets
    // "-000002". The six-digit padding keeps "-10" after "-9" in plain string order. Names that do
    // not match return empty.
    static const QRegularExpression re(u"^vellamar-auto-(\\d{4}-\\d{2}-\\d{2}-\\d{4})(?:-(\\d+))?\\.fbk$"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(fileName);
    if (!m.hasMatch())
        return {};
    const int n = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
    return m.captured(1) + u"-%1"_s.arg(n, 6, 10, QLatin1Char('0'));
}

QFileInfoList automaticFiles(const QString &home)
{
    QFileInfoList out;
    // The wildcard is loose; autoSortKey then drops every file whose name is not exactly prefix,
    // stamp, optional counter and ".fbk".
    const QFileInfoList all = QDir(backupsFolder(home)).entryInfoList({kAutoPrefix + u"*.fbk"_s}, QDir::Files);
    for (const QFileInfo &fi : all) {
        if (!autoSortKey(fi.fileName()).isEmpty())
            out << fi;
    }
    // Descending key, so the newest automatic backup comes first, which both pruning and the day
    // check rely on.
    std::sort(out.begin(), out.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return autoSortKey(a.fileName()) > autoSortKey(b.fileName());
    });
    return out;
}

qint64 expectedBackupSize(const fbservice::Target &target, const QString &home)
{
    // The last backup is the best guess of the next one's size.
    const QList<BackupFile> previous = listBackups(home);
    // The newest backup of any kind, from every folder listBackups searches.
    if (!previous.isEmpty() && previous.first().size > 0)
        return previous.first().size;
    try {
        // A backup carries the data without indexes or free space: roughly a
        // quarter of the database's pages.
        return fbservice::allocatedBytes(target) / 4;
    } catch (const DbError &) {
        // Zero means "unknown": percent() then stays at 0 while copying.
        return 0;
    }
}

// The engine's text for the operator, on one line.
QString engineReason(const DbError &e)
{
    // Falls back to the user message when the engine gave no text.
    QString t = e.engineText().isEmpty() ? e.userMessage() : e.engineText();
    t.replace(QLatin1Char('\n'), u" - "_s);
    return t;
}

bool brokenBackupText(const QString &engine)
{
    // Plain substring tests, case-sensitive, which is why both spellings of "unexpected end" are
    // listed.
    static const QStringList signs = {u"backup file"_s, u"expected"_s, u"Unexpected end"_s,
                                      u"unexpected end"_s, u"wrong length"_s, u"not a valid"_s,
                                      u"unsupported"_s, u"Unexpected I/O"_s, u"bad attribute"_s};
    for (const QString &s : signs) {
        if (engine.contains(s))
            return true;
    }
    return false;
}

const QString kUntouched = u"O banco de dados atual não foi alterado."_s;

bool newestFirst(const BackupFile &a, const BackupFile &b)
{
    // Equal modification times fall back to the name, descending, so the order is stable.
    if (a.modified != b.modified)
        return a.modified > b.modified;
    return a.fileName > b.fileName;
}

} // namespace

fbservice::Target targetForHome(const QString &home)
{
    // An empty server address after trimming means the local, embedded file.
    return {trimCtl(readServerAddress(settingsFilePath(home))), localDatabasePath(home)};
}

fbservice::Target targetForLocation(const QString &location, const QString &home)
{
    // Example: if the location is exactly the local database path, it is local. If it is "srv" +
    // ":" + that path, the server is "srv" and the path is the local one.
    const QString path = localDatabasePath(home);
    if (location == path)
        return {QString(), path};
    const QString tail = QLatin1Char(':') + path;
    if (location.endsWith(tail))
        return {trimCtl(location.left(location.size() - tail.size())), path};
    // Another file: "host:path" has its first colon past a drive letter's.
    const int colon = int(location.indexOf(QLatin1Char(':')));
    // "C:\x.fdb" has its colon at index 1, so it stays a local path; "srv:/data/x.fdb" splits at
    // index 3 into server "srv" and path "/data/x.fdb".
    if (colon > 1)
        return {trimCtl(location.left(colon)), location.mid(colon + 1)};
    return {QString(), location};
}

QString backupsFolder(const QString &home)
{
    return QDir(home).filePath(u"backups"_s);
}

QString backupFileName(const QDateTime &when, bool automatic)
{
    return (automatic ? kAutoPrefix : u"vellamar-"_s) + when.toString(kStampFormat) + u".fbk"_s;
}

QString unusedPath(const QString &folder, const QString &base, const QString &ext)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(base + ext);
    // Tries base+ext, then base-2+ext, base-3+ext and so on, until a name is free.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(u"%1-%2%3"_s.arg(base).arg(n).arg(ext));
    return candidate;
}

QList<BackupFile> listBackupsIn(const QString &folder)
{
    QList<BackupFile> out;
    // An empty QDir path would mean the current directory, so an empty folder lists nothing
    // instead.
    if (folder.isEmpty())
        return out;
    const QFileInfoList files = QDir(folder).entryInfoList({u"*.fbk"_s}, QDir::Files);
    for (const QFileInfo &fi : files)
        out.append({fi.absoluteFilePath(), fi.fileName(), fi.size(), fi.lastModified(),
                    fi.fileName().startsWith(kAutoPrefix, Qt::CaseInsensitive)});
    std::sort(out.begin(), out.end(), newestFirst);
    return out;
}

QList<BackupFile> listBackups(const QString &home, const QString &extraFolder)
{
    QList<BackupFile> out;
    QStringList seenFiles;
    for (const QString &folder : backupFolders(home, extraFolder)) {
        for (const BackupFile &f : listBackupsIn(folder)) {
            const QString fileKey = pathKey(f.path);
            // The folders may overlap or be the same, so each file is kept once, keyed by pathKey.
            if (!seenFiles.contains(fileKey)) {
                seenFiles << fileKey;
                out << f;
            }
        }
    }
    // Re-sorted because each folder was sorted only within itself.
    std::sort(out.begin(), out.end(), newestFirst);
    return out;
}

QString sizeText(qint64 bytes)
{
    const QLocale &l = ptBR();
    QString unit = u"KB"_s;
    // Example: 1536 bytes gives 1,5 KB, printed as "1.536 bytes (1,5 KB)" with pt_BR separators;
    // GB is used from 1024*1024 KB up.
    double value = double(bytes) / 1024.0;
    if (value >= 1024.0 * 1024.0) {
        value /= 1024.0 * 1024.0;
        unit = u"GB"_s;
    } else if (value >= 1024.0) {
        value /= 1024.0;
        unit = u"MB"_s;
    }
    return u"%1 bytes (%2 %3)"_s.arg(l.toString(bytes), l.toString(value, 'f', 1), unit);
}

int BackupProgress::percent() const
{
    switch (phase) {
    case Copying:
        if (expected <= 0)
            return 0;
        // Capped at 99 because the expected size is only an estimate; only Done reports 100.
        return int(std::clamp<qint64>(bytes * 100 / expected, 0, 99));
    case Restoring:
        // The restore's bytes are known exactly; checking and swapping follow.
        if (expected <= 0)
            return 0;
        // A restore fills 0 to 80 (50 of 200 bytes gives 20), leaving room for Checking at 85 and
        // Swapping at 95.
        return int(std::clamp<qint64>(bytes * 80 / expected, 0, 80));
    case Checking:
        return 85;
    case Swapping:
        return 95;
    case Done:
        return 100;
    }
    return 0;
}

QString BackupProgress::text() const
{
    const QLocale &l = ptBR();
    const QString moved = l.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1);
    switch (phase) {
    case Copying:
        return u"Copiando o banco de dados: %1 MB"_s.arg(moved);
    case Restoring:
        return u"Restaurando o backup: %1 de %2 MB"_s.arg(moved,
                                                         l.toString(double(expected) / (1024.0 * 1024.0), 'f', 1));
    case Checking:
        return u"Verificando o banco restaurado..."_s;
    case Swapping:
        return u"Trocando o arquivo do banco de dados..."_s;
    case Done:
        return u"Concluído."_s;
    }
    return {};
}

QString BackupResult::message() const
{
    return u"Backup concluído.\nArquivo: %1\nTamanho: %2"_s.arg(native(file), sizeText(size));
}

BackupResult makeBackup(const fbservice::Target &target, const QString &home, const QString &file,
                        const BackupProgressFn &progress, const std::atomic<bool> *cancel, bool automatic,
                        const QDateTime &when)
{
    QString dest;
    // Without an explicit file, automatic backups always go to the home backups folder, created
    // private. Manual ones go to backupTargetFolder, which is created private only when no folder
    // has been chosen; a chosen folder must already be writable.
    if (file.isEmpty()) {
        const QString folder = automatic ? backupsFolder(home) : backupTargetFolder(home);
        if (chosenBackupFolder(home).isEmpty() || automatic) {
            if (!makePrivateFolder(folder))
                throw Refusal(u"Não foi possível criar a pasta de backups %1."_s.arg(native(folder)));
        } else {
            requireWritableFolder(folder);
        }
        QString name = backupFileName(when, automatic);
        // ".fbk" is cut off so unusedPath can add "-2" before the extension.
        name.chop(4);
        dest = unusedPath(folder, name, u".fbk"_s);
    } else {
        dest = QFileInfo(file).absoluteFilePath();
        // An explicit file is never overwritten; missing parent folders are created.
        if (QFileInfo::exists(dest))
            throw Refusal(u"O arquivo %1 já existe; escolha outro nome para o backup."_s.arg(native(dest)));
        QDir().mkpath(QFileInfo(dest).absolutePath());
    }
    // Only a local path can be checked from here; a server's path belongs to the server's file
    // system.
    if (target.server.isEmpty() && !QFileInfo::exists(target.path))
        throw Refusal(u"Não há banco de dados em %1 para copiar."_s.arg(native(target.path)));

    const qint64 expected = expectedBackupSize(target, home);
    // Written beside under a temporary name, synced and renamed when
    // complete; dropped without a trace otherwise.
    QSaveFile out(dest);
    // If the backup below throws, the uncommitted QSaveFile discards its temporary file when it
    // goes out of scope.
    if (!out.open(QIODevice::WriteOnly))
        throw Refusal(u"Não foi possível gravar o backup em %1: %2"_s.arg(native(dest), out.errorString()));
    // Every guest and password hash of the house is in it: its user's alone.
    out.setPermissions(PrivateFile);
    fbservice::backup(
        target, out,
        [&](qint64 bytes) {
            if (progress)
                progress({BackupProgress::Copying, bytes, expected});
        },
        cancel);
    if (!out.commit())
        throw Refusal(u"Não foi possível gravar o backup em %1: %2"_s.arg(native(dest), out.errorString()));
    // The size is read after commit, from the file under its final name.
    BackupResult r{dest, QFileInfo(dest).size()};
    if (progress)
        progress({BackupProgress::Done, r.size, r.size});
    return r;
}

bool automaticBackupDue(const QString &home, const QDate &day)
{
    // The trailing '-' ties the prefix to the date part of the stamp, before the hour and minute.
    const QString prefix = kAutoPrefix + day.toString(u"yyyy-MM-dd"_s) + QLatin1Char('-');
    for (const QFileInfo &fi : automaticFiles(home)) {
        if (fi.fileName().startsWith(prefix))
            return false;
    }
    return true;
}

QStringList pruneAutomaticBackups(const QString &home, int keep)
{
    QStringList removed;
    const QFileInfoList files = automaticFiles(home);
    // The list is newest first, so every index from keep onward is older than the ones kept; a
    // negative keep removes all. Files that cannot be removed are skipped silently.
    for (int i = qMax(0, keep); i < files.size(); ++i) {
        if (QFile::remove(files.at(i).absoluteFilePath()))
            removed << files.at(i).absoluteFilePath();
    }
    return removed;
}

BackupResult makeAutomaticBackup(const fbservice::Target &target, const QString &home,
                                 const std::atomic<bool> *cancel, const QDateTime &when)
{
    // Pruning runs only if the backup succeeded, since an exception skips it; the new file is the
    // newest and so is kept unless keep is 0.
    BackupResult r = makeBackup(target, home, {}, {}, cancel, true, when);
    pruneAutomaticBackups(home);
    return r;
}

// --- restore -------------------------------------------------------------

QString RestoreResult::message() const
{
    QString text = u"Banco de dados restaurado do backup %1."_s.arg(native(backup));
    // previous is empty when there was no database file to set aside.
    if (!previous.isEmpty())
        text += u"\nO banco anterior foi guardado em %1."_s.arg(native(previous));
    if (!upgradeNote.isEmpty())
        text += u"\nAtualização do banco de dados incompleta: "_s + upgradeNote;
    return text;
}

RestoreJob::RestoreJob(fbservice::Target target, QString backupFile)
    : m_target(std::move(target)), m_backup(QFileInfo(backupFile).absoluteFilePath())
{
}

RestoreJob::~RestoreJob()
{
    // A job abandoned by an exception, or never swapped in, leaves no restored side file behind.
    discard();
}

void RestoreJob::checkFeasible()
{
    // A local target is always feasible: this process itself renames the files.
    if (m_target.server.isEmpty())
        return;
    const QString refused =
        u"A restauração de um banco de dados em rede é feita no computador servidor (%1): "
        "este computador não alcança o arquivo %2 do servidor. Restaure no servidor, pelo Vellamar "
        "de lá ou com \"vellamar --restore ARQUIVO\"."_s.arg(m_target.server, native(m_target.path));
    // The swap renames the database's file: possible only where a file the
    // server creates shows up as a file of this machine.
    const QString probe = QDir(QFileInfo(m_target.path).absolutePath())
                              .filePath(u"vellamar-teste-%1.fdb"_s.arg(QUuid::createUuid().toString(QUuid::Id128)));
    const fbservice::Target probeTarget{m_target.server, native(probe)};
    try {
        createDatabase(probeTarget.location());
    } catch (const DbError &e) {
        throw RestoreOnServerOnly(refused + u"\n("_s + engineReason(e) + u")"_s);
    }
    // Checked before dropping, since the probe's visibility decides the answer.
    const bool visible = QFileInfo::exists(probe);
    try {
        fbservice::dropDatabase(probeTarget);
    } catch (const DbError &) {
        // If the server could not drop it but the file is visible, it is deleted directly.
        if (visible)
            QFile::remove(probe);
    }
    if (!visible)
        throw RestoreOnServerOnly(refused);
}

int RestoreJob::otherConnections()
{
    // For a server target, checkFeasible has already shown that its path is visible here.
    if (!QFileInfo::exists(m_target.path))
        return 0;
    Database db;
    db.open(m_target.location());
    // This program's own connections (the board's) do not count; the
    // engine's own workers neither. An embedded connection has no client
    // process of its own: it is one of this process (no other process can
    // open a file the embedded engine holds).
    const QVariant n = db.scalar(u"select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                 "and MON$SYSTEM_FLAG = 0 and coalesce(MON$REMOTE_PID, :pid) <> :pid"_s,
                                 {{"pid", QCoreApplication::applicationPid()}});
    return n.toInt();
}

void RestoreJob::requireNoOtherConnections()
{
    const int n = otherConnections();
    if (n > 0)
        throw DatabaseInUse(u"Há %1 conexão(ões) de outras estações ao banco de dados. Todas as estações devem "
                            "sair do sistema antes da restauração.\n"_s.arg(n)
                            + kUntouched);
}

void RestoreJob::prepare(const BackupProgressFn &progress)
{
    // Any side file from an earlier prepare is removed first.
    discard();
    QFile in(m_backup);
    if (!in.exists())
        throw Refusal(u"O arquivo de backup %1 não foi encontrado."_s.arg(native(m_backup)));
    if (!in.open(QIODevice::ReadOnly))
        throw Refusal(u"Não foi possível ler o arquivo de backup %1: %2"_s.arg(native(m_backup), in.errorString()));
    // The backup's size is the exact total for the Restoring progress.
    const qint64 total = in.size();
    if (total == 0)
        throw Refusal(u"O arquivo de backup %1 está vazio.\n"_s.arg(native(m_backup)) + kUntouched);

    const QFileInfo db(m_target.path);
    const QString stamp = clock::now().toString(kStampFormat);
    // The side copy sits in the database's folder, named after it with ".novo-" and a stamp, so
    // swapIn's renames stay within one folder.
    m_newPath = native(unusedPath(db.absolutePath(), db.fileName() + u".novo-"_s + stamp));
    const fbservice::Target fresh{m_target.server, m_newPath};
    try {
        fbservice::restore(fresh, in, [&](qint64 bytes) {
            if (progress)
                progress({BackupProgress::Restoring, bytes, total});
        });
    } catch (const DbError &e) {
        discard();
        QString text = u"O backup %1 não pôde ser restaurado."_s.arg(native(m_backup));
        // The extra sentence is added only when the engine text matches one of the signs of a
        // truncated or corrupt file.
        if (brokenBackupText(e.engineText()))
            text += u" O arquivo está incompleto ou danificado."_s;
        throw Refusal(text + u"\nMotivo informado pelo banco de dados: "_s + engineReason(e) + u"\n"_s + kUntouched);
    }

    if (m_target.server.isEmpty())
        makeFilePrivate(m_newPath); // made by the engine in this process, readable by its group
    if (progress)
        progress({BackupProgress::Checking, total, total});
    QString failure;
    QStringList foreign;
    try {
        // A database trigger of the backup would run as soon as the check
        // connects: switched off first (any one is foreign, and refused).
        fbservice::switchOffDatabaseTriggers(fresh);
        Database check;
        check.open(fresh.location());
        // Before anything of ours runs in it: what it holds beyond the schema.
        foreign = objectsBeyondSchema(check);
        if (!foreign.isEmpty()) {
            // Closed before discard so the file is not held open while it is deleted.
            check.close();
            discard();
            throw Refusal(u"O backup %1 não foi restaurado: ele traz objetos que esta versão do Vellamar não cria "
                          "e que poderiam alterar o que o programa grava:\n- %2\n"_s.arg(native(m_backup),
                                                                                       foreign.join(u"\n- "_s))
                          + kUntouched);
        }
        // Read from the restored copy before the upgrade changes anything in it.
        m_backupHouse = houseIdentity(check);
        // The upgrade runs on the side copy only; its note goes into the result message, and an
        // UpgradeError becomes a failed check.
        const UpgradeReport upgrade = runUpgrade(check);
        m_upgradeNote = upgrade.incomplete();
        if (check.scalar(u"select count(*) from EMPRESA"_s).toInt() < 1)
            failure = u"não tem a linha da empresa"_s;
    } catch (const UpgradeError &e) {
        failure = u"a atualização da estrutura falhou (%1)"_s.arg(e.message());
    } catch (const DbError &e) {
        failure = u"não abriu ou não pôde ser lido (%1)"_s.arg(engineReason(e));
    }
    if (!failure.isEmpty()) {
        discard();
        throw Refusal(u"O banco restaurado do backup %1 não passou na verificação: %2.\n"_s.arg(native(m_backup), failure)
                      + kUntouched);
    }
}

void RestoreJob::discard()
{
    if (m_newPath.isEmpty())
        return;
    // If the file cannot be deleted here and a server holds it, the server is asked to drop it;
    // errors from that are ignored.
    if (QFileInfo::exists(m_newPath) && !QFile::remove(m_newPath) && !m_target.server.isEmpty()) {
        try {
            fbservice::dropDatabase({m_target.server, m_newPath});
        } catch (const DbError &) {
        }
    }
    // Cleared in every case, so a second discard or the destructor does nothing.
    m_newPath.clear();
}

namespace {

void onlineQuietly(const fbservice::Target &t)
{
    // Used on rollback paths, where the error already being reported matters more than this one.
    try {
        fbservice::bringOnline(t);
    } catch (const DbError &) {
    }
}

// The database at target opens and has the house's row.
QString openCheck(const fbservice::Target &target)
{
    try {
        // The connection closes at the end of this block, before any caller renames files.
        Database db;
        db.open(target.location());
        if (db.scalar(u"select count(*) from EMPRESA"_s).toInt() < 1)
            return u"não tem a linha da empresa"_s;
    } catch (const DbError &e) {
        return engineReason(e);
    }
    return {};
}

} // namespace

RestoreResult RestoreJob::swapIn(const BackupProgressFn &progress)
{
    // Requires a successful prepare; after a swap m_newPath is empty, so a second call is refused.
    if (m_newPath.isEmpty() || !QFileInfo::exists(m_newPath))
        throw Refusal(u"Não há banco restaurado pronto para a troca.\n"_s + kUntouched);
    if (progress)
        progress({BackupProgress::Swapping, 0, 0});
    const QString current = m_target.path;
    const QFileInfo info(current);
    QString kept;
    if (info.exists()) {
        try {
            // Nobody may be attached, and nobody can attach until the
            // swap is over.
            fbservice::shutDown(m_target);
        } catch (const DbError &e) {
            // An engine text mentioning "shutdown" is taken to mean attached users blocked it.
            if (e.engineText().contains(u"shutdown"_s))
                throw DatabaseInUse(u"Há estações conectadas ao banco de dados. Todas as estações devem sair do "
                                    "sistema antes da restauração.\n"_s
                                    + kUntouched);
            throw Refusal(u"Não foi possível fechar o banco de dados para a troca: %1\n"_s.arg(engineReason(e))
                          + kUntouched);
        }
        const QString stamp = clock::now().toString(kStampFormat);
        kept = native(unusedPath(info.absolutePath(), info.fileName() + u".antes-"_s + stamp));
        // The current file is set aside under ".antes-" and a stamp, unique in its folder, rather
        // than deleted.
        if (!QFile::rename(current, kept)) {
            onlineQuietly(m_target);
            throw Refusal(u"Não foi possível renomear %1.\n"_s.arg(native(current)) + kUntouched);
        }
        if (!QFile::rename(m_newPath, current)) {
            // If the restored file cannot take the name, the old file is put back and reopened
            // before refusing.
            QFile::rename(kept, current);
            onlineQuietly(m_target);
            throw Refusal(u"Não foi possível pôr o banco restaurado no lugar de %1.\n"_s.arg(native(current))
                          + kUntouched);
        }
        // The old file, beside, is a database that opens again.
        onlineQuietly({m_target.server, kept});
    } else if (!QFile::rename(m_newPath, current)) {
        throw Refusal(u"Não foi possível gravar o banco restaurado em %1."_s.arg(native(current)));
    }
    // Cleared now because the side file is the live database; left set, the destructor's discard
    // would delete it.
    const QString restored = m_newPath;
    m_newPath.clear();

    // What the engine now serves under the database's name is the restored
    // file; if not, everything goes back.
    if (const QString failure = openCheck(m_target); !failure.isEmpty()) {
        QFile::rename(current, restored);
        if (!kept.isEmpty())
            QFile::rename(kept, current);
        QFile::remove(restored);
        throw Refusal(u"O banco restaurado não abriu no lugar do atual (%1).\n"_s.arg(failure) + kUntouched);
    }
    if (progress)
        progress({BackupProgress::Done, 1, 1});
    // kept is empty when there was no previous file, and the message then leaves that line out.
    return {native(current), kept, m_backup, m_upgradeNote};
}

QString otherHouseText(const HouseIdentity &current, const HouseIdentity &backup)
{
    return u"O backup é de outro estabelecimento.\n\nBanco atual: %1\nBackup: %2"_s.arg(current.text(), backup.text());
}

QString untouchedText()
{
    return kUntouched;
}

RestoreResult restoreBackup(const fbservice::Target &target, const QString &backupFile,
                            const BackupProgressFn &progress,
                            const std::function<void(RestoreJob &)> &beforeSwap)
{
    // This order is required: feasibility, then a checked side copy, then the hook, then the
    // connection check, then the swap.
    RestoreJob job(target, backupFile);
    job.checkFeasible();
    // The backup is restored and checked before the database in use is
    // touched: a broken backup leaves it as it was, to the byte.
    job.prepare(progress);
    if (beforeSwap)
        beforeSwap(job);
    // Checked after the hook, right before the swap, so anyone who connected while the hook was
    // running is counted.
    job.requireNoOtherConnections();
    return job.swapIn(progress);
}

} // namespace vellamar
