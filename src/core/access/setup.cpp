#include "core/access/setup.h"

#include "core/access/firstrun.h"
#include "core/app/database.h"
#include "core/app/home.h"
#include "core/app/schema.h"
#include "core/app/text.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

bool isSetupRequest(const QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == u"--setup"_s || arguments.at(i) == u"-setup"_s)
            return true;
    }
    return false;
}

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
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Vellamar - primeira configuração sem janela"_s);
    const QList<QCommandLineOption> valued = {
        {u"home"_s, u"Pasta do arquivo de configuração e do banco local."_s, u"PASTA"_s},
        {u"house"_s, u"Nome do estabelecimento."_s, u"NOME"_s},
        {u"address"_s, u"Endereço."_s, u"ENDERECO"_s},
        {u"city"_s, u"Cidade."_s, u"CIDADE"_s},
        {u"state"_s, u"Estado (UF)."_s, u"UF"_s},
        {u"user"_s, u"Nome do primeiro usuário."_s, u"NOME"_s},
        {u"password-file"_s, u"Arquivo cuja primeira linha é a senha do primeiro usuário."_s, u"ARQUIVO"_s},
        {u"password"_s, u"Recusada: use --password-file ou a entrada padrão."_s, u"SENHA"_s},
    };
    parser.addOptions(valued);
    parser.addOption({u"setup"_s, u"Primeira configuração sem janela."_s});
    parser.addOption({u"demo"_s, u"Carrega dados de demonstração."_s});
    if (!parser.parse(arguments)) {
        err << u"Erro: "_s << parser.errorText() << Qt::endl;
        return setupexit::BadArguments;
    }
    if (parser.isSet(u"password"_s)) {
        // Whatever is on the command line can be read by every user of this
        // computer (the process list) while the program runs.
        err << u"Erro: --password não é aceita: a senha ficaria visível para qualquer usuário deste computador "
               "na lista de processos. Grave a senha na primeira linha de um arquivo e use --password-file "
               "ARQUIVO, ou passe-a pela entrada padrão."_s
            << Qt::endl;
        return setupexit::BadArguments;
    }
    const QStringList required = {u"house"_s, u"address"_s, u"city"_s, u"state"_s, u"user"_s};
    QStringList missing;
    for (const QString &name : required) {
        if (!parser.isSet(name))
            missing << u"--"_s + name;
    }
    if (!missing.isEmpty()) {
        err << u"Erro: faltam as opções "_s << missing.join(u", "_s) << u".\n"_s << kUsage << Qt::endl;
        return setupexit::BadArguments;
    }

    FirstRunData data;
    data.house = parser.value(u"house"_s);
    data.address = parser.value(u"address"_s);
    data.city = parser.value(u"city"_s);
    data.state = parser.value(u"state"_s);
    data.user = parser.value(u"user"_s);
    const QString passwordFile = parser.value(u"password-file"_s);
    if (!readSecretLine(passwordFile, in, &data.password)) {
        if (passwordFile.isEmpty())
            err << u"Erro: a senha do usuário não foi dada na entrada padrão.\n"_s << kUsage << Qt::endl;
        else
            err << u"Erro: não foi possível ler a senha no arquivo "_s << QDir::toNativeSeparators(passwordFile)
                << u" (o arquivo não existe, não pode ser lido ou está vazio)."_s << Qt::endl;
        return setupexit::BadArguments;
    }
    data.password2 = data.password;
    data.demo = parser.isSet(u"demo"_s);
    try {
        validateFirstRun(data);
    } catch (const FirstRunRefusal &r) {
        err << u"Erro: "_s << r.message() << Qt::endl;
        return setupexit::BadArguments;
    }

    const QString home = resolveHome(parser.value(u"home"_s));
    if (!makePrivateFolder(home)) {
        err << u"Erro: não foi possível criar a pasta "_s << QDir::toNativeSeparators(home) << Qt::endl;
        return setupexit::DatabaseFailure;
    }
    const QString server = readServerAddress(settingsFilePath(home));
    const QString localPath = localDatabasePath(home);
    const QString location = databaseLocation(server, localPath);
    try {
        if (trimCtl(server).isEmpty()) {
            if (ensureLocalDatabase(localPath))
                out << u"Banco de dados criado: "_s << localPath << Qt::endl;
            else
                out << u"Banco de dados existente: "_s << localPath << Qt::endl;
        } else {
            out << u"Servidor: "_s << trimCtl(server) << u" - banco "_s << location << Qt::endl;
        }
        Database db;
        db.open(location);
        try {
            const UpgradeReport upgrade = runUpgrade(db);
            if (const QString missing = upgrade.incomplete(); !missing.isEmpty())
                err << u"Aviso: atualização do banco de dados incompleta: "_s << missing << Qt::endl;
        } catch (const UpgradeError &e) {
            err << u"Erro: "_s << e.message() << Qt::endl;
            return setupexit::DatabaseFailure;
        }
        const QStringList done = writeFirstRun(db, data);
        for (const QString &line : done)
            out << line << Qt::endl;
        if (!data.demo)
            out << u"Dados de demonstração: não carregados (use --demo para carregá-los)."_s << Qt::endl;
        out << u"Pronto. Inicie o Vellamar e entre com o usuário "_s << trimCtl(data.user).toUpper() << u"."_s
            << Qt::endl;
        return setupexit::Ok;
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
