/*
 * Implements room occupancy on QUARTOS: BLOQUEADO decoded into a RoomState, the check-in that
 * takes a free room, its read-back when a commit's outcome is unknown, the operator's texts for a
 * refused check-in, and the release after cleaning. checkIn takes the room with one conditional
 * update and checks category and leftover consumption before drawing a note number, so a refused
 * check-in uses no number. Its outcome goes to checkInRefusal, which phrases it through stateWords
 * and noCategoryText.
 */
#include "core/stays/roomstate.h"

#include "core/app/database.h"
#include "core/app/resultset.h"
#include "core/app/widths.h"
#include "core/main/reservations.h"
#include "core/stays/checkout.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stays {

RoomState roomState(const QVariant &bloqueado)
{
    // Null, invalid and any number outside the four states read as free: 7 gives Livre.
    if (bloqueado.isNull() || !bloqueado.isValid())
        return Livre;
    switch (variantInt(bloqueado)) {
    case Ocupado: return Ocupado;
    case Limpeza: return Limpeza;
    case Manutencao: return Manutencao;
    default: return Livre;
    }
}

QString guestOrPlate(const QString &typed)
{
    // Trimmed again after the cut, because the cut at 40 characters can end on a space.
    return typed.simplified().toUpper().left(widths::Hospede).trimmed();
}

CheckInResult checkIn(Database &db, const QString &code, const QDate &date, const QTime &time,
                      const std::optional<agreements::AgreementStay> &agreement, const QString &hospede,
                      int reservation)
{
    // Milliseconds are dropped, matching StayKey's whole-second time and checkInInDoubt's
    // comparison.
    const QTime whole(time.hour(), time.minute(), time.second());
    // Another workstation taking or changing the room at the same moment
    // makes the take conflict once it commits: the take starts again from
    // a fresh snapshot and then tells what the room is now. Inside a
    // caller's older snapshot it cannot start again: the room is then told
    // as taken by the other workstation.
    try {
        return retryOnConflict(db, [&] {
            CheckInResult result;
            Transaction tx(db);
            // The WHERE clause is the check: only a row in none of occupied, cleaning or
            // maintenance is updated, a null BLOQUEADO counting as 0. The update's count alone
            // therefore tells whether the room was taken.
            const QString take = u"update QUARTOS set INICIADATA = :data, INICIAHORA = :hora, BLOQUEADO = :ocupado, "
                                 "HOSPEDE = :hospede, LIMPEZADESDE = null "
                                 "where CODIGO = :codigo and COALESCE(BLOQUEADO, 0) not in (:ocupado, :limpeza, :manutencao)"_s;
            const QString guest = guestOrPlate(hospede);
            // A blank guest is bound as a typed null string, so HOSPEDE is stored null, not empty.
            if (db.exec(take, {{"data", date}, {"hora", whole}, {"codigo", code}, {"ocupado", int(Ocupado)},
                               {"limpeza", int(Limpeza)}, {"manutencao", int(Manutencao)},
                               {"hospede", guest.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(guest)}})
                < 1) {
                // Not taken: tell why, after giving the transaction back.
                tx.commit();
                // Read after the commit, so it reports what the other workstation left; a row that
                // is gone reads as NotFound.
                const ResultSet room = db.select(u"select BLOQUEADO from QUARTOS where CODIGO = :codigo"_s,
                                                 {{"codigo", code}});
                result.outcome = room.isEmpty() ? CheckInResult::NotFound : CheckInResult::NotFree;
                if (!room.isEmpty())
                    result.state = roomState(room.value(0, 0));
                return result;
            }
            // A stay without a category's prices would be charged nothing.
            if (roomWithoutCategory(db, code)) {
                result.outcome = CheckInResult::NoCategory;
                return result; // rolled back with the scope
            }
            // Lines of no stay are never billed to the new guest.
            if (variantInt(db.scalar(u"select count(*) from CONSUMO where QUARTO = :codigo"_s,
                                     {{"codigo", code}})) > 0) {
                result.outcome = CheckInResult::Leftover;
                return result; // rolled back with the scope
            }
            // The room is ours until commit: only now is a number drawn.
            result.nota = drawNoteNumber(db);
            const QString note = u"update QUARTOS set NOTA = :nota where CODIGO = :codigo"_s;
            db.exec(note, {{"nota", result.nota}, {"codigo", code}});
            // The agreement row and the reservation mark share the transaction, so a Refusal from
            // either undoes the take and the note.
            if (agreement)
                agreements::openAgreementStay(db, result.nota, code, date, *agreement);
            if (reservation > 0)
                reservations::markUsed(db, reservation);
            tx.commit();
            return result;
        });
    } catch (const DbError &e) {
        // Only a plain update conflict becomes NotFree as occupied. Any other error, or a conflict
        // whose commit outcome is unknown, is rethrown for the caller, who can then use
        // checkInInDoubt.
        if (!e.isUpdateConflict() || e.isOutcomeUnknown())
            throw;
        CheckInResult busy;
        busy.outcome = CheckInResult::NotFree;
        busy.state = Ocupado;
        return busy;
    }
}

InDoubtWrite checkInInDoubt(Database &db, const QString &code, const QDate &date, const QTime &time)
{
    InDoubtWrite w;
    w.unknown = outcomeUnknownText(u"o check-in do apartamento %1 foi gravado"_s.arg(code));
    w.stillDown = u"Quando a conexão voltar, confira no quadro o apartamento %1 antes de repetir o check-in."_s
                      .arg(code);
    const QTime whole(time.hour(), time.minute(), time.second());
    // Captures code, date and time by value but db by reference, so the Database must outlive the
    // returned InDoubtWrite.
    w.readBack = [&db, code, date, whole] {
        const ResultSet room = db.select(
            u"select BLOQUEADO, INICIADATA, INICIAHORA from QUARTOS where CODIGO = :codigo"_s, {{"codigo", code}});
        // Another guest in the same room since another moment reads as not recorded.
        const bool recorded = !room.isEmpty() && roomState(room.value(0, u"BLOQUEADO"_s)) == Ocupado
            && room.value(0, u"INICIADATA"_s).toDate() == date && room.value(0, u"INICIAHORA"_s).toTime() == whole;
        if (recorded)
            return ReadBack{true, u"O check-in do apartamento %1 foi gravado."_s.arg(code)};
        return ReadBack{false, u"O check-in do apartamento %1 não foi gravado."_s.arg(code)};
    };
    return w;
}

QString stateWords(RoomState state)
{
    switch (state) {
    case Ocupado: return u"já está OCUPADO"_s;
    case Limpeza: return u"está aguardando LIMPEZA"_s;
    case Manutencao: return u"está em MANUTENÇÃO"_s;
    // Livre, or any other value, takes the generic words.
    case Livre: break;
    }
    return u"não está livre"_s;
}

bool roomWithoutCategory(Database &db, const QString &code)
{
    // The inner join finds no row when CATEGORIA is null, names a deleted category, or the room
    // code does not exist: all three read as true.
    return db.select(u"select c.ID from QUARTOS q join CATEGORIA c on c.ID = q.CATEGORIA where q.CODIGO = :codigo"_s,
                     {{"codigo", code}})
        .isEmpty();
}

QString noCategoryText(const QString &code)
{
    return u"O apartamento %1 não tem categoria, e sem ela a estadia não teria preço. Escolha a categoria "
           "em \"Cadastro Quarto\"; o check-in não foi feito."_s.arg(code);
}

QString checkInRefusal(const CheckInResult &result, const QString &code)
{
    if (result.outcome == CheckInResult::NoCategory)
        return noCategoryText(code);
    if (result.outcome == CheckInResult::NotFound)
        return u"Apartamento %1 não encontrado no cadastro de quartos. Nada foi gravado."_s.arg(code);
    if (result.outcome == CheckInResult::Leftover)
        return u"O apartamento %1 ainda guarda consumo de uma estadia anterior. Exclua esses itens antes do "
               "check-in; o check-in não foi feito."_s.arg(code);
    // Any other outcome, NotFree included, is phrased by the state found.
    const QString state = stateWords(result.state);
    return u"O apartamento %1 %2 (alterado por outro terminal). O check-in não foi feito."_s.arg(code, state);
}

bool releaseRoom(Database &db, const QString &code)
{
    // No condition on the current state: only an unknown code gives false.
    const QString sql = u"update QUARTOS set BLOQUEADO = :livre, LIMPEZADESDE = null where CODIGO = :codigo"_s;
    return db.exec(sql, {{"codigo", code}, {"livre", int(Livre)}}) > 0;
}

} // namespace vellamar::stays
