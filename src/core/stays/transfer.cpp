#include "core/stays/transfer.h"

#include "core/access/activitylog.h"
#include "core/app/companyrow.h"
#include "core/agreements/agreementstays.h"
#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/stays/checkout.h"
#include "core/stays/consumption.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stays {

namespace {

QTime wholeSeconds(const QTime &t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

// A room code with four digits ("3" -> "0003"); a code that is not a
// number stays as it is, trimmed.
QString codeText(const QString &code)
{
    bool isNumber = false;
    const int n = trimCtl(code).toInt(&isNumber);
    return isNumber ? fourDigits(n) : trimCtl(code);
}

void refuseSameRoom(const QString &from, const QString &to)
{
    if (trimCtl(from) == trimCtl(to))
        throw Refusal(u"O apartamento de destino é o próprio apartamento %1. Escolha outro apartamento livre."_s
                          .arg(from));
}

// The room's row as a transfer reads it; empty when no room has that code.
// Locked, it is read alone (a locked read takes one table).
ResultSet readRoom(Database &db, const QString &code, bool lock)
{
    if (lock)
        return db.select(u"select BLOQUEADO, INICIADATA, INICIAHORA, NOTA, HOSPEDE from QUARTOS "
                         "where CODIGO = :codigo with lock"_s,
                         {{"codigo", code}});
    return db.select(u"select q.BLOQUEADO, q.INICIADATA, q.INICIAHORA, q.NOTA, q.HOSPEDE, c.NOME as CATEGORIA_NOME "
                     "from QUARTOS q left join CATEGORIA c on c.ID = q.CATEGORIA where q.CODIGO = :codigo"_s,
                     {{"codigo", code}});
}

// What a room whose conditional take failed was found in.
TransferResult targetRefused(Database &db, const QString &to)
{
    TransferResult r;
    const ResultSet room = db.select(u"select BLOQUEADO from QUARTOS where CODIGO = :codigo"_s, {{"codigo", to}});
    if (room.isEmpty()) {
        r.outcome = TransferResult::NotFound;
        r.missing = to;
        return r;
    }
    r.outcome = TransferResult::TargetNotFree;
    r.state = roomState(room.value(0, 0));
    return r;
}

// One attempt. An update conflict on the source (another workstation's work
// on the stay) is thrown on, and the attempt starts again from a fresh
// snapshot; one on the target (someone else is taking or changing it) is
// a refusal: TargetNotFree with busy set.
TransferResult transferOnce(Database &db, const QString &from, const QString &to, const QDateTime &at,
                            const std::optional<QDateTime> &expectedEntry, bool &busy)
{
    TransferResult result;
    busy = false;
    Transaction tx(db);

    // The source first, locked: a closing, a coupon's note or another
    // transfer of this stay waits for this one, or this one for them.
    const ResultSet source = readRoom(db, from, true);
    if (source.isEmpty()) {
        result.outcome = TransferResult::NotFound;
        result.missing = from;
        return result;
    }
    const RoomState sourceState = roomState(source.value(0, u"BLOQUEADO"_s));
    const QVariant d = source.value(0, u"INICIADATA"_s);
    const QVariant t = source.value(0, u"INICIAHORA"_s);
    const QDate entryDate = d.isNull() ? QDate() : d.toDate();
    const QTime entryTime = t.isNull() ? QTime() : wholeSeconds(t.toTime());
    const bool sameStay = !expectedEntry
        || (entryDate == expectedEntry->date() && entryTime == wholeSeconds(expectedEntry->time()));
    if (sourceState != Ocupado || !sameStay) {
        result.outcome = TransferResult::SourceNotOccupied;
        result.state = sourceState;
        return result;
    }
    const int nota = source.integer(0, u"NOTA"_s);
    const QVariant hospede = source.value(0, u"HOSPEDE"_s);

    // The target only while it is free, as a check-in takes a room.
    const QString take = u"update QUARTOS set INICIADATA = :data, INICIAHORA = :hora, NOTA = :nota, "
                         "HOSPEDE = :hospede, BLOQUEADO = :ocupado, LIMPEZADESDE = null "
                         "where CODIGO = :codigo and COALESCE(BLOQUEADO, 0) not in (:ocupado, :limpeza, :manutencao)"_s;
    int taken = 0;
    try {
        taken =
            db.exec(take, {{"data", d},
                           {"hora", t.isNull() ? t : QVariant(entryTime)},
                           {"nota", nota},
                           {"hospede", hospede.isNull() ? QVariant(QMetaType(QMetaType::QString)) : hospede},
                           {"codigo", to},
                           {"ocupado", int(Ocupado)},
                           {"limpeza", int(Limpeza)},
                           {"manutencao", int(Manutencao)}});
    } catch (const DbError &e) {
        if (!e.isUpdateConflict())
            throw;
        busy = true;
    }
    if (taken < 1) {
        // Nothing was written; the transaction ends with the scope.
        result.outcome = TransferResult::TargetNotFree;
        return result;
    }
    // Lines left on the target by an older version or an interrupted run
    // belong to no stay: they must not join this guest's bill. Check-in of
    // that room shows them for removal.
    const ConsumptionList leftover = loadConsumption(db, to);
    if (leftover.lines.rowCount() > 0)
        throw Refusal(
            u"O apartamento %1 guarda %2 item(ns) de consumo de uma estadia anterior (total R$ %3), "
            "que não podem entrar nesta conta. A troca não foi feita; nada foi gravado. Escolha outro "
            "apartamento; o check-in do %1 mostra esses itens para serem excluídos."_s.arg(
                to, QString::number(leftover.lines.rowCount()), leftover.total.text()));

    // The source as a closing leaves it: waiting for cleaning since now.
    const QDateTime when = at.isValid() ? at : clock::now();
    const QDateTime moment(when.date(), wholeSeconds(when.time()));
    const QString leave = u"update QUARTOS set BLOQUEADO = :limpeza, NOTA = 0, HOSPEDE = null, "
                          "LIMPEZADESDE = :desde where CODIGO = :codigo"_s;
    db.exec(leave, {{"limpeza", int(Limpeza)}, {"desde", moment}, {"codigo", from}});

    const QString lines = u"update CONSUMO set QUARTO = :para where QUARTO = :de"_s;
    result.lines = db.exec(lines, {{"para", to}, {"de", from}});

    agreements::moveAgreementStay(db, nota, from, to);

    ActivityLog::write(db, transferLogLine(from, to));
    tx.commit();
    result.outcome = TransferResult::Done;
    result.nota = nota;
    return result;
}

} // namespace

QList<FreeRoom> freeRooms(Database &db)
{
    const QString sql = u"select q.CODIGO, q.NOME, c.NOME as CATEGORIA_NOME from QUARTOS q "
                        "left join CATEGORIA c on c.ID = q.CATEGORIA "
                        "where q.BLOQUEADO is null or q.BLOQUEADO not in (:ocupado, :limpeza, :manutencao) "
                        "order by q.CODIGO"_s;
    const ResultSet rs = db.select(
        sql, {{"ocupado", int(Ocupado)}, {"limpeza", int(Limpeza)}, {"manutencao", int(Manutencao)}});
    QList<FreeRoom> rooms;
    for (int r = 0; r < rs.rowCount(); ++r)
        rooms << FreeRoom{trimCtl(rs.text(r, u"CODIGO"_s)), trimCtl(rs.text(r, u"NOME"_s)),
                          trimCtl(rs.text(r, u"CATEGORIA_NOME"_s))};
    return rooms;
}

TransferPreview previewTransfer(Database &db, const QString &from, const QString &to, const QDateTime &now)
{
    refuseSameRoom(from, to);
    TransferPreview v;
    v.from = from;
    v.to = to;

    const ResultSet source = readRoom(db, from, false);
    TransferResult refused;
    if (source.isEmpty()) {
        refused.outcome = TransferResult::NotFound;
        refused.missing = from;
        throw Refusal(transferRefusal(refused, from, to));
    }
    if (roomState(source.value(0, u"BLOQUEADO"_s)) != Ocupado) {
        refused.outcome = TransferResult::SourceNotOccupied;
        refused.state = roomState(source.value(0, u"BLOQUEADO"_s));
        throw Refusal(transferRefusal(refused, from, to));
    }
    const ResultSet target = readRoom(db, to, false);
    if (target.isEmpty()) {
        refused.outcome = TransferResult::NotFound;
        refused.missing = to;
        throw Refusal(transferRefusal(refused, from, to));
    }
    const RoomState targetState = roomState(target.value(0, u"BLOQUEADO"_s));
    if (targetState != Livre) {
        refused.outcome = TransferResult::TargetNotFree;
        refused.state = targetState;
        throw Refusal(transferRefusal(refused, from, to));
    }

    const QVariant d = source.value(0, u"INICIADATA"_s);
    const QVariant t = source.value(0, u"INICIAHORA"_s);
    v.entryDate = d.isNull() ? QDate() : d.toDate();
    v.entryTime = t.isNull() ? QTime() : wholeSeconds(t.toTime());
    if (!v.entryDate.isValid() || !v.entryTime.isValid())
        throw Refusal(u"O apartamento %1 não tem data ou hora de entrada válida.\n"
                      "Não é possível calcular a estadia."_s.arg(from));
    v.nota = source.integer(0, u"NOTA"_s);
    v.hospede = trimCtl(source.text(0, u"HOSPEDE"_s));
    v.fromCategoria = trimCtl(source.text(0, u"CATEGORIA_NOME"_s));
    v.toCategoria = trimCtl(target.text(0, u"CATEGORIA_NOME"_s));
    v.consumptionTotal = loadConsumption(db, from).total;

    // Wall-clock moments, as the check-out prices them.
    const ResultSet empresa = companyRow(db);
    const QDateTime entry(v.entryDate, v.entryTime, Qt::UTC);
    const QDateTime exit(now.date(), wholeSeconds(now.time()), Qt::UTC);
    v.chargeHere = priceStay(db, empresa, from, entry, exit);
    v.chargeThere = priceStay(db, empresa, to, entry, exit);
    // An agreement's fee goes with the stay, whichever room it ends in.
    const Money fee = agreements::agreementFee(db, v.nota, from);
    v.totalHere = grandTotal(v.chargeHere.stayTotal, v.consumptionTotal, fee);
    v.totalThere = grandTotal(v.chargeThere.stayTotal, v.consumptionTotal, fee);
    return v;
}

TransferResult transferStay(Database &db, const QString &from, const QString &to, const QDateTime &at,
                            const std::optional<QDateTime> &expectedEntry)
{
    refuseSameRoom(from, to);
    // A wait for another workstation's lock on the source ends in a
    // conflict once that work commits (this snapshot is older): start
    // again from a fresh one, which holds the other's work.
    return retryOnConflict(db, [&] {
        bool busy = false;
        TransferResult r = transferOnce(db, from, to, at, expectedEntry, busy);
        if (r.outcome != TransferResult::TargetNotFree)
            return r;
        // The target was not taken: tell what it is now.
        r = targetRefused(db, to);
        if (busy && r.outcome == TransferResult::TargetNotFree && r.state == Livre)
            r.state = Ocupado; // another workstation is taking it right now
        return r;
    });
}

QString transferRefusal(const TransferResult &result, const QString &from, const QString &to)
{
    switch (result.outcome) {
    case TransferResult::Done:
        return {};
    case TransferResult::NotFound:
        return u"Apartamento %1 não encontrado no cadastro de quartos. A troca não foi feita; nada foi gravado."_s
            .arg(result.missing);
    case TransferResult::SourceNotOccupied:
        return u"O apartamento %1 não está mais com esta estadia (a conta foi fechada ou a estadia foi trocada "
               "em outro terminal). A troca não foi feita; nada foi gravado."_s.arg(from);
    case TransferResult::TargetNotFree:
        break;
    }
    const QString state = stateWords(result.state);
    return u"O apartamento %1 %2 (alterado por outro terminal). A troca não foi feita; nada foi gravado. "
           "Escolha outro apartamento."_s.arg(to, state);
}

QString transferLogLine(const QString &from, const QString &to)
{
    return (u"TROCA APTO "_s + codeText(from) + u" -> "_s + codeText(to)).left(40);
}

InDoubtWrite transferInDoubt(Database &db, const QString &from, const QString &to, const QDate &entryDate,
                             const QTime &entryTime, int nota)
{
    InDoubtWrite w;
    w.unknown = outcomeUnknownText(u"a troca do apartamento %1 para o %2 foi gravada"_s.arg(from, to));
    w.stillDown = u"Quando a conexão voltar, confira no quadro os apartamentos %1 e %2 antes de repetir a troca."_s
                      .arg(from, to);
    const QTime whole = wholeSeconds(entryTime);
    w.readBack = [&db, from, to, entryDate, whole, nota] {
        const ResultSet target = db.select(
            u"select BLOQUEADO, NOTA, INICIADATA, INICIAHORA from QUARTOS where CODIGO = :codigo"_s,
            {{"codigo", to}});
        const ResultSet source = db.select(
            u"select BLOQUEADO from QUARTOS where CODIGO = :codigo"_s, {{"codigo", from}});
        // The transfer is one transaction: the target holds the stay
        // exactly when the source has been left.
        const bool recorded = !target.isEmpty() && roomState(target.value(0, u"BLOQUEADO"_s)) == Ocupado
            && target.integer(0, u"NOTA"_s) == nota && target.value(0, u"INICIADATA"_s).toDate() == entryDate
            && target.value(0, u"INICIAHORA"_s).toTime() == whole
            && (source.isEmpty() || roomState(source.value(0, u"BLOQUEADO"_s)) != Ocupado);
        if (recorded)
            return ReadBack{true, u"A estadia foi transferida do apartamento %1 para o %2."_s.arg(from, to)};
        return ReadBack{false, u"A troca do apartamento %1 para o %2 não foi gravada: a estadia continua no %1."_s
                                   .arg(from, to)};
    };
    return w;
}

} // namespace vellamar::stays
