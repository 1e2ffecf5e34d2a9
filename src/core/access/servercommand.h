// The server's protection without a screen, for the one who installs it:
//   vellamar --home DIR --protect-server [--password-file FILE]
//   vellamar --home DIR --close-default-password [--password-file FILE]
// The server's current SYSDBA password is read from the first line of
// standard input (or of FILE). See serverlogin.h.
#pragma once

#include <QStringList>

class QTextStream;

namespace vellamar {

// True when the arguments ask for --protect-server or
// --close-default-password.
bool isServerRequest(const QStringList &arguments);

// Runs the request; what it did goes to out, the reason of a failure to
// err. Returns one of serverexit.
int runServerCommand(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);

namespace serverexit {
constexpr int Ok = 0;
constexpr int BadArguments = 2;
// Refused with nothing changed (a local home, a password the server
// refused, connections still on the default password).
constexpr int Refused = 3;
constexpr int Failure = 4;
} // namespace serverexit

} // namespace vellamar
