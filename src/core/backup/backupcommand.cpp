#include "core/backup/backupcommand.h"

#include "core/backup/backup.h"
#include "core/app/database.h"
#include "core/app/home.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

bool isBackupRequest(const QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == u"--backup"_s || a == u"-backup"_s || a == u"--restore"_s || a == u"-restore"_s
            || a.startsWith(u"--restore="_s))
            return true;
    }
    return false;
}

namespace {

void usage(QTextStream &err)
{
    err << u"Uso: vellamar --home PASTA --backup [ARQUIVO]\n     vellamar --home PASTA --restore ARQUIVO"_s
        << Qt::endl;
}

void tellDbError(QTextStream &err, const DbError &e)
{
    err << u"Erro: "_s << e.userMessage();
    if (!e.engineText().isEmpty() && !e.userMessage().contains(e.engineText()))
        err << u" ("_s << e.engineText() << u")"_s;
    err << Qt::endl;
}

} // namespace

int runBackupCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Vellamar - backup e restauração sem janela"_s);
    parser.addOption({u"home"_s, u"Pasta do arquivo de configuração e do banco local."_s, u"PASTA"_s});
    parser.addOption({u"backup"_s, u"Faz um backup (em ARQUIVO, ou em backups/ da pasta)."_s});
    parser.addOption({u"restore"_s, u"Restaura o backup ARQUIVO no lugar do banco de dados."_s, u"ARQUIVO"_s});
    parser.addPositionalArgument(u"ARQUIVO"_s, u"Arquivo do backup."_s, u"[ARQUIVO]"_s);
    if (!parser.parse(arguments)) {
        err << u"Erro: "_s << parser.errorText() << Qt::endl;
        usage(err);
        return backupexit::BadArguments;
    }
    const bool doBackup = parser.isSet(u"backup"_s);
    const bool doRestore = parser.isSet(u"restore"_s);
    const QStringList positional = parser.positionalArguments();
    if (doBackup == doRestore || positional.size() > 1 || (doRestore && !positional.isEmpty())) {
        err << u"Erro: use --backup [ARQUIVO] ou --restore ARQUIVO, um de cada vez."_s << Qt::endl;
        usage(err);
        return backupexit::BadArguments;
    }
    if (doRestore && parser.value(u"restore"_s).trimmed().isEmpty()) {
        err << u"Erro: informe o arquivo do backup a restaurar."_s << Qt::endl;
        usage(err);
        return backupexit::BadArguments;
    }

    const QString home = resolveHome(parser.value(u"home"_s));
    const fbservice::Target target = targetForHome(home);
    if (!target.server.isEmpty())
        out << u"Servidor: "_s << target.server << u" - banco "_s << target.location() << Qt::endl;
    try {
        if (doBackup) {
            const BackupResult r = makeBackup(target, home, positional.value(0));
            out << r.message() << Qt::endl;
            return backupexit::Ok;
        }
        const QString file = parser.value(u"restore"_s);
        if (!QFileInfo::exists(file)) {
            err << u"Erro: o arquivo de backup "_s << QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())
                << u" não foi encontrado."_s << Qt::endl;
            return backupexit::BadArguments;
        }
        makePrivateFolder(home);
        const RestoreResult r = restoreBackup(target, file);
        out << r.message() << Qt::endl;
        return backupexit::Ok;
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
