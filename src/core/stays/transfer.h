// Moving a stay from its occupied room to a free one: the rooms it can go
// to, what the stay costs so far in either room, and the move itself,
// written all together or not at all.
#pragma once

#include "core/app/indoubt.h"
#include "core/app/money.h"
#include "core/stays/roomstate.h"
#include "core/stays/staycharge.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::stays {

struct FreeRoom
{
    QString code;      // as stored (trimmed)
    QString nome;
    QString categoria; // the category's name; empty when it has none
};

// The rooms a stay can move to: free as the board reads them (BLOQUEADO
// empty or none of occupied, cleaning, maintenance), by code. Throws DbError.
QList<FreeRoom> freeRooms(Database &db);

// The stay as it stands and what it would cost so far in either room.
struct TransferPreview
{
    QString from;
    QString to;
    QString fromCategoria;
    QString toCategoria;
    QDate entryDate;
    QTime entryTime;       // whole seconds
    int nota = 0;
    QString hospede;
    Money consumptionTotal;
    StayCharge chargeHere;  // with the rates of the room the stay is in
    StayCharge chargeThere; // with the rates of the room it would go to, from the same entry
    Money totalHere;         // stay, consumption and the agreement's fee (if any)
    Money totalThere;
};

// Prices the stay of room from up to now with both rooms' rates. Throws
// Refusal (with the operator's text) when from and to are the same room,
// from is no longer occupied or lacks its entry moment, or to is no longer
// free or not registered; DbError on database failures.
TransferPreview previewTransfer(Database &db, const QString &from, const QString &to, const QDateTime &now);

struct TransferResult
{
    enum Outcome { Done, TargetNotFree, SourceNotOccupied, NotFound };
    Outcome outcome = Done;
    RoomState state = Livre; // what the target (TargetNotFree) or the source (SourceNotOccupied) was found in
    QString missing;         // the code that is not registered (NotFound)
    int lines = 0;           // consumption lines moved (Done)
    int nota = 0;            // the stay's note number (Done)
};

// Moves the stay of room from to room to, in one transaction:
// - the source must still be occupied (its row is locked first), and, when
//   expectedEntry is given, by the stay that started then (a stay closed
//   and started again meanwhile is not moved);
// - the target is taken only while it is free, by a conditional update as
//   check-in's, and receives the entry date and time, the note and the
//   guest or plate, and the occupied state;
// - the source goes to cleaning as a closing leaves a room: cleaning
//   since at (invalid: the clock's now), note 0, no guest;
// - every consumption line of the source is charged to the target, and an
//   agreement stay's RESERVA row follows the stay to the target room;
// - the activity log gets "TROCA APTO 0003 -> 0007".
// A target taken meanwhile (or being changed by another workstation right
// now) reads as TargetNotFree. Any outcome but Done writes nothing. Throws
// Refusal when from and to are the same room, DbError on other failures.
TransferResult transferStay(Database &db, const QString &from, const QString &to, const QDateTime &at = {},
                            const std::optional<QDateTime> &expectedEntry = std::nullopt);

// The operator's text for a transfer that did not happen.
QString transferRefusal(const TransferResult &result, const QString &from, const QString &to);

// "TROCA APTO 0003 -> 0007": the log line, with four-digit codes.
QString transferLogLine(const QString &from, const QString &to);

// After a transfer whose outcome is unknown: reads back whether the target
// holds the stay (its note and entry moment, occupied) and the source is no
// longer occupied.
InDoubtWrite transferInDoubt(Database &db, const QString &from, const QString &to, const QDate &entryDate,
                             const QTime &entryTime, int nota);

} // namespace vellamar::stays
