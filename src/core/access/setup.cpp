/*
 * Runs the headless first-run setup and supplies readSecretLine, which the server command also
 * uses. runSetup reads the arguments into FirstRunData, reads the password and validates it all
 * before touching the disk, then makes the home folder, opens or creates the database (a local
 * file, or the server with the home's stored login), upgrades its schema and writes the house and
 * first user. Each failure maps to a setupexit code with its message on err.
 */
#include "core/access/setup.h"

#include "core/access/firstrun.h"
#include "core/access/serverlogin.h"
#include "core/app/commandline.h"
#include "core/app/database.h"
#include "core/app/home.h"
#include "core/app/schema.h"
#include "core/app/text.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

bool isSetupRequest(const QStringList &arguments)
{
    return commandOf(arguments) == CommandKind::Setup;
}

// Reads only the first line, from path when given, else from in. Returns false for a file that
// cannot be opened, leaving *line untouched, and for an empty line, after setting *line to it.
bool readSecretLine(const QString &path, QTextStream &in, QString *line)
{
    QString text;
    if (path.isEmpty()) {
        text = in.readLine();
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QTextStream stream(&file);
        stream.setEncoding(QStringConverter::Utf8);
        text = stream.readLine();
    }
    // Only CR and LF are removed, so a file with Windows line ends gives the same password; spaces
    // at either end stay part of it.
    while (text.endsWith(u'\r') || text.endsWith(u'\n'))
        text.chop(1);
    *line = text;
    return !text.isEmpty();
}

namespace {
const QString kUsage = u"Uso: vellamar --home PASTA --setup --house NOME --address ENDERECO --city CIDADE --state UF "
                       "--user NOME [--password-file ARQUIVO] [--demo]\n"
                       "A senha do usuário é a primeira linha do arquivo dado em --password-file ou, sem ele, "
                       "a primeira linha da entrada padrão."_s;
} // namespace

int runSetup(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const CommandLine line = parseCommandLine(arguments);
    if (!line.error.isEmpty()) {
        err << u"Erro: "_s << line.error << u"\n"_s << kUsage << Qt::endl;
        return setupexit::BadArguments;
    }

    FirstRunData data;
    data.house = line.value(u"house"_s);
    data.address = line.value(u"address"_s);
    data.city = line.value(u"city"_s);
    data.state = line.value(u"state"_s);
    data.user = line.value(u"user"_s);
    const QString passwordFile = line.value(u"password-file"_s);
    if (!readSecretLine(passwordFile, in, &data.password)) {
        if (passwordFile.isEmpty())
            err << u"Erro: a senha do usuário não foi dada na entrada padrão.\n"_s << kUsage << Qt::endl;
        else
            err << u"Erro: não foi possível ler a senha no arquivo "_s << QDir::toNativeSeparators(passwordFile)
                << u" (o arquivo não existe, não pode ser lido ou está vazio)."_s << Qt::endl;
        return setupexit::BadArguments;
    }
    // Only one password is given, so password2 gets the same text.
    data.password2 = data.password;
    data.demo = line.isSet(u"demo"_s);
    try {
        // Validation runs before any folder or database is made, so refused data leaves the disk
        // untouched.
        validateFirstRun(data);
    } catch (const FirstRunRefusal &r) {
        err << u"Erro: "_s << r.message() << Qt::endl;
        return setupexit::BadArguments;
    }

    const QString home = resolveHome(line.value(u"home"_s));
    if (!makePrivateFolder(home)) {
        err << u"Erro: não foi possível criar a pasta "_s << QDir::toNativeSeparators(home) << Qt::endl;
        return setupexit::DatabaseFailure;
    }
    // An empty or blank address means the local database under the home; otherwise the home's
    // credential file decides the login.
    const QString server = readServerAddress(settingsFilePath(home));
    const QString localPath = localDatabasePath(home);
    const QString location = databaseLocation(server, localPath);
    try {
        if (trimCtl(server).isEmpty()) {
            // True means the file was created now, false that it already existed.
            if (ensureLocalDatabase(localPath))
                out << u"Banco de dados criado: "_s << localPath << Qt::endl;
            else
                out << u"Banco de dados existente: "_s << localPath << Qt::endl;
        } else {
            out << u"Servidor: "_s << trimCtl(server) << u" - banco "_s << location << Qt::endl;
            // A credential file that holds no code throws Refusal here, ending with
            // DatabaseFailure before any connection is made.
            useHomeServerLogin(home);
        }
        Database db;
        db.open(location);
        try {
            // The schema is brought up to date before the first run is written; an incomplete
            // upgrade is only a warning, while an UpgradeError ends the setup.
            const UpgradeReport upgrade = runUpgrade(db);
            if (const QString missing = upgrade.incomplete(); !missing.isEmpty())
                err << u"Aviso: atualização do banco de dados incompleta: "_s << missing << Qt::endl;
        } catch (const UpgradeError &e) {
            err << u"Erro: "_s << e.message() << Qt::endl;
            return setupexit::DatabaseFailure;
        }
        // writeFirstRun throws UsersExist when the database already has a user, which maps to its
        // own exit code.
        const QStringList done = writeFirstRun(db, data);
        for (const QString &line : done)
            out << line << Qt::endl;
        if (!data.demo)
            out << u"Dados de demonstração: não carregados (use --demo para carregá-los)."_s << Qt::endl;
        // The name is shown trimmed and upper-cased, the form the operator is told to type.
        out << u"Pronto. Inicie o Vellamar e entre com o usuário "_s << trimCtl(data.user).toUpper() << u"."_s
            << Qt::endl;
        return setupexit::Ok;
    } catch (const Refusal &e) {
        err << u"Erro: "_s << e.message() << Qt::endl;
        return setupexit::DatabaseFailure;
    } catch (const UsersExist &) {
        err << u"Erro: este banco de dados já tem usuário cadastrado; nada foi alterado. "
               "Entre no Vellamar com um usuário existente."_s
            << Qt::endl;
        return setupexit::UsersExist;
    } catch (const DbError &e) {
        err << u"Erro: "_s << e.userMessage();
        if (!e.engineText().isEmpty())
            err << u" ("_s << e.engineText() << u")"_s;
        err << Qt::endl;
        return setupexit::DatabaseFailure;
    }
}

} // namespace vellamar
