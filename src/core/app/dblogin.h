// Who this workstation is to the database engine. A local (embedded)
// database is always opened with the default login: the file's own
// permissions guard it. A server's database is opened with the house's own
// login once the server was protected (its credential file in the home),
// and with the default login of older houses until then.
#pragma once

#include <QString>

#include <optional>

namespace vellamar {

struct DbLogin
{
    QString user;
    QString password;
    QString role; // empty: none
};

// SYSDBA with the password older houses set their servers to.
DbLogin defaultDbLogin();

// Whether location names a database on a server ("host:path"; a drive
// letter's colon does not count).
bool isServerLocation(const QString &location);

// The login location is opened with on this run.
DbLogin dbLoginFor(const QString &location);

// The house's own server login of this run, read from the home at start-up;
// nullopt: the default login.
void setHouseDbLogin(const std::optional<DbLogin> &login);
std::optional<DbLogin> houseDbLogin();

} // namespace vellamar
