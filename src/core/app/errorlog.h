// The workstation's error log: every database failure a window tells the
// operator is also written, with the engine's own text, its code and the
// failing statement, to vellamar.log in the home folder, so a house can send
// it when something goes wrong. The file is private to its user (0600),
// kept under MaxLogBytes by rotation (vellamar.log.1 … .3), and holds no
// password: statements carry their values as bound parameters, and any
// PASSWORD '…' clause an engine text or a statement might carry is blanked.
#pragma once

#include "core/app/clock.h"

#include <QDateTime>
#include <QString>

namespace vellamar {

class DbError;

inline constexpr qint64 MaxLogBytes = 1024 * 1024;
inline constexpr int KeptLogs = 3;

// The log file of a home folder.
QString errorLogPath(const QString &home);

// Appends one entry to home's log: the moment, the operator, what the
// operator was doing (context), and the failure. Does nothing when home is
// empty. Never throws: a log that cannot be written must not hide the
// failure it was about.
void logDbError(const QString &home, const QString &context, const DbError &error,
                const QDateTime &at = clock::now());

// The text with every PASSWORD '…' (and PASSWORD "…") value blanked.
QString withoutPasswords(const QString &text);

} // namespace vellamar
