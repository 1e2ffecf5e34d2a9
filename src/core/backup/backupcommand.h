// Backup and restore without a screen, for scripts and schedulers:
//   vellamar --home DIR --backup [FILE]
//   vellamar --home DIR --restore FILE [--accept-other-house]
// Either asks for a user with full access: the name on the first line of
// standard input (or --user NAME), the password on the next line (or the
// first line of --password-file FILE). A restore checks them against the
// database in use, or, where there is none yet, against the backup's own
// users. The database is the one the home's settings file names (a
// server's in network mode, the local file otherwise).
#pragma once

#include <QStringList>

class QTextStream;

namespace vellamar {

// True when the arguments ask for --backup or --restore.
bool isBackupRequest(const QStringList &arguments);

// Runs the request, reading the user's name and password from in (see
// above), printing what it did on out and the reason of a failure on err.
// Returns one of backupexit.
int runBackupCommand(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);

namespace backupexit {
constexpr int Ok = 0;
constexpr int BadArguments = 2;
// Refused with nothing changed: other workstations connected, a restore in
// network mode away from the server, a backup of another house, a name and
// password that do not open a user with full access.
constexpr int Refused = 3;
// The backup or the restore failed (the database in use is untouched).
constexpr int Failure = 4;
} // namespace backupexit

} // namespace vellamar
