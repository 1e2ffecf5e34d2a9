// The house's own login on its database server. Protecting a server makes
// a database user for this house with a random password and gives it the
// RDB$ADMIN role of this house's database only; every workstation then
// connects with it. The password travels as a short code ("XXXX-XXXX-
// XXXX-XXXX-XXXX"): typed into another workstation's network set-up, or
// carried in the credential file copied from one home to another. Without
// the file a workstation keeps the default login, so an older house goes
// on working until its owner closes the default password on purpose.
#pragma once

#include "core/access/servercode.h"
#include "core/app/dblogin.h"

#include <QString>

#include <optional>

namespace vellamar {

// The credential file of a home (0600): one line, the code.
QString serverLoginFilePath(const QString &home);

// The home's credential, when its file exists. Throws Refusal when the file
// exists and does not hold a code.
std::optional<DbLogin> readServerLogin(const QString &home);
// Stores the code in the home's credential file (0600). Throws Refusal when
// the code is not one or the file cannot be written.
void writeServerCode(const QString &home, const QString &code);
// The code stored in the home, or empty.
QString storedServerCode(const QString &home);

// Reads the home's credential and makes it the run's login for the server
// (setHouseDbLogin). Throws Refusal when the file is damaged.
void useHomeServerLogin(const QString &home);

struct ProtectOutcome
{
    QString code;          // for the other workstations
    bool created = false;  // false: the home held a working code already
};

// Protects the server the home's settings name: connects as SYSDBA with
// sysdbaPassword, makes the house's user and grants it RDB$ADMIN in this
// database and the right to create databases (a restore makes its new
// file beside the old one), checks that it connects with that role, then
// stores the code in the home and makes it the run's login. A home whose
// code connects already is left as it is. Refusal for a local home, a
// SYSDBA password the server refuses, or a step that failed (the user made
// is dropped again).
// The work is written to the activity log under operatorName.
ProtectOutcome protectServer(const QString &home, const QString &sysdbaPassword, const QString &operatorName);

// Closes the default password of the protected server the home names:
// refused unless the home's code connects and no other connection to this
// database uses SYSDBA (MON$ATTACHMENTS); then gives SYSDBA a new random
// password and returns it. It is not kept anywhere: whoever asked must
// write it down.
QString closeDefaultPassword(const QString &home, const QString &sysdbaPassword, const QString &operatorName);

} // namespace vellamar
