/*
 * Runs a backup or a restore from the command line. It parses the arguments, resolves home and the
 * database target its settings name, reads a full-access user's name and password, checks them,
 * then calls makeBackup or restoreBackup and maps each kind of exception to a backupexit code. For
 * a restore, the credentials are checked against the database in use when it opens, and otherwise
 * against the restored file inside the beforeSwap hook. That hook also refuses a backup of another
 * house unless --accept-other-house is given.
 */
#include "core/backup/backupcommand.h"

#include "core/access/login.h"
#include "core/access/serverlogin.h"
#include "core/access/setup.h"
#include "core/backup/backup.h"
#include "core/app/commandline.h"
#include "core/app/database.h"
#include "core/app/home.h"

#include <QDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

bool isBackupRequest(const QStringList &arguments)
{
    // Both kinds are handled by runBackupCommand; any other command is not.
    const CommandKind kind = commandOf(arguments);
    return kind == CommandKind::Backup || kind == CommandKind::Restore;
}

namespace {

void usage(QTextStream &err)
{
    // Printed after every argument or credential error, so a script's log shows the expected form
    // next to the reason.
    err << u"Uso: vellamar --home PASTA --backup [ARQUIVO] [--user NOME] [--password-file ARQUIVO]\n"
           "     vellamar --home PASTA --restore ARQUIVO [--accept-other-house] [--user NOME] "
           "[--password-file ARQUIVO]\n"
           "O nome de um usuário com acesso total vem na primeira linha da entrada padrão (ou em --user) e a "
           "senha na linha seguinte (ou na primeira linha do arquivo de --password-file)."_s
        << Qt::endl;
}

struct Credentials
{
    QString name;
    QString password;
};

// The name and password asked for; false (with the reason on err) when one
// is missing.
bool readCredentials(const CommandLine &line, QTextStream &in, QTextStream &err, Credentials *c)
{
    // --user wins; otherwise the name takes the first line of in, so a password read from in comes
    // from the line after it.
    if (line.isSet(u"user"_s))
        c->name = line.value(u"user"_s);
    else
        c->name = in.readLine();
    const bool nameGiven = !c->name.trimmed().isEmpty();
    const QString file = line.value(u"password-file"_s);
    // A blank name short-circuits, so no password is read. The file-specific message is shown only
    // when a name was given and a --password-file was named.
    if (!nameGiven || !readSecretLine(file, in, &c->password)) {
        if (!file.isEmpty() && nameGiven)
            err << u"Erro: não foi possível ler a senha no arquivo "_s << QDir::toNativeSeparators(file)
                << u" (o arquivo não existe, não pode ser lido ou está vazio)."_s << Qt::endl;
        else
            err << u"Erro: informe o nome e a senha de um usuário com acesso total ao sistema."_s << Qt::endl;
        usage(err);
        return false;
    }
    return true;
}

// Refusal (AccessRefused) unless the name and password open a user with
// full access in the database at location.
void checkAccess(const QString &location, const Credentials &c)
{
    // Opening is what reaches the database; a DbError from open is not caught here but by
    // runBackupCommand's DbError handler.
    Database db;
    db.open(location);
    requireFullAccess(db, c.name, c.password);
}

void tellDbError(QTextStream &err, const DbError &e)
{
    err << u"Erro: "_s << e.userMessage();
    // The engine's text is added in parentheses only when it brings something new: a user message
    // that already quotes it is printed alone.
    if (!e.engineText().isEmpty() && !e.userMessage().contains(e.engineText()))
        err << u" ("_s << e.engineText() << u")"_s;
    err << Qt::endl;
}

} // namespace

int runBackupCommand(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const CommandLine line = parseCommandLine(arguments);
    if (!line.error.isEmpty()) {
        err << u"Erro: "_s << line.error << Qt::endl;
        usage(err);
        return backupexit::BadArguments;
    }
    const bool doBackup = line.kind == CommandKind::Backup;
    const QStringList positional = line.positional;

    const QString home = resolveHome(line.value(u"home"_s));
    try {
        // A Refusal here ends the run as Failure (4) before any database is reached.
        useHomeServerLogin(home);
    } catch (const Refusal &e) {
        err << u"Erro: "_s << e.message() << Qt::endl;
        return backupexit::Failure;
    }
    const fbservice::Target target = targetForHome(home);
    if (!target.server.isEmpty())
        out << u"Servidor: "_s << target.server << u" - banco "_s << target.location() << Qt::endl;
    Credentials credentials;
    try {
        if (doBackup) {
            // Only a local database can be checked for existence here; in network mode the file is
            // on the server, so a missing one shows up as a DbError instead.
            if (target.server.isEmpty() && !QFileInfo::exists(target.path)) {
                err << u"Erro: Não há banco de dados em "_s << QDir::toNativeSeparators(target.path)
                    << u" para copiar."_s << Qt::endl;
                return backupexit::Failure;
            }
            if (!readCredentials(line, in, err, &credentials))
                return backupexit::BadArguments;
            checkAccess(target.location(), credentials);
            // An empty positional.value(0), where no FILE was given, lets makeBackup name the file
            // by the moment in backupTargetFolder(home).
            const BackupResult r = makeBackup(target, home, positional.value(0));
            out << r.message() << Qt::endl;
            return backupexit::Ok;
        }
        const QString file = line.value(u"restore"_s);
        if (!QFileInfo::exists(file)) {
            err << u"Erro: o arquivo de backup "_s << QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())
                << u" não foi encontrado."_s << Qt::endl;
            return backupexit::BadArguments;
        }
        // Runs on a throwaway job before the credentials are read, so a workstation away from the
        // server gets RestoreOnServerOnly without being asked for a password.
        RestoreJob(target, file).checkFeasible();
        if (!readCredentials(line, in, err, &credentials))
            return backupexit::BadArguments;
        // The house's own users decide; a home without a database yet, the
        // backup's users.
        bool checked = false;
        HouseIdentity currentHouse;
        if (!target.server.isEmpty() || QFileInfo::exists(target.path)) {
            // Closed again before the restore: the swap needs every
            // connection gone.
            Database current;
            try {
                // A DbError from open leaves checked false; the credentials are then tried against
                // the backup's own users once it is prepared.
                current.open(target.location());
                checked = true;
            } catch (const DbError &) {
                // Nothing there to open (a new home on the server).
            }
            if (checked) {
                requireFullAccess(current, credentials.name, credentials.password);
                currentHouse = houseIdentity(current);
            }
        }
        const bool acceptOtherHouse = line.isSet(u"accept-other-house"_s);
        makePrivateFolder(home);
        // Runs after prepare, on the prepared job; anything thrown here, AccessRefused or
        // OtherHouse, makes restoreBackup drop the prepared file and leave the database in use as
        // it was.
        const RestoreResult r = restoreBackup(target, file, {}, [&](RestoreJob &job) {
            if (!checked) {
                checkAccess(job.preparedTarget().location(), credentials);
                return;
            }
            if (!acceptOtherHouse && !sameHouse(currentHouse, job.backupHouse()))
                throw OtherHouse(otherHouseText(currentHouse, job.backupHouse()) + u"\n"_s + untouchedText());
        });
        out << r.message() << Qt::endl;
        return backupexit::Ok;
    } catch (const AccessRefused &e) {
        err << u"Erro: "_s << e.message() << u" Nada foi feito."_s << Qt::endl;
        return backupexit::Refused;
    } catch (const OtherHouse &e) {
        err << u"Erro: "_s << e.message() << u"\nPara restaurar mesmo assim, use --accept-other-house."_s
            << Qt::endl;
        return backupexit::Refused;
    } catch (const DatabaseInUse &e) {
        err << u"Erro: "_s << e.message() << Qt::endl;
        return backupexit::Refused;
    } catch (const RestoreOnServerOnly &e) {
        err << u"Erro: "_s << e.message() << Qt::endl;
        return backupexit::Refused;
    } catch (const Cancelled &e) {
        err << u"Erro: "_s << e.message() << Qt::endl;
        return backupexit::Failure;
    } catch (const Refusal &e) {
        err << u"Erro: "_s << e.message() << Qt::endl;
        return backupexit::Failure;
    } catch (const DbError &e) {
        tellDbError(err, e);
        return backupexit::Failure;
    }
}

} // namespace vellamar
