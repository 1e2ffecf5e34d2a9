// The first run without a screen, for scripts and installers:
//   vellamar --home DIR --setup --house NAME --address TEXT --city TEXT
//            --state UF --user NAME [--password-file FILE] [--demo]
// The password is the first line of FILE, or else of standard input: on the
// command line it would be readable by every local user in the process
// list, so --password is refused.
#pragma once

#include <QStringList>

class QTextStream;

namespace vellamar {

// True when the arguments ask for the headless first run.
bool isSetupRequest(const QStringList &arguments);

// Creates the database when missing, writes the house row and the first
// user (and the demonstration data with --demo), printing what it did on
// out; the password is read from the file named or from in. Returns 0 on
// success; non-zero, with the reason on err, when the arguments are
// incomplete, the database already has a user (nothing is changed) or the
// database cannot be opened.
int runSetup(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);

// The first line of a file (or of in, when path is empty) without its line
// end; false when the file cannot be read or nothing is there.
bool readSecretLine(const QString &path, QTextStream &in, QString *line);

namespace setupexit {
constexpr int Ok = 0;
constexpr int BadArguments = 2;
constexpr int UsersExist = 3;
constexpr int DatabaseFailure = 4;
} // namespace setupexit

} // namespace vellamar
