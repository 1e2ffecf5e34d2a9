// The users who may log in (table QUILLON) and the rules of their upkeep:
// a user is written whole (a name and a password) or not at all, names are
// unique without regard to case, the user working at the program and the
// last user with full access stay. Passwords are kept as the login compares
// them (letters a-z raised), hashed in SENHAHASH; SENHA holds them plain
// only while the house keeps older workstations working (passwords.h).
#pragma once

#include "core/app/resultset.h"
#include "core/registries/tablespec.h"

#include <QString>
#include <QVariant>

namespace vellamar {

class Database;

// Access levels (SISTEMA): any value but 1 (a null too) gives full access.
constexpr int kFullAccess = 0;
constexpr int kCashOnly = 1;

// QUILLON: "Nome" up to 15 characters, letters raised; the level. The
// grid shows NOME and SISTEMA (titled "CRIPTY"); a password is never read
// back, so it is no field of the table.
const registries::TableSpec &usersTable();

class UserAccounts
{
public:
    // operatorName: the NOME of the user logged in at this workstation.
    UserAccounts(Database &db, QString operatorName);

    // Every user, by number: ID, NOME, SISTEMA (no password column).
    ResultSet all() const;

    // Passwords are up to this many characters.
    static constexpr int PasswordLength = 10;

    // Writes a new user and gives its number (drawn from generator SENHA in
    // the same transaction). Refusal when the name or the password is
    // blank or too long, or another user has the same name (any case).
    int add(const QString &name, const QString &password, int level);
    // Sets a user's level and, when one is typed, a new password (a blank
    // one keeps the password; the name stays). A new password clears the
    // user's failed logins. Refusal when the password is too long, the user
    // is gone, or the last user with full access would lose it.
    void change(int id, const QString &password, int level);
    // Deletes a user. Refusal for the user logged in and for the last user
    // with full access; false when the row was already gone.
    bool remove(int id);
    // Before asking: the question that names the user ("Excluir o usuário
    // ANA?"), or the refusal remove() would give (Refusal), so the operator
    // is never asked about a deletion that cannot happen. Empty when the
    // user is gone already. Writes nothing.
    QString removalQuestion(int id);

    // Whether passwords are also written plain in SENHA for workstations
    // running an older version (EMPRESA.SENHACOMPAT not 'N').
    bool keepsPlainPasswords();
    // Turning it off hashes every plain password that lacks a hash and
    // closes SENHA in every row, in one transaction; turning it on writes
    // SENHA again as each user next logs in or gets a new password.
    void setKeepPlainPasswords(bool keep);

private:
    // Runs work in one transaction that first locks the row of GERAID, so
    // user writes of every workstation run one after the other; a clash
    // with another workstation's write is tried again.
    template <class Work> void serialised(Work work);
    // Users with full access and a name, other than id.
    int otherFullAccessUsers(int id);
    // Throws the refusal of deleting the user of that row, if any.
    void refuseRemoval(const ResultSet &row, int id);

    Database &m_db;
    QString m_operator;
};

} // namespace vellamar
