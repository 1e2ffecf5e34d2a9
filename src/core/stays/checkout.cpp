#include "core/stays/checkout.h"

#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/app/text.h"
#include "core/stays/roomstate.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stays {

ResultSet AccountRecord::toResultSet() const
{
    const QStringList cols = {u"Quarto"_s, u"Estadia"_s, u"EstadiaValor"_s, u"Excedente"_s,
                              u"ExcedenteValor"_s, u"Total"_s, u"QuartoNome"_s, u"Nota"_s,
                              u"CDPagto"_s, u"PAGAMENTO"_s, u"Entrada"_s, u"Saida"_s,
                              u"Hospede"_s, u"Recebido"_s, u"Troco"_s, u"TaxaConvenio"_s};
    const auto amount = [](const std::optional<Money> &x) {
        return x ? x->toVariant() : QVariant(QMetaType::fromType<double>());
    };
    QVector<QVariant> row = {quarto, estadia, estadiaValor.toVariant(), excedente, excedenteValor.toVariant(),
                             total.toVariant(), quartoNome, nota, cdPagto, pagamento, entrada, saida,
                             hospede.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(hospede),
                             amount(recebido), amount(troco), amount(taxaConvenio)};
    return ResultSet(cols, {row});
}

CheckOutView loadCheckOut(Database &db, const QString &code, const QString &nome, const QDateTime &now)
{
    CheckOutView v;
    v.code = code;
    v.nome = nome;

    const ResultSet empresa = companyRow(db);
    // The room and, for a stay under an agreement, the agreement's fee, in
    // one statement.
    const ResultSet room = db.select(u"select q.*, r.TAXAS as TAXACONVENIO from QUARTOS q "
                                     "left join RESERVA r on q.NOTA > 0 and r.ID = q.NOTA and r.QUARTO = q.CODIGO "
                                     "and r.CHECKIN = 1 where q.CODIGO = :codigo"_s,
                                     {{"codigo", code}});
    if (room.isEmpty())
        throw Refusal(u"Apartamento %1 não encontrado no cadastro de quartos."_s.arg(code));

    const QVariant d = room.value(0, u"INICIADATA"_s);
    const QVariant t = room.value(0, u"INICIAHORA"_s);
    v.entryDate = d.isNull() ? QDate() : d.toDate();
    v.entryTime = t.isNull() ? QTime() : t.toTime();
    if (!v.entryDate.isValid() || !v.entryTime.isValid())
        throw Refusal(u"O apartamento %1 não tem data ou hora de entrada válida.\n"
                            "Não é possível calcular a estadia."_s.arg(code));
    v.entryTime = QTime(v.entryTime.hour(), v.entryTime.minute(), v.entryTime.second());
    v.nota = room.integer(0, u"NOTA"_s);
    v.hospede = room.text(0, u"HOSPEDE"_s).trimmed();

    v.exitDate = now.date();
    v.exitTime = QTime(now.time().hour(), now.time().minute(), now.time().second());
    v.entryDateText = v.entryDate.toString(u"dd/MM/yy"_s);
    v.entryTimeText = v.entryTime.toString(u"HH:mm:ss"_s);
    v.exitDateText = v.exitDate.toString(u"dd/MM/yy"_s);
    v.exitTimeText = v.exitTime.toString(u"HH:mm:ss"_s);

    // Wall-clock moments: a change of the clock's offset must not bill an hour.
    v.charge = priceStay(db, empresa, code, QDateTime(v.entryDate, v.entryTime, Qt::UTC),
                         QDateTime(v.exitDate, v.exitTime, Qt::UTC));

    AccountRecord &r = v.record;
    r.quarto = code;
    r.quartoNome = nome;
    r.estadia = v.charge.estadia;
    r.estadiaValor = v.charge.estadiaValor;
    r.excedente = v.charge.excedente;
    r.excedenteValor = v.charge.excedenteValor;
    r.entrada = v.charge.entradaText;
    r.saida = v.charge.saidaText;
    r.nota = v.nota;
    r.hospede = v.hospede;
    // A stay under an agreement with a fee: the fee is charged as a line of
    // its own, so the guest's bill and the agreement's report agree.
    v.taxaConvenio = Money::fromVariant(room.value(0, u"TAXACONVENIO"_s));
    if (!v.taxaConvenio.isZero())
        r.taxaConvenio = v.taxaConvenio;
    return v;
}

RoomRates roomRates(Database &db, const QString &room)
{
    // A room without a category (or with one since deleted) has no rates.
    const ResultSet r = db.select(u"select c.VALOR, c.ADCIONAL, c.PERNOITE from QUARTOS q "
                                  "left join CATEGORIA c on c.ID = q.CATEGORIA where q.CODIGO = :codigo"_s,
                                  {{"codigo", room}});
    if (r.isEmpty())
        return {};
    return {Money::fromVariant(r.value(0, u"VALOR"_s)), Money::fromVariant(r.value(0, u"ADCIONAL"_s)),
            Money::fromVariant(r.value(0, u"PERNOITE"_s))};
}

int drawNoteNumber(Database &db)
{
    return variantInt(db.scalar(u"select GEN_ID(RESERVA, 1) from RDB$DATABASE"_s));
}

StayCharge priceStay(Database &db, const ResultSet &empresa, const QString &rateRoom, const QDateTime &entry,
                     const QDateTime &exit)
{
    StayChargeInput in;
    in.entry = entry;
    in.exit = exit;
    in.rules = billingRules(empresa);
    const RoomRates rates = roomRates(db, rateRoom);
    in.valor = rates.valor;
    in.adicional = rates.adicional;
    in.pernoite = rates.pernoite;
    return computeStayCharge(in);
}

Money grandTotal(Money stayTotal, Money consumptionTotal, Money agreementFee)
{
    return stayTotal + consumptionTotal + agreementFee;
}

namespace {

int settleNoteOnce(Database &db, const QString &code, int known)
{
    // A stay that has its number already keeps it: nothing to write, and
    // nothing to lock (every lock taken is a change the others wait for).
    const ResultSet now = db.select(u"select NOTA, BLOQUEADO from QUARTOS where CODIGO = :codigo"_s,
                                    {{"codigo", code}});
    if (!now.isEmpty() && roomState(now.value(0, u"BLOQUEADO"_s)) == Ocupado && now.integer(0, u"NOTA"_s) != 0)
        return now.integer(0, u"NOTA"_s);
    Transaction tx(db);
    // The room row is locked first, so two workstations printing the same
    // room end up with one number.
    const ResultSet room = db.select(u"select NOTA, BLOQUEADO from QUARTOS where CODIGO = :codigo with lock"_s,
                                     {{"codigo", code}});
    if (room.isEmpty() || roomState(room.value(0, u"BLOQUEADO"_s)) != Ocupado)
        throw Refusal(u"O apartamento %1 não está mais ocupado: a conta já foi fechada "
                            "(talvez em outro terminal)."_s.arg(code));
    // Another workstation may have given the room its number since.
    int nota = room.integer(0, u"NOTA"_s);
    if (nota == 0)
        nota = known;
    if (nota == 0)
        nota = drawNoteNumber(db);
    // Only an occupied room carries a stay's number.
    const QString sql = u"update quartos set nota = :nota where codigo = :codigo and BLOQUEADO = :ocupado"_s;
    if (db.exec(sql, {{"nota", nota}, {"codigo", code}, {"ocupado", int(Ocupado)}}) < 1)
        throw Refusal(u"O apartamento %1 não está mais ocupado: a conta já foi fechada "
                            "(talvez em outro terminal)."_s.arg(code));
    tx.commit();
    return nota;
}

} // namespace

int settleNote(Database &db, const QString &code, int known)
{
    // The lock waited for another workstation's work on the room; once it
    // commits, this transaction's older snapshot conflicts. Read again
    // from a fresh one, which holds the number it gave (or the closing).
    return retryOnConflict(db, [&] { return settleNoteOnce(db, code, known); });
}

QString noteText(int nota)
{
    return fourDigits(nota);
}

} // namespace vellamar::stays
