/*
 * Builds the report of stays under one agreement. agreementList reads the agreements to choose
 * from. agreementReport runs one statement that joins each stay to its sums, its room's rates and
 * the house settings, then prices each row through stayCharge, stateLabel and stayDays while
 * adding up the totals. rowsTable and titleTable hand the result to the report template as result
 * sets. The time used for open stays is taken once, so every open stay in a report is priced at
 * the same instant.
 */
#include "core/agreements/agreementreport.h"

#include "core/app/database.h"
#include "core/stays/staycharge.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::agreements {

QList<Agreement> agreementList(Database &db)
{
    const ResultSet rs = db.select(u"select ID, NOME, TAXA from TIPORESERVA order by ID"_s);
    QList<Agreement> list;
    for (int r = 0; r < rs.rowCount(); ++r)
        list.append(Agreement{rs.integer(r, u"ID"_s), rs.text(r, u"NOME"_s),
                              Money::fromVariant(rs.value(r, u"TAXA"_s))});
    return list;
}

QString stateLabel(const QVariant &checkin)
{
    // A null or invalid state reads as 0 (RESERVADO), matching COALESCE(R.CHECKIN, 0) in the
    // report's filter and ordering.
    const int state = (checkin.isValid() && !checkin.isNull()) ? variantInt(checkin) : 0;
    switch (state) {
    case 0: return u"RESERVADO"_s;
    case 1: return u"OCUPADO"_s;
    case 2: return u"CHECK-OUT"_s;
    default: return {};
    }
}

int stayDays(const QVariant &entrada, const QVariant &saida)
{
    const QDate in = entrada.toDate();
    const QDate out = saida.toDate();
    if (entrada.isNull() || saida.isNull() || !in.isValid() || !out.isValid())
        return 0;
    const qint64 d = in.daysTo(out);
    // Entry on the 10th and exit on the 13th gives 3. An exit before the entry gives 0, never a
    // negative count.
    return d > 0 ? int(d) : 0;
}

QString reportTitle(const QString &nome)
{
    // "RELATÁRIO POR : " is 16 characters, so only the first 24 characters of the agreement's name
    // fit.
    return (u"RELATÁRIO POR : "_s + nome).left(40);
}

QPair<QDate, QDate> defaultPeriod(const QDate &today)
{
    // BETWEEN includes both ends, so the default period covers 31 entry dates.
    return {today, today.addDays(30)};
}

namespace {

// The stay charge of row r of the report's statement, without the fee.
Money stayCharge(const ResultSet &rs, int r, int dias, const QDateTime &now)
{
    const int state = variantInt(rs.value(r, u"CHECKIN"_s));
    // A closed stay whose charge was never kept (null ESTADIA) falls through to the daily-rate
    // estimate below.
    if (state == 2 && !rs.isNull(r, u"ESTADIA"_s))
        return Money::fromVariant(rs.value(r, u"ESTADIA"_s));
    const QVariant d = rs.value(r, u"INICIADATA"_s), t = rs.value(r, u"INICIAHORA"_s);
    // The room columns are present only while the room still holds this stay's note and the stay
    // is open; otherwise an open stay is also estimated from the daily rate.
    if (state == 1 && !d.isNull() && !t.isNull()) {
        // Priced as the check-out would price it now.
        stays::StayChargeInput in;
        // Both times are rebuilt without milliseconds and given the same UTC spec, so the length
        // of the stay has no fractions of a second and no shift from time zones.
        const QTime entry = t.toTime();
        in.entry = QDateTime(d.toDate(), QTime(entry.hour(), entry.minute(), entry.second()), Qt::UTC);
        in.exit = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);
        in.rules = stays::billingRules(rs.value(r, u"TIPOTAXA"_s), rs.value(r, u"TOLERANCA"_s),
                                       rs.value(r, u"PERNOITE"_s), rs.value(r, u"PERNOITEINICIO"_s),
                                       rs.value(r, u"PERNOITEFIM"_s));
        in.valor = Money::fromVariant(rs.value(r, u"VALOR"_s));
        in.adicional = Money::fromVariant(rs.value(r, u"ADCIONAL"_s));
        in.pernoite = Money::fromVariant(rs.value(r, u"PRECOPERNOITE"_s));
        return stays::stayAmounts(in).stayTotal;
    }
    // An estimate from the daily rate, rounded to the cent once (a rate may
    // carry fractions of a cent); a reservation counts one day at least.
    const int days = state == 0 ? qMax(1, dias) : dias;
    return Money::fromReais(rs.number(r, u"DIARIA"_s) * days);
}

} // namespace

ResultSet AgreementReport::rowsTable() const
{
    QVector<QVector<QVariant>> out;
    out.reserve(rows.size());
    for (const StayRow &s : rows) {
        // A missing date becomes a null of type QDate, so the template sees a date column even for
        // that row.
        const QVariant in = s.checkin.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : s.checkin;
        const QVariant exit = s.checkout.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : s.checkout;
        out.append({s.reserva, s.apto, s.cliente, in, exit, s.diarias.toVariant(), s.consumo.toVariant(),
                    s.total.toVariant(), s.pago.toVariant(), s.convenio});
    }
    return ResultSet({u"RESERVA"_s, u"APTO"_s, u"CLIENTE"_s, u"CHECKIN"_s, u"CHECKOUT"_s, u"DIARIAS"_s,
                      u"CONSUMO"_s, u"TOTAL"_s, u"PAGO"_s, u"CONVENIO"_s},
                     out);
}

ResultSet AgreementReport::titleTable() const
{
    return ResultSet({u"NOMERELATORIO"_s}, {{title}});
}

AgreementReport agreementReport(Database &db, const std::optional<Agreement> &agreement, const QDate &from,
                                const QDate &to, Filter filter, const QDateTime &now)
{
    // An invalid now is replaced by the clock once, before any row is priced.
    const QDateTime at = now.isValid() ? now : clock::nowWhole();
    AgreementReport report;
    report.title = reportTitle(agreement ? agreement->nome : QString());
    // Without an agreement, the report has the title "RELATÁRIO POR : ", no rows and zero totals.
    if (!agreement)
        return report;

    // One statement for the whole period: each stay with the sums of its
    // services, of its stock-card lines (by note number, the stay's
    // number) and of its payments; an open stay with its room's entry and
    // rates (the room still holding its note) and the house's billing
    // settings. A stay without a state counts as reserved, in the filter as
    // in its label.
    QString sql =
        u"select R.ID, R.QUARTO, R.ENTRADA, R.SAIDA, R.CHECKIN, R.DIARIA, R.TAXAS, R.ESTADIA, "
        "C.NOME as CLIENTE_NOME, "
        "(select sum(S.VALOR) from SERVICOS S where S.RESERVA = R.ID) as SERVICOS, "
        "(select sum(cast(E.SAIDA as double precision) * E.VALOR) from ESTFIC E where E.NFISCAL = R.ID) as PRODUTOS, "
        "(select sum(F.CREDITO) from FINANCEIRO F where F.RESERVA = R.ID) as PAGO, "
        "Q.INICIADATA, Q.INICIAHORA, CAT.VALOR, CAT.ADCIONAL, CAT.PERNOITE as PRECOPERNOITE, "
        "E.TIPOTAXA, E.TOLERANCA, E.PERNOITE, E.PERNOITEINICIO, E.PERNOITEFIM "
        "from RESERVA R left join CLIENTES C on C.ID = R.CLIENTE "
        "left join QUARTOS Q on Q.CODIGO = R.QUARTO and Q.NOTA = R.ID and R.CHECKIN = 1 "
        "left join CATEGORIA CAT on CAT.ID = Q.CATEGORIA "
        "left join (select first 1 TIPOTAXA, TOLERANCA, PERNOITE, PERNOITEINICIO, PERNOITEFIM from EMPRESA) E on 1 = 1 "
        "where R.CONVENIO = :convenio and R.ENTRADA between :de and :ate "_s;
    Params params{{"convenio", agreement->id}, {"de", from}, {"ate", to}};
    if (filter != Filter::Todos) {
        sql += u"and COALESCE(R.CHECKIN, 0) = :estado "_s;
        params.append(Param("estado", int(filter)));
    }
    // Sorted by state first so rows arrive already grouped by the label the template groups on.
    sql += u"order by COALESCE(R.CHECKIN, 0), R.ID"_s;
    const ResultSet rs = db.select(sql, params);

    for (int r = 0; r < rs.rowCount(); ++r) {
        StayRow s;
        s.reserva = rs.integer(r, u"ID"_s);
        s.apto = rs.text(r, u"QUARTO"_s);
        s.cliente = rs.text(r, u"CLIENTE_NOME"_s).left(30);
        s.checkin = rs.value(r, u"ENTRADA"_s);
        s.checkout = rs.value(r, u"SAIDA"_s);
        s.convenio = stateLabel(rs.value(r, u"CHECKIN"_s));
        s.dias = stayDays(s.checkin, s.checkout);
        // The agreement's fee, stored on the stay as TAXAS, is added to whatever the stay charge
        // came out as.
        s.diarias = stayCharge(rs, r, s.dias, at) + Money::fromVariant(rs.value(r, u"TAXAS"_s));
        // Services and products are added as stored numbers and rounded to the cent once, not per
        // line.
        s.consumo = Money::fromReais(rs.number(r, u"SERVICOS"_s) + rs.number(r, u"PRODUTOS"_s));
        s.total = s.diarias + s.consumo;
        s.pago = Money::fromVariant(rs.value(r, u"PAGO"_s));
        report.total += s.total;
        report.pago += s.pago;
        report.rows.append(s);
    }
    return report;
}

} // namespace vellamar::agreements
