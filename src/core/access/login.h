// The login rule: which row of the users table a typed name and password
// open, the failures each user has had (kept in the table, so a new run
// starts where the last one stopped) and the wait they impose, and how many
// failed confirmations one run allows.
#pragma once

#include "core/app/refusal.h"
#include "core/app/resultset.h"

#include <QDateTime>
#include <QString>

namespace vellamar {

class Database;

struct LoginMatch
{
    bool ok = false;
    int row = -1;       // the row of the table given that matched
    bool byHash = false; // opened by SENHAHASH (not by the plain SENHA)
    QString name;       // NOME as stored (not trimmed, not upper-cased)
    int level = 0;      // SISTEMA; null reads as 0
};

// The text as the login compares it: a-z folded to A-Z, then trimmed.
QString loginKey(const QString &text);

// Goes through every row (in the order given) of a table with NOME, SENHA,
// SISTEMA and optionally SENHAHASH: the name is compared first; then the
// plain SENHA when it holds a password and the house keeps plain passwords
// (an older workstation may have changed it there) or there is no hash,
// else the hash; a user with neither (nor a closed SENHA) opens with an
// empty password. The last row that matches wins.
LoginMatch matchLogin(const ResultSet &users, const QString &typedName, const QString &typedPassword,
                      bool keepPlain = true);

// Seconds a user must wait before the next try, after `failures` failures in
// a row, the last at `lastFailure`: none below FailuresBeforeWait, then 5 s
// doubling with every failure up to 5 minutes, less the time gone by.
int loginWaitSeconds(int failures, const QDateTime &lastFailure, const QDateTime &now);

class LoginGate
{
public:
    enum Outcome { Success, Failed, Exhausted };
    static constexpr int MaxFailures = 3;        // the fourth failure in one run ends the program
    static constexpr int FailuresBeforeWait = 4; // a user's failures in a row before the waits begin

    // Reads the names of the users table, then only the rows of the name
    // typed, and checks the password. Every success and failure is written
    // to the activity log; a failure counts against the user named, a
    // success clears the count. A user still waiting is not checked at all.
    // On Success *match holds the operator. Throws DbError.
    Outcome confirm(Database &db, const QString &typedName, const QString &typedPassword,
                    LoginMatch *match);
    int failures() const { return m_failures; }
    // After a failure: the seconds the user named must wait (0: none).
    int waitSeconds() const { return m_wait; }
    // What the operator is told while the user named waits.
    QString waitText() const;

private:
    int m_failures = 0;
    int m_wait = 0;
};

// True when the users table holds at least one row someone can open.
bool hasUsers(Database &db);

// A name and password given without the login window (a command line)
// refused: wrong, waiting, or a user without full access.
class AccessRefused : public Refusal
{
public:
    using Refusal::Refusal;
};

// Checks a name and password given at a command line against db's users,
// as one try of the login (counted, waited for, logged): AccessRefused
// unless they open a user with full access. Gives the user's name.
QString requireFullAccess(Database &db, const QString &typedName, const QString &typedPassword);

} // namespace vellamar
