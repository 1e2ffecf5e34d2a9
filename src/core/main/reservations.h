// The reservation map's data: rooms in the order of their codes, the active
// reservations touching a window of days, and the two writes (reserve,
// cancel). Every reservation written goes through reserve(), which checks
// for an overlapping active reservation inside the insert's own transaction
// with the room's row locked, so two workstations cannot book one room and
// day twice.
#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace vellamar {

class Database;

struct RoomInfo
{
    int roomId = 0;
    QString code;
    QString name;
};

struct ResSpan
{
    int resId = 0;
    int roomId = 0;
    QDate dateFrom;
    QDate dateTo;
    QString status;    // upper-cased, trimmed
    QString guestName; // trimmed

    bool covers(const QDate &day) const { return dateFrom <= day && day <= dateTo; }
};

namespace reservations {
constexpr int Days = 15;
extern const char *const Active;   // "ACTIVE"
extern const char *const Canceled; // "CANCELED"
// "USED": its guest was checked in from it. Like a cancelled one it leaves
// the map (the board shows the room occupied; a stay that ends early frees
// its days) and no longer marks the room as awaited.
extern const char *const Used;

// "Este dia já está reservado para este quarto."
QString dayTakenText();

// All rooms, in the order of their codes. One statement.
QVector<RoomInfo> loadRooms(Database &db);

// The active reservations touching [first, last]. One statement.
QVector<ResSpan> loadSpans(Database &db, const QDate &first, const QDate &last);

// The first active span of the room covering the day, or nullptr.
const ResSpan *findSpan(const QVector<ResSpan> &spans, int roomId, const QDate &day);

// Reserves the room from `from` to `to` (both included) for the guest, in one
// transaction: the room's row is locked, then an active reservation of the
// room overlapping the days is looked for. Throws Refusal (dayTakenText())
// when one exists, or when the room no longer exists; DbError on a database
// failure. Returns the new reservation's number.
int reserve(Database &db, int roomId, const QString &guest, const QDate &from, const QDate &to);

// Cancels the whole reservation (the row stays, as CANCELED). Returns false
// when it was no longer active.
bool cancel(Database &db, int resId);

// The active reservation (not yet checked in) of the room with that code
// covering the day, the earliest when there are several; none otherwise.
std::optional<ResSpan> awaitedOn(Database &db, const QString &roomCode, const QDate &day);

// Marks the reservation checked in, inside the caller's transaction (the
// check-in's). Refusal when another workstation cancelled or used it
// meanwhile, so the check-in is not written either.
void markUsed(Database &db, int resId);

// The question the check-in asks of a room reserved for today: who and for
// which days, and whether this is that guest.
QString checkInQuestion(const QString &roomCode, const ResSpan &span);

// "dd/mm".
QString dayMonth(const QDate &d);
} // namespace reservations

} // namespace vellamar
