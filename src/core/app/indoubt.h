// A write whose outcome is unknown: the connection was lost while it was
// being committed, so the server may hold it or not. The operator is told
// so at once; then the connection is opened again and the record the write
// would have left is read back, and the operator is told what the database
// holds.
#pragma once

#include <QString>
#include <functional>

namespace vellamar {

class Database;

struct ReadBack
{
    bool recorded = false;
    QString message; // what the database holds, for the operator
};

struct InDoubtWrite
{
    QString unknown;                  // told at once
    std::function<ReadBack()> readBack; // run on the reopened connection
    QString stillDown;                // advice when the connection does not come back
};

// "Não foi possível saber se <o que> ...": the first message.
QString outcomeUnknownText(const QString &whatWasRecorded);

struct Settled
{
    bool reconnected = false;
    bool recorded = false;
    QString message;
};

// Reopens the connection (waiting at most timeoutMs for the database) and
// reads back. When the database cannot be reached, message says so and
// gives the write's advice.
Settled settleInDoubt(Database &db, const InDoubtWrite &write, int timeoutMs = 3000);

} // namespace vellamar
