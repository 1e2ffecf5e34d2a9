// Starting a stay in a free room and releasing a room after cleaning.
#pragma once

#include "core/agreements/agreementstays.h"
#include "core/app/indoubt.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::stays {

enum RoomState { Livre = 0, Ocupado = 1, Limpeza = 2, Manutencao = 3 };

// BLOQUEADO as the board reads it: empty or any other value is free.
RoomState roomState(const QVariant &bloqueado);

struct CheckInResult
{
    // Leftover: the room still keeps consumption lines of no stay
    // (leftoverConsumption); they are never billed to the new guest, so the
    // check-in waits until the operator has seen and removed them.
    // NoCategory: the room has no category (older data), so the stay would
    // have no price; nothing written.
    enum Outcome { Done, NotFree, NotFound, Leftover, NoCategory };
    Outcome outcome = Done;
    int nota = 0;          // the stay's note number (Done)
    RoomState state = Livre; // what the room was found in (NotFree)
};

// Marks the room occupied since date/time with a new note number, in one
// transaction and only while the room is still free. When another
// workstation took it meanwhile, or no room has that code, nothing is
// written and no note number is drawn. Throws DbError on other failures.
// With an agreement, the stay's RESERVA row is written in the same
// transaction (agreements::openAgreementStay); Refusal when the agreement
// or the guest is gone, and then nothing is written.
// A room that still keeps consumption lines (left by an older version or an
// interrupted run) is not taken: Leftover, nothing written.
// hospede: the guest's name or the car's plate, optional; written on the
// room (HOSPEDE) by the same update that occupies it, as guestOrPlate
// gives it (blank: none).
// reservation: the RESERVATION checked in (0: none), marked used by the same
// transaction; Refusal when another workstation cancelled or used it.
CheckInResult checkIn(Database &db, const QString &code, const QDate &date, const QTime &time,
                      const std::optional<agreements::AgreementStay> &agreement = std::nullopt,
                      const QString &hospede = QString(), int reservation = 0);

// A guest name or a plate as it is kept: spaces trimmed and runs of them
// made one, every letter in capitals (accented ones too), cut to the
// column's 40 characters; empty when nothing but spaces was typed.
QString guestOrPlate(const QString &typed);

// After a check-in whose outcome is unknown: reads back whether the room
// is occupied since that very date and time.
InDoubtWrite checkInInDoubt(Database &db, const QString &code, const QDate &date, const QTime &time);

// What a room that could not be taken was found in, as the refusals say
// it: "já está OCUPADO", "está aguardando LIMPEZA", "está em MANUTENÇÃO".
QString stateWords(RoomState state);

// True when the room of that code has no category, or one that is gone:
// told before the check-in window opens.
bool roomWithoutCategory(Database &db, const QString &code);

// Why a room without a category takes no guest, and what to do.
QString noCategoryText(const QString &code);

// The operator's text for a check-in that did not happen.
QString checkInRefusal(const CheckInResult &result, const QString &code);

// Cleaning done: the room goes back to free, whatever state it is in, and
// no longer waits for cleaning (LIMPEZADESDE emptied). False when no room
// has that code.
bool releaseRoom(Database &db, const QString &code);

} // namespace vellamar::stays
