// The users who may log in (table QUILLON) and the rules of their upkeep:
// a user is written whole (a name and a password) or not at all, names are
// unique without regard to case, the user working at the program and the
// last user with full access stay. Passwords are kept in SENHA as the
// login reads them: plain, letters a-z raised.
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

// QUILLON: "Nome" up to 15 and "Senha" up to 10 characters, letters
// raised; the level. The grid shows NOME and SISTEMA (titled "CRIPTY").
const registries::TableSpec &usersTable();

class UserAccounts
{
public:
    // operatorName: the NOME of the user logged in at this workstation.
    UserAccounts(Database &db, QString operatorName);

    // Every user, by number: ID, NOME, SENHA, SISTEMA.
    ResultSet all() const;

    // Writes a new user and gives its number (drawn from generator SENHA in
    // the same transaction). Refusal when the name or the password is
    // blank or too long, or another user has the same name (any case).
    int add(const QString &name, const QString &password, int level);
    // Sets a user's password and level (the name stays). Refusal when the
    // password is blank or too long, the user is gone, or the last user
    // with full access would lose it.
    void change(int id, const QString &password, int level);
    // Deletes a user. Refusal for the user logged in and for the last user
    // with full access; false when the row was already gone.
    bool remove(int id);

private:
    // Runs work in one transaction that first locks the row of GERAID, so
    // user writes of every workstation run one after the other; a clash
    // with another workstation's write is tried again.
    template <class Work> void serialised(Work work);
    // Users with full access and a name, other than id.
    int otherFullAccessUsers(int id);

    Database &m_db;
    QString m_operator;
};

} // namespace vellamar
