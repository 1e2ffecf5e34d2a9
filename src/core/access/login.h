// The login rule: which row of the users table a typed name and password
// open, and how many failed confirmations the program allows.
#pragma once

#include "core/app/resultset.h"

#include <QString>

namespace vellamar {

class Database;
class Database;

struct LoginMatch
{
    bool ok = false;
    QString name; // NOME as stored (not trimmed, not upper-cased)
    int level = 0; // SISTEMA; null reads as 0
};

// The text as the login compares it: a-z folded to A-Z, then trimmed.
QString loginKey(const QString &text);

// Goes through every row (in the order given): the password is compared
// first, then the name; the last row that matches both wins.
LoginMatch matchLogin(const ResultSet &users, const QString &typedName, const QString &typedPassword);

class LoginGate
{
public:
    enum Outcome { Success, Failed, Exhausted };
    static constexpr int MaxFailures = 3; // the fourth failure ends the program

    // Reads the users table (on the shared query Pesquisa) and checks the
    // typed name and password. On Success *match holds the operator.
    Outcome confirm(Database &db, const QString &typedName, const QString &typedPassword,
                    LoginMatch *match);
    int failures() const { return m_failures; }

private:
    int m_failures = 0;
};

// True when the users table holds at least one row.
bool hasUsers(Database &db);

} // namespace vellamar
