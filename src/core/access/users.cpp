/*
 * Keeps the user table QUILLON. Names, passwords and levels are checked before any transaction
 * starts, and passwords are hashed then too. Each write then runs inside serialised(), which first
 * updates the single GERAID row, so user writes from all workstations run one after another and a
 * clash is retried. Inside that transaction every write reads again the rows its rules depend on:
 * unique names, the last user with full access, and the user at this workstation.
 * setKeepPlainPasswords uses the same path to close SENHA in every row, reusing hashes it made in
 * advance when a row's password is still the same.
 */
#include "core/access/users.h"

#include "core/access/accesslevel.h"
#include "core/access/login.h"
#include "core/access/passwordhash.h"
#include "core/access/passwords.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"

#include <QHash>

#include <optional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// Builds a required, upper-cased text column for the table spec. The column and object names are
// converted as Latin-1; the caption and grid title are converted as UTF-8, since captions may
// carry accents.
registries::Field textField(const char *column, const char *caption, int maxLength, const char *gridTitle,
                            const char *objectName)
{
    registries::Field f;
    f.column = QString::fromLatin1(column);
    f.caption = QString::fromUtf8(caption);
    f.maxLength = maxLength;
    f.letterCase = registries::LetterCase::Upper;
    f.gridTitle = QString::fromUtf8(gridTitle);
    f.objectName = QString::fromLatin1(objectName);
    f.required = true;
    return f;
}

constexpr int kNameLength = 15;
constexpr int kPasswordLength = UserAccounts::PasswordLength;

// The name or password as written: letters a-z raised, outer blanks gone
// (the login compares them so); refused when blank or too long.
QString checkedText(const QString &typed, const QString &caption, int maxLength)
{
    // The length is checked after raising and trimming. For example, "  ana  " becomes "ANA" of
    // size 3, while an 11-character password against the limit of 10 is refused, and the message
    // reports 11.
    const QString t = trimCtl(upperAZ(typed));
    if (t.isEmpty())
        throw Refusal(u"Preencha \"%1\". Nada foi gravado."_s.arg(caption));
    if (t.size() > maxLength)
        throw Refusal(u"\"%1\" aceita no máximo %2 caracteres (foram digitados %3). Nada foi gravado."_s.arg(
            caption, QString::number(maxLength), QString::number(t.size())));
    return t;
}

// Only 0 and 1 are ever written, although reading treats any value but 1 as full access. Any other
// level is a programming error (std::invalid_argument), not a refusal shown to the operator.
int checkedLevel(int level)
{
    if (level != kFullAccess && level != kCashOnly)
        throw std::invalid_argument("users: level must be 0 or 1");
    return level;
}

} // namespace

const registries::TableSpec &usersTable()
{
    // Built once, on the first call, as a function-local static. The generator SENHA named here
    // also draws user numbers in add().
    static const registries::TableSpec tableSpec = [] {
        registries::TableSpec t;
        t.table = u"QUILLON"_s;
        t.key = u"ID"_s;
        t.generator = u"SENHA"_s;
        t.order = u"ID"_s;
        registries::Field sistema;
        sistema.column = u"SISTEMA"_s;
        sistema.caption = u"Tipo de Acesso"_s;
        sistema.kind = registries::FieldKind::Integer;
        sistema.gridTitle = u"CRIPTY"_s;
        t.fields = {textField("NOME", "Nome", kNameLength, "NOME", "DBEdit1"), sistema};
        return t;
    }();
    return tableSpec;
}

UserAccounts::UserAccounts(Database &db, QString operatorName) : m_db(db), m_operator(std::move(operatorName)) {}

ResultSet UserAccounts::all() const
{
    return m_db.select(u"SELECT ID, NOME, SISTEMA FROM QUILLON ORDER BY ID"_s);
}

template <class Work> void UserAccounts::serialised(Work work)
{
    // The access check runs once per call, outside the retry loop, so a refused operator never
    // opens a transaction.
    requireFullAccessFor(m_db, u"alterar os usuários do sistema"_s);
    // A clash runs the whole lambda again in a new Transaction. Work therefore writes its results
    // through references, and every try sets them afresh (add()'s id, remove()'s flag).
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        // Every user write first changes this one row: a second workstation
        // waits here until the first one has committed, then (its snapshot
        // being older) clashes and starts again, now seeing what the first
        // one wrote.
        m_db.exec(u"UPDATE GERAID SET ID = ID"_s);
        work();
        // Commit is reached only when work returns normally. A Refusal thrown by work leaves the
        // transaction uncommitted.
        tx.commit();
    });
}

int UserAccounts::otherFullAccessUsers(int id)
{
    // Null SISTEMA counts as full access, and rows with a blank name are not counted. Example:
    // with rows 1 (ANA, 0), 2 (BIA, 1) and 3 (blank, null), otherFullAccessUsers(1) is 0.
    return variantInt(m_db.scalar(u"SELECT COUNT(*) FROM QUILLON WHERE ID <> :id AND COALESCE(SISTEMA, 0) <> 1 "
                                  "AND TRIM(COALESCE(NOME, '')) <> ''"_s,
                                  {{"id", id}}));
}

int UserAccounts::add(const QString &name, const QString &password, int level)
{
    const QString nome = checkedText(name, u"Nome"_s, kNameLength);
    const QString senha = checkedText(password, u"Senha"_s, kPasswordLength);
    checkedLevel(level);
    // Hashing is slow on purpose: done before the transaction, not in it.
    const QString hash = hashPassword(senha);
    int id = 0;
    serialised([&] {
        // The duplicate check runs inside the locked transaction and compares login keys. If two
        // workstations add "ana" and "ANA" at once, the second one waits, retries, and is refused.
        const ResultSet users = m_db.select(u"SELECT NOME FROM QUILLON"_s);
        for (int r = 0; r < users.rowCount(); ++r) {
            if (loginKey(users.text(r, u"NOME"_s)) == loginKey(nome))
                throw Refusal(u"Já existe um usuário com o nome %1. Nada foi gravado."_s.arg(nome));
        }
        // Generator values are not rolled back in Firebird, so a retry or a refused write can
        // leave gaps in the user numbers.
        id = variantInt(m_db.scalar(u"SELECT GEN_ID(SENHA, 1) FROM RDB$DATABASE"_s));
        m_db.exec(u"INSERT INTO QUILLON (ID, NOME, SENHA, SENHAHASH, MASTER, SISTEMA) "
                  "VALUES (:ID, :NOME, :SENHA, :SENHAHASH, 'N', :SISTEMA)"_s,
                  {{"ID", id},
                   {"NOME", nome},
                   {"SENHA", plainColumnFor(senha, vellamar::keepsPlainPasswords(m_db))},
                   {"SENHAHASH", hash},
                   {"SISTEMA", level}});
    });
    return id;
}

void UserAccounts::change(int id, const QString &password, int level)
{
    // A blank password leaves the password as it is.
    const bool newPassword = !trimCtl(password).isEmpty();
    // Blankness is judged on the trimmed text alone, so a password made only of blanks keeps the
    // old one. Only a non-blank password is checked and hashed.
    const QString senha = newPassword ? checkedText(password, u"Senha"_s, kPasswordLength) : QString();
    const QString hash = newPassword ? hashPassword(senha) : QString();
    checkedLevel(level);
    serialised([&] {
        const ResultSet row = m_db.select(u"SELECT NOME, SISTEMA FROM QUILLON WHERE ID = :id"_s, {{"id", id}});
        if (row.isEmpty())
            throw Refusal(u"Este usuário foi excluído em outro terminal. Nada foi gravado."_s);
        // Any stored level but 1 counts as full access here, matching the count in
        // otherFullAccessUsers.
        const bool hadFullAccess = row.integer(0, u"SISTEMA"_s) != kCashOnly;
        // Only taking full access away is checked: moving a cash-only user to full access, or
        // keeping the level as it is, never refuses.
        if (hadFullAccess && level == kCashOnly && otherFullAccessUsers(id) == 0)
            throw Refusal(u"%1 é o último usuário com acesso total ao sistema e não pode passar a "
                          "\"Somente funções de caixa\". Nada foi gravado."_s.arg(trimCtl(row.text(0, u"NOME"_s))));
        if (!newPassword) {
            // With no new password, the lambda returns early and serialised() still commits the
            // level change.
            m_db.exec(u"UPDATE QUILLON SET MASTER = 'N', SISTEMA = :SISTEMA WHERE ID = :ID"_s,
                      {{"SISTEMA", level}, {"ID", id}});
            return;
        }
        // A new password starts the user's failed logins from zero.
        m_db.exec(u"UPDATE QUILLON SET SENHA = :SENHA, SENHAHASH = :SENHAHASH, FALHAS = 0, ULTIMAFALHA = NULL, "
                  "MASTER = 'N', SISTEMA = :SISTEMA WHERE ID = :ID"_s,
                  {{"SENHA", plainColumnFor(senha, vellamar::keepsPlainPasswords(m_db))},
                   {"SENHAHASH", hash},
                   {"SISTEMA", level},
                   {"ID", id}});
    });
}

bool UserAccounts::remove(int id)
{
    bool removed = false;
    serialised([&] {
        const ResultSet row = m_db.select(u"SELECT NOME, SISTEMA FROM QUILLON WHERE ID = :id"_s, {{"id", id}});
        // A row already deleted elsewhere is no refusal: nothing is written and remove() gives
        // false.
        if (row.isEmpty())
            return;
        refuseRemoval(row, id);
        // The result is the affected-row count, so false means the DELETE matched no row.
        removed = m_db.exec(u"DELETE FROM QUILLON WHERE ID = :id"_s, {{"id", id}}) > 0;
    });
    return removed;
}

void UserAccounts::refuseRemoval(const ResultSet &row, int id)
{
    const QString nome = row.text(0, u"NOME"_s);
    // When the operator name is blank, this check is skipped. The comparison goes through login
    // keys, so "ana" and "ANA" are the same user.
    if (!trimCtl(m_operator).isEmpty() && loginKey(nome) == loginKey(m_operator))
        throw Refusal(u"%1 é o usuário que está usando o sistema e não pode ser excluído."_s.arg(trimCtl(nome)));
    // A full-access user with a blank name is not protected, just as such users are not counted as
    // the remaining full-access user.
    if (row.integer(0, u"SISTEMA"_s) != kCashOnly && !trimCtl(nome).isEmpty() && otherFullAccessUsers(id) == 0)
        throw Refusal(u"%1 é o último usuário com acesso total ao sistema e não pode ser excluído."_s.arg(
            trimCtl(nome)));
}

QString UserAccounts::removalQuestion(int id)
{
    requireFullAccessFor(m_db, u"alterar os usuários do sistema"_s);
    // Read outside any transaction, so the answer can go stale before remove(). remove() repeats
    // the same checks under the lock.
    const ResultSet row = m_db.select(u"SELECT NOME, SISTEMA FROM QUILLON WHERE ID = :id"_s, {{"id", id}});
    if (row.isEmpty())
        return {};
    refuseRemoval(row, id);
    const QString nome = trimCtl(row.text(0, u"NOME"_s));
    return nome.isEmpty() ? u"Excluir o usuário sem nome (número %1)?"_s.arg(id)
                          : u"Excluir o usuário %1?"_s.arg(nome);
}

bool UserAccounts::keepsPlainPasswords()
{
    return vellamar::keepsPlainPasswords(m_db);
}

namespace {

// The password a row's SENHA stands for when plain ones are given up: the
// plain password, or none for a named user written without one; null when
// the row needs nothing (closed already, or nobody).
std::optional<QString> plainPasswordOf(const ResultSet &rows, int r)
{
    const QString senha = rows.text(r, u"SENHA"_s);
    // Checked in this order: an already closed SENHA needs nothing; a plain value gives its login
    // key; a named row with neither plain value nor hash gives an empty password, which gets
    // hashed.
    if (isClosedPlainValue(senha))
        return std::nullopt;
    if (holdsPlainPassword(senha))
        return loginKey(senha);
    if (trimCtl(rows.text(r, u"SENHAHASH"_s)).isEmpty() && !loginKey(rows.text(r, u"NOME"_s)).isEmpty())
        return QString();
    return std::nullopt;
}

// Whether the row's hash already opens with that password.
bool hashFits(const ResultSet &rows, int r, const QString &password)
{
    const QString hash = trimCtl(rows.text(r, u"SENHAHASH"_s));
    // A weak hash counts as not fitting, so turning plain passwords off replaces it.
    return !hash.isEmpty() && !hashIsWeak(hash) && verifyPassword(password, hash);
}

} // namespace

void UserAccounts::setKeepPlainPasswords(bool keep)
{
    if (keep) {
        // Turning the setting on only sets the flag; no user row changes here.
        serialised([&] { m_db.exec(u"UPDATE EMPRESA SET SENHACOMPAT = 'S'"_s); });
        return;
    }
    const QString read = u"SELECT ID, NOME, SENHA, SENHAHASH FROM QUILLON"_s;
    // The hashes are made before the transaction (they are slow), one per
    // row (each with its own salt), kept by row and password.
    QHash<QString, QString> made;
    const auto madeKey = [](const ResultSet &rows, int r, const QString &password) {
        // The separator keeps row "1" with password "2AB" apart from row "12" with "AB". A hash
        // made in advance is reused only when the row still holds the same password.
        return rows.text(r, u"ID"_s) + QChar(0x1f) + password;
    };
    // First read, outside the lock, used only to make hashes in advance. The rows actually written
    // come from the second read.
    const ResultSet before = m_db.select(read);
    for (int r = 0; r < before.rowCount(); ++r) {
        const std::optional<QString> password = plainPasswordOf(before, r);
        if (password && !hashFits(before, r, *password))
            made.insert(madeKey(before, r, *password), hashPassword(*password));
    }
    serialised([&] {
        // Read again in the transaction: a password an older workstation
        // changed meanwhile is hashed here rather than lost.
        const ResultSet rows = m_db.select(read);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const std::optional<QString> password = plainPasswordOf(rows, r);
            const QString senha = rows.text(r, u"SENHA"_s);
            if (!password) {
                // Rows that need no password still get their SENHA closed, unless it is closed
                // already.
                if (!isClosedPlainValue(senha))
                    m_db.exec(u"UPDATE QUILLON SET SENHA = :SENHA WHERE ID = :ID"_s,
                              {{"SENHA", closedPlainValue()}, {"ID", rows.value(r, u"ID"_s)}});
                continue;
            }
            QString hash = trimCtl(rows.text(r, u"SENHAHASH"_s));
            // A password changed after the first read finds no hash made in advance and is hashed
            // here, inside the transaction.
            if (!hashFits(rows, r, *password))
                hash = made.contains(madeKey(rows, r, *password)) ? made.value(madeKey(rows, r, *password))
                                                                  : hashPassword(*password);
            m_db.exec(u"UPDATE QUILLON SET SENHA = :SENHA, SENHAHASH = :SENHAHASH WHERE ID = :ID"_s,
                      {{"SENHA", closedPlainValue()}, {"SENHAHASH", hash}, {"ID", rows.value(r, u"ID"_s)}});
        }
        // The flag changes in the same transaction as the rows, so the rows and the setting are
        // committed together.
        m_db.exec(u"UPDATE EMPRESA SET SENHACOMPAT = 'N'"_s);
    });
}

} // namespace vellamar
