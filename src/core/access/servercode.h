// The code that carries the house's server login from one workstation to
// another: 20 letters and digits in groups of four ("XXXX-XXXX-XXXX-XXXX-
// XXXX"), the user's name, its password and a check letter. Pure: typed
// input, fuzzed.
#pragma once

#include "core/app/dblogin.h"

#include <QString>

#include <optional>

namespace vellamar {

// A new random code.
QString newServerCode();

// The typed code in its written form (upper case, in groups), or empty when
// it is not a code: wrong length, a letter outside the alphabet or a check
// letter that does not match (a mistyped letter is caught). O is read as
// 0, I and L as 1, blanks and dashes are ignored.
QString normalisedServerCode(const QString &typed);

// The login a code stands for (VELLAMAR_ and four letters, with the role
// RDB$ADMIN); nullopt when it is not a code.
std::optional<DbLogin> loginFromServerCode(const QString &code);

// length random letters and digits of the code's alphabet, from the
// system's secure generator.
QString randomServerText(int length);

} // namespace vellamar
