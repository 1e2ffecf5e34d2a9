// The first run without a screen, for scripts and installers:
//   vellamar --home DIR --setup --house NAME --address TEXT --city TEXT
//            --state UF --user NAME --password PASSWORD [--demo]
#pragma once

#include <QStringList>

class QTextStream;

namespace vellamar {

// True when the arguments ask for the headless first run.
bool isSetupRequest(const QStringList &arguments);

// Creates the database when missing, writes the house row and the first
// user (and the demonstration data with --demo), printing what it did on
// out. Returns 0 on success; non-zero, with the reason on err, when the
// arguments are incomplete, the database already has a user (nothing is
// changed) or the database cannot be opened.
int runSetup(const QStringList &arguments, QTextStream &out, QTextStream &err);

namespace setupexit {
constexpr int Ok = 0;
constexpr int BadArguments = 2;
constexpr int UsersExist = 3;
constexpr int DatabaseFailure = 4;
} // namespace setupexit

} // namespace vellamar
