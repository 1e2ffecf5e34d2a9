/*
 * Runs the two headless server commands. It parses the arguments, reads the current SYSDBA
 * password from a file or standard input, then calls protectServer or closeDefaultPassword and
 * turns their results and exceptions into text and a serverexit code. The access code or the new
 * SYSDBA password goes to out; each failure message goes to err.
 */
#include "core/access/servercommand.h"

#include "core/access/serverlogin.h"
#include "core/access/setup.h"
#include "core/app/commandline.h"
#include "core/app/database.h"
#include "core/app/home.h"
#include "core/app/refusal.h"

#include <QDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// Who the activity log names for work asked from the command line.
const QString kOperator = u"LINHA COMANDO"_s;

void usage(QTextStream &err)
{
    err << u"Uso: vellamar --home PASTA --protect-server [--password-file ARQUIVO]\n"
           "     vellamar --home PASTA --close-default-password [--password-file ARQUIVO]\n"
           "A senha atual do SYSDBA do servidor vem na primeira linha da entrada padrão (ou do arquivo de "
           "--password-file)."_s
        << Qt::endl;
}

} // namespace

bool isServerRequest(const QStringList &arguments)
{
    const CommandKind kind = commandOf(arguments);
    return kind == CommandKind::ProtectServer || kind == CommandKind::CloseDefaultPassword;
}

int runServerCommand(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const CommandLine line = parseCommandLine(arguments);
    if (!line.error.isEmpty()) {
        err << u"Erro: "_s << line.error << Qt::endl;
        usage(err);
        // A parse error returns before any password is read, so nothing is taken from standard
        // input.
        return serverexit::BadArguments;
    }
    const bool protect = line.kind == CommandKind::ProtectServer;
    QString password;
    const QString file = line.value(u"password-file"_s);
    // readSecretLine fails on a file that cannot be opened and on an empty first line; both end as
    // bad arguments.
    if (!readSecretLine(file, in, &password)) {
        err << u"Erro: informe a senha atual do SYSDBA do servidor."_s << Qt::endl;
        usage(err);
        return serverexit::BadArguments;
    }

    const QString home = resolveHome(line.value(u"home"_s));
    try {
        // Any parsed kind other than ProtectServer takes the close-default-password path below.
        if (protect) {
            const ProtectOutcome o = protectServer(home, password, kOperator);
            out << (o.created ? u"Servidor protegido: os terminais conectam com o usuário próprio da casa."_s
                              : u"Este servidor já estava protegido; nada foi alterado."_s)
                << Qt::endl
                << u"Código de acesso para os outros terminais: "_s << o.code << Qt::endl
                << u"Informe-o em \"Configura Rede\" em cada terminal, ou copie o arquivo "_s
                << QDir::toNativeSeparators(serverLoginFilePath(home)) << u" para a pasta de cada um."_s << Qt::endl;
            return serverexit::Ok;
        }
        const QString sysdba = closeDefaultPassword(home, password, kOperator);
        out << u"Senha padrão encerrada. A nova senha do SYSDBA é:"_s << Qt::endl
            << sysdba << Qt::endl
            << u"Anote-a agora: ela não fica guardada em lugar nenhum."_s << Qt::endl;
        return serverexit::Ok;
    } catch (const Refusal &e) {
        err << u"Erro: "_s << e.message() << Qt::endl;
        return serverexit::Refused;
    } catch (const DbError &e) {
        err << u"Erro: "_s << e.userMessage();
        // The engine's own text is added only when the user message does not already contain it.
        if (!e.engineText().isEmpty() && !e.userMessage().contains(e.engineText()))
            err << u" ("_s << e.engineText() << u")"_s;
        err << Qt::endl;
        return serverexit::Failure;
    }
}

} // namespace vellamar
