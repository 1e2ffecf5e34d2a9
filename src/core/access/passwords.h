// What the users table keeps in SENHA, the column workstations running an
// older version compare a typed password with. While the house keeps them
// working (EMPRESA.SENHACOMPAT not 'N', an upgraded house's default) SENHA
// holds the password itself beside its hash in SENHAHASH; once the owner
// turns that off (and in every new house) it holds a closed value: a
// control character no keyboard types and random letters, so neither an
// older workstation nor an empty password ever opens that user.
#pragma once

#include <QString>

namespace vellamar {

class Database;

// True while the house writes plain passwords for older workstations.
bool keepsPlainPasswords(Database &db);

// A fresh closed value for SENHA (fits its 10 characters).
QString closedPlainValue();
bool isClosedPlainValue(const QString &senha);
// True when SENHA holds a password someone can type: not blank, not closed.
bool holdsPlainPassword(const QString &senha);

// What SENHA gets for a password already in its stored form (loginKey):
// the password while plain ones are kept, else a closed value.
QString plainColumnFor(const QString &password, bool keepPlain);

} // namespace vellamar
