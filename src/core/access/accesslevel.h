// What only a user with full access may do (the users, the registries, the
// configuration, backups and restores), checked where the work is done: a
// window that forgot to hide a command still cannot do it.
#pragma once

#include <QString>

namespace vellamar {

class Database;

// Refusal ("Somente um usuário com acesso total ao sistema pode <what>.")
// when the user logged in on db has the cash functions only.
void requireFullAccessFor(const Database &db, const QString &what);

} // namespace vellamar
