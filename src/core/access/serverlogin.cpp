/*
 * Carries out server protection and keeps the home's credential file. protectServer and
 * closeDefaultPassword both start from serverLocationOf, which refuses a home without a server
 * address, and both test a stored code by connecting with it and reading current_role.
 * protectServer creates the Srp user, grants the role and create database, checks the new login,
 * then logs and writes the file inside one transaction, undoing file and user on any failure.
 * closeDefaultPassword changes SYSDBA's password only while no other SYSDBA connection is
 * attached.
 */
#include "core/access/serverlogin.h"

#include "core/access/activitylog.h"
#include "core/access/servercode.h"
#include "core/app/database.h"
#include "core/app/home.h"
#include "core/app/refusal.h"
#include "core/app/text.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

QString serverLocationOf(const QString &home)
{
    // An address made only of blanks or control characters counts as no server.
    const QString server = trimCtl(readServerAddress(settingsFilePath(home)));
    if (server.isEmpty())
        throw Refusal(u"Este computador usa o banco de dados local, protegido pelas permissões do seu arquivo. "
                      "A proteção do servidor vale para a rede: informe o endereço do servidor em "
                      "\"Configura Rede\" antes."_s);
    return databaseLocation(server, localDatabasePath(home));
}

// A connection as SYSDBA with the password typed.
void openAsSysdba(Database &admin, const QString &location, const QString &password)
{
    try {
        admin.open(location, {u"SYSDBA"_s, password, {}});
    } catch (const DbError &e) {
        // Only a refused login becomes a Refusal with a readable message; any other engine error
        // propagates as DbError unchanged.
        if (isLoginRefusal(e.engineText()))
            throw Refusal(u"O servidor não aceitou a senha do SYSDBA. Nada foi alterado."_s);
        throw;
    }
}

// Whether login opens location with its role in force.
bool connectsWithRole(const QString &location, const DbLogin &login)
{
    Database check;
    try {
        check.open(location, login);
        // Opening is not enough: current_role, trimmed, must equal the requested role, otherwise
        // the connection lacks RDB$ADMIN and this returns false.
        return check.scalar(u"select trim(current_role) from rdb$database"_s).toString() == login.role;
    } catch (const DbError &e) {
        // A refused login is a plain false; any other error, such as an unreachable server, still
        // throws.
        if (isLoginRefusal(e.engineText()))
            return false;
        throw;
    }
}

void logAction(Database &db, const QString &operatorName, const QString &action)
{
    ActivityLog::write(db, action, operatorName);
}

} // namespace

QString serverLoginFilePath(const QString &home)
{
    return QDir(home).filePath(u"ServidorAcesso.Ini"_s);
}

QString storedServerCode(const QString &home)
{
    const QString path = serverLoginFilePath(home);
    if (!QFile::exists(path))
        return {};
    // A first line that is not a code gives an empty string here, where readServerLogin throws
    // instead.
    return normalisedServerCode(readSettingsFirstLine(path));
}

std::optional<DbLogin> readServerLogin(const QString &home)
{
    const QString path = serverLoginFilePath(home);
    if (!QFile::exists(path))
        return std::nullopt;
    const auto login = loginFromServerCode(readSettingsFirstLine(path));
    if (!login)
        throw Refusal(u"O arquivo %1 não tem um código de acesso ao servidor válido. Informe o código em "
                      "\"Configura Rede\" ou copie o arquivo de outro terminal."_s
                          .arg(QDir::toNativeSeparators(path)));
    return login;
}

void writeServerCode(const QString &home, const QString &code)
{
    const QString written = normalisedServerCode(code);
    if (written.isEmpty())
        throw Refusal(u"O código de acesso ao servidor não confere. Confira as letras e os números "
                      "(são 20, em grupos de 4)."_s);
    // Stored in the grouped, upper-case form, so a code typed with blanks, lower case or O for 0
    // is written like one from newServerCode.
    writeSettingsFile(serverLoginFilePath(home), written);
}

void useHomeServerLogin(const QString &home)
{
    setHouseDbLogin(readServerLogin(home));
}

ProtectOutcome protectServer(const QString &home, const QString &sysdbaPassword, const QString &operatorName)
{
    const QString location = serverLocationOf(home);
    // A stored code that already connects with the role returns early with created false and
    // touches nothing; a file that exists but holds no code throws Refusal before SYSDBA is tried.
    if (const auto existing = readServerLogin(home); existing && connectsWithRole(location, *existing)) {
        setHouseDbLogin(existing);
        return {storedServerCode(home), false};
    }

    Database admin;
    openAsSysdba(admin, location, sysdbaPassword);
    const QString code = newServerCode();
    // The optional always holds a value: newServerCode builds its body from kAlphabet and appends
    // its own check letter, which plainCode accepts.
    const DbLogin login = *loginFromServerCode(code);
    // A user's name and password cannot be bound in these statements: both
    // are made here of the code's letters and digits alone.
    admin.exec(u"create user %1 password '%2' using plugin Srp"_s.arg(login.user, login.password));
    const QString file = serverLoginFilePath(home);
    // The previous first line is kept so the catch block can put it back if a later step fails.
    const bool hadFile = QFile::exists(file);
    const QString fileBefore = hadFile ? readSettingsFirstLine(file) : QString();
    bool mayCreate = false;
    try {
        admin.exec(u"grant %1 to %2"_s.arg(login.role, login.user));
        // A restore makes the new database beside the old one before the
        // swap: the one right the user has on the server beyond this
        // database (the server's DatabaseAccess bounds where).
        admin.exec(u"grant create database to user %1"_s.arg(login.user));
        // Set only after the grant, so the undo revokes create database just when it was given.
        mayCreate = true;
        // Checked before anything is written to the home, so the file never gets a login the
        // server does not accept with its role.
        if (!connectsWithRole(location, login))
            throw Refusal(u"O usuário da casa foi criado, mas o servidor não o aceitou com o papel %1. "
                          "Confira AuthServer (Srp) no firebird.conf do servidor. Nada foi alterado."_s
                              .arg(login.role));
        // The log line and the file go together.
        admin.setOperator(operatorName);
        // The log line goes in the transaction and the file is written before commit; if writing
        // throws, commit is never reached.
        Transaction work(admin);
        logAction(admin, operatorName, u"SERVIDOR PROTEGIDO: %1"_s.arg(login.user));
        writeServerCode(home, code);
        work.commit();
    } catch (...) {
        // Nothing of a protection that did not finish stays, on the server
        // or in the home.
        QString left;
        // The home file is restored first, then the server user removed. Whatever cannot be undone
        // gathers in left; only then does a Refusal naming it replace the first exception, and
        // when all was undone the first exception is rethrown.
        try {
            if (hadFile)
                writeSettingsFile(file, fileBefore);
            else if (QFile::exists(file) && !QFile::remove(file))
                left = QDir::toNativeSeparators(file);
        } catch (const Refusal &r) {
            left = r.message();
        }
        try {
            if (mayCreate)
                admin.exec(u"revoke create database from user %1"_s.arg(login.user));
            // If the revoke throws, the drop is skipped and that error is added to left.
            admin.exec(u"drop user %1 using plugin Srp"_s.arg(login.user));
        } catch (const DbError &e) {
            left += (left.isEmpty() ? QString() : u"; "_s) + u"o usuário %1 no servidor (%2)"_s.arg(login.user, e.userMessage());
        }
        if (!left.isEmpty())
            throw Refusal(u"A proteção não terminou e não foi possível desfazer tudo: %1. Tente de novo."_s.arg(left));
        throw;
    }
    // Reached only after the new login connected with its role and the transaction committed, so
    // the run switches to it.
    setHouseDbLogin(login);
    return {code, true};
}

QString closeDefaultPassword(const QString &home, const QString &sysdbaPassword, const QString &operatorName)
{
    const QString location = serverLocationOf(home);
    const auto login = readServerLogin(home);
    if (!login)
        throw Refusal(u"Este servidor ainda não foi protegido. Use \"Proteger servidor\" antes de encerrar a "
                      "senha padrão."_s);
    if (!connectsWithRole(location, *login))
        throw Refusal(u"O código de acesso deste terminal não conecta ao servidor. Nada foi alterado."_s);

    Database admin;
    openAsSysdba(admin, location, sysdbaPassword);
    // Counts user attachments, system ones excluded, other than this connection whose user is
    // SYSDBA.
    const int others = admin.scalar(u"select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                    "current_connection and MON$SYSTEM_FLAG = 0 and "
                                    "upper(trim(MON$USER)) = 'SYSDBA'"_s)
                           .toInt();
    if (others > 0)
        throw Refusal(u"Ainda há %1 conexão(ões) com este banco de dados usando a senha padrão: terminais "
                      "sem o código de acesso ou com uma versão antiga do programa. Informe o código em "
                      "\"Configura Rede\" nesses terminais (ou atualize-os) e tente de novo. Nada foi "
                      "alterado."_s
                          .arg(others));
    // Twenty characters of the code alphabet from the system's secure generator, so only letters
    // and digits reach the statement below.
    const QString password = randomServerText(20);
    admin.setOperator(operatorName);
    Transaction work(admin);
    logAction(admin, operatorName, u"SENHA PADRAO DO SERVIDOR ENCERRADA"_s);
    // The log line and the new password commit together; if the commit throws, no password is
    // returned.
    admin.exec(u"alter user SYSDBA password '%1' using plugin Srp"_s.arg(password));
    work.commit();
    return password;
}

} // namespace vellamar
