/*
 * Reads rooms and active reservation spans with one select each, and looks a span up in memory.
 * reserve() books inside a transaction that locks the room's row, and retryOnConflict runs it
 * again when another workstation's commit makes it conflict. cancel() and markUsed() update only
 * rows still ACTIVE, so the affected-row count tells whether another terminal got there first.
 * awaitedOn() finds the reservation a check-in should use, and checkInQuestion() words it for the
 * user.
 */
#include "core/main/reservations.h"

#include "core/app/database.h"
#include "core/app/refusal.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::reservations {

// These spell the STATUS values that the statements below write and filter by as literals;
// findSpan compares against Active.
const char *const Active = "ACTIVE";
const char *const Used = "USED";
const char *const Canceled = "CANCELED";

QString dayTakenText()
{
    return u"Este dia já está reservado para este quarto."_s;
}

QVector<RoomInfo> loadRooms(Database &db)
{
    const ResultSet rs = db.select(u"select ID, CODIGO, NOME from QUARTOS order by CODIGO"_s);
    QVector<RoomInfo> out;
    out.reserve(rs.rowCount());
    const int cId = rs.column(u"ID"_s), cCode = rs.column(u"CODIGO"_s), cName = rs.column(u"NOME"_s);
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append({variantInt(rs.value(r, cId)), variantText(rs.value(r, cCode)), variantText(rs.value(r, cName))});
    return out;
}

QVector<ResSpan> loadSpans(Database &db, const QDate &first, const QDate &last)
{
    // A span touches the window when it ends on or after the first day and starts on or before the
    // last. With a window of the 10th to the 24th, a span of the 8th to the 10th is read and one
    // of the 25th to the 27th is not. Columns are then read by position, in the select's order.
    const ResultSet rs = db.select(u"select RES_ID, ROOM_ID, DATE_FROM, DATE_TO, STATUS, GUEST_NAME from RESERVATION "
                                   "where STATUS = 'ACTIVE' and DATE_TO >= :dStart and DATE_FROM <= :dEnd"_s,
                                   {{"dStart", first}, {"dEnd", last}});
    QVector<ResSpan> out;
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        ResSpan s;
        s.resId = variantInt(rs.value(r, 0));
        s.roomId = variantInt(rs.value(r, 1));
        s.dateFrom = rs.value(r, 2).toDate();
        s.dateTo = rs.value(r, 3).toDate();
        // Trimmed and upper-cased so that the exact comparison with Active in findSpan is not
        // thrown off by case or padding.
        s.status = variantText(rs.value(r, 4)).trimmed().toUpper();
        s.guestName = variantText(rs.value(r, 5)).trimmed();
        out.append(s);
    }
    return out;
}

// A linear scan in the order loadSpans returned the rows; the pointer points into spans and holds
// only while that vector is unchanged.
const ResSpan *findSpan(const QVector<ResSpan> &spans, int roomId, const QDate &day)
{
    for (const ResSpan &s : spans) {
        if (s.roomId == roomId && s.covers(day) && s.status == QLatin1String(Active))
            return &s;
    }
    return nullptr;
}

namespace {

int reserveOnce(Database &db, int roomId, const QString &guest, const QDate &from, const QDate &to)
{
    Transaction tx(db);
    // The room's row is the lock every reservation of the room takes first:
    // a second workstation waits here until this one commits.
    const ResultSet room = db.select(u"select ID from QUARTOS where ID = :id with lock"_s, {{"id", roomId}});
    if (room.isEmpty())
        throw Refusal(u"Este quarto não existe mais. Pressione \"Atualizar\"."_s);
    // Both ends are inclusive: an existing 5th to 7th and a new 7th to 9th overlap, since 5 <= 9
    // and 7 >= 7.
    const QVariant taken = db.scalar(u"select first 1 RES_ID from RESERVATION where ROOM_ID = :room "
                                     "and STATUS = 'ACTIVE' and DATE_FROM <= :dTo and DATE_TO >= :dFrom"_s,
                                     {{"room", roomId}, {"dTo", to}, {"dFrom", from}});
    // When no row comes back the value is invalid or null, and either means the days are free.
    if (taken.isValid() && !taken.isNull())
        throw Refusal(dayTakenText());
    const int id = variantInt(db.scalar(u"select GEN_ID(GEN_RESERVATION_ID, 1) from RDB$DATABASE"_s));
    db.exec(u"insert into RESERVATION (RES_ID, ROOM_ID, GUEST_NAME, DATE_FROM, DATE_TO, STATUS) "
            "values (:id, :room, :guest, :dFrom, :dTo, 'ACTIVE')"_s,
            {{"id", id}, {"room", roomId}, {"guest", guest}, {"dFrom", from}, {"dTo", to}});
    tx.commit();
    return id;
}

} // namespace

int reserve(Database &db, int roomId, const QString &guest, const QDate &from, const QDate &to)
{
    // Swapped dates are put in order: from the 12th to the 10th books the 10th to the 12th.
    const QDate a = std::min(from, to), b = std::max(from, to);
    // A reservation that waited for another workstation's lock on the room
    // conflicts once that work commits (this snapshot is older); it starts
    // again from a fresh snapshot, which sees the other's reservation.
    return retryOnConflict(db, [&] { return reserveOnce(db, roomId, guest, a, b); });
}

// Because of the status guard, a second cancel, or a cancel of a used reservation, changes no row
// and returns false.
bool cancel(Database &db, int resId)
{
    return db.exec(u"update RESERVATION set STATUS = 'CANCELED' where RES_ID = :id and STATUS = 'ACTIVE'"_s,
                   {{"id", resId}}) > 0;
}

std::optional<ResSpan> awaitedOn(Database &db, const QString &roomCode, const QDate &day)
{
    // The :dia parameter is bound once and used for both ends; ordering by start, then number,
    // makes first 1 the earliest.
    const ResultSet rs = db.select(
        u"select first 1 r.RES_ID, r.ROOM_ID, r.DATE_FROM, r.DATE_TO, r.STATUS, r.GUEST_NAME from RESERVATION r "
        "join QUARTOS q on q.ID = r.ROOM_ID where q.CODIGO = :codigo and r.STATUS = 'ACTIVE' "
        "and r.DATE_FROM <= :dia and r.DATE_TO >= :dia order by r.DATE_FROM, r.RES_ID"_s,
        {{"codigo", roomCode}, {"dia", day}});
    if (rs.isEmpty())
        return std::nullopt;
    ResSpan s;
    s.resId = variantInt(rs.value(0, 0));
    s.roomId = variantInt(rs.value(0, 1));
    s.dateFrom = rs.value(0, 2).toDate();
    s.dateTo = rs.value(0, 3).toDate();
    s.status = variantText(rs.value(0, 4)).trimmed().toUpper();
    s.guestName = variantText(rs.value(0, 5)).trimmed();
    return s;
}

void markUsed(Database &db, int resId)
{
    // If fewer than one row changed, the row was no longer ACTIVE.
    if (db.exec(u"update RESERVATION set STATUS = 'USED' where RES_ID = :id and STATUS = 'ACTIVE'"_s, {{"id", resId}})
        < 1)
        throw Refusal(u"A reserva foi cancelada ou já usada em outro terminal. O check-in não foi feito; abra o "
                      "apartamento de novo."_s);
}

QString checkInQuestion(const QString &roomCode, const ResSpan &span)
{
    // The multi-argument arg fills %1 to %4 in one pass, so text inside a guest name is not
    // substituted again.
    return u"O apartamento %1 está reservado para hoje.\nHóspede: %2\nPeríodo: %3 a %4\n\n"
           "Fazer o check-in desta reserva?"_s.arg(roomCode,
                                                   span.guestName.isEmpty() ? u"(sem nome informado)"_s : span.guestName,
                                                   dayMonth(span.dateFrom), dayMonth(span.dateTo));
}

QString dayMonth(const QDate &d)
{
    return d.toString(u"dd/MM"_s);
}

} // namespace vellamar::reservations
