/*
 * Reads and writes the house's billing, printing, overnight and blind-count settings on the
 * company row, turning each stored column into a bounded choice index on load. Saving first checks
 * access and every value. Then, in one transaction, it reads the current settings, runs three
 * updates and writes one activity-log line per changed setting before committing. configLogLines
 * compares two settings, and blindCashCount reloads them on every call.
 */
#include "core/stays/billingconfig.h"

#include "core/access/activitylog.h"
#include "core/access/accesslevel.h"
#include "core/access/users.h"
#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/app/text.h"

#include "core/app/refusal.h"
#include "core/stays/staycharge.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// Gives 0 for no row or a null column, the stored value when it lies in 0..count-1, and fallback
// otherwise. For example, TIPOTAXA 9 with count 6 gives the fallback.
int choice(const ResultSet &rs, const QString &column, int count, int fallback)
{
    if (rs.isEmpty() || rs.isNull(0, column))
        return 0;
    const int v = rs.integer(0, column);
    return v >= 0 && v < count ? v : fallback;
}

} // namespace

BillingConfig loadBillingConfig(Database &db)
{
    const ResultSet e = companyRow(db);
    BillingConfig c;
    c.periodoMinimo = choice(e, u"TIPOTAXA"_s, 6, 0);
    c.tolerancia = choice(e, u"TOLERANCA"_s, 3, 0);
    c.opcao = choice(e, u"OPCAO"_s, 2, 0);
    c.tipo = choice(e, u"TIPO"_s, 2, 0);
    // No row and an empty printer name both read as "Visualizar".
    const QString printer = e.isEmpty() ? QString() : e.text(0, u"IMPRESSORA"_s);
    c.impressora = printer.isEmpty() ? u"Visualizar"_s : printer;
    const stays::OvernightRule rule = stays::overnightRule(
        e.value(0, u"PERNOITE"_s), e.value(0, u"PERNOITEINICIO"_s), e.value(0, u"PERNOITEFIM"_s));
    c.pernoite = rule.on;
    c.pernoiteInicio = rule.start;
    c.pernoiteFim = rule.end;
    // Blind counting is on for no row, a null column or any nonzero value; only 0 turns it off.
    c.contagemCega = e.isEmpty() || e.isNull(0, u"CONTAGEMCEGA"_s) || e.integer(0, u"CONTAGEMCEGA"_s) != 0;
    return c;
}

void saveBillingConfig(Database &db, const BillingConfig &c)
{
    // Access is checked before any value, so a user without full access is refused whatever was
    // chosen.
    requireFullAccessFor(db, u"alterar a configuração"_s);
    auto check = [](int v, int count, const QString &group) {
        if (v < 0 || v >= count)
            throw Refusal(u"Escolha uma opção em \"%1\"."_s.arg(group));
    };
    // The counts match the ones the load passes to choice, so a value that passes here reads back
    // unchanged.
    check(c.periodoMinimo, 6, u"Período minimo"_s);
    check(c.tolerancia, 3, u"Tolerância"_s);
    check(c.opcao, 2, u"Opção Relatório"_s);
    check(c.tipo, 2, u"Tipo Cupom"_s);
    if (c.impressora.size() > PrinterNameMax)
        throw Refusal(u"O nome da impressora tem mais de %1 caracteres. Nada foi gravado."_s.arg(PrinterNameMax));
    if (!c.pernoiteInicio.isValid() || !c.pernoiteFim.isValid())
        throw Refusal(u"Informe os horários do pernoite (entrada a partir de e saída até). Nada foi gravado."_s);
    // Seconds are dropped before comparing and storing: 20:00:10 and 20:00:50 both become 20:00
    // and count as equal.
    const QTime inicio(c.pernoiteInicio.hour(), c.pernoiteInicio.minute());
    const QTime fim(c.pernoiteFim.hour(), c.pernoiteFim.minute());
    // Equal hours are refused only with the overnight rate on; when it is off, any two valid hours
    // are kept.
    if (c.pernoite && inicio == fim)
        throw Refusal(u"O horário de entrada do pernoite (%1) não pode ser igual ao horário de saída. "
                      "Nada foi gravado."_s.arg(inicio.toString(u"HH:mm"_s)));
    Transaction t(db);
    // Read inside the transaction, so the log lines compare against what was stored just before
    // these updates.
    const BillingConfig before = loadBillingConfig(db);
    // The updates have no where clause, so every row of empresa gets the same settings.
    db.exec(u"update empresa set TIPOTAXA = :tipotaxa, CONTAGEMCEGA = :cega"_s,
            {{"tipotaxa", c.periodoMinimo}, {"cega", c.contagemCega ? 1 : 0}});
    db.exec(u"update empresa set OPCAO = :opcao, TIPO = :tipo, TOLERANCA = :toleranca, IMPRESSORA = :impressora"_s,
            {{"opcao", c.opcao}, {"tipo", c.tipo}, {"toleranca", c.tolerancia}, {"impressora", c.impressora}});
    db.exec(u"update empresa set PERNOITE = :pernoite, PERNOITEINICIO = :inicio, PERNOITEFIM = :fim"_s,
            {{"pernoite", c.pernoite ? 1 : 0}, {"inicio", inicio}, {"fim", fim}});
    // The log sees the hours as stored, cut to the minute, so a change only in seconds writes no
    // overnight line.
    BillingConfig after = c;
    after.pernoiteInicio = inicio;
    after.pernoiteFim = fim;
    for (const QString &line : configLogLines(before, after))
        ActivityLog::write(db, line);
    t.commit();
}

QStringList configLogLines(const BillingConfig &before, const BillingConfig &after)
{
    static const QStringList periods{u"1H"_s, u"2H"_s, u"3H"_s, u"4H"_s, u"6H"_s, u"DIARIA"_s};
    static const QStringList tolerances{u"0 MIN"_s, u"15 MIN"_s, u"30 MIN"_s};
    QStringList lines;
    if (before.periodoMinimo != after.periodoMinimo)
        lines << u"CONFIG PERIODO MINIMO %1 -> %2"_s.arg(periods.value(before.periodoMinimo),
                                                       periods.value(after.periodoMinimo));
    if (before.tolerancia != after.tolerancia)
        lines << u"CONFIG TOLERANCIA %1 -> %2"_s.arg(tolerances.value(before.tolerancia),
                                                    tolerances.value(after.tolerancia));
    if (before.pernoite != after.pernoite || before.pernoiteInicio != after.pernoiteInicio
        || before.pernoiteFim != after.pernoiteFim)
        lines << (after.pernoite ? u"CONFIG PERNOITE SIM %1 A %2"_s.arg(after.pernoiteInicio.toString(u"HH:mm"_s),
                                                                       after.pernoiteFim.toString(u"HH:mm"_s))
                                 : u"CONFIG PERNOITE NAO"_s);
    // One line covers printer, output and coupon width. It is cut to 40 characters, and "CONFIG
    // IMPRESSAO 80MM " takes 22 of them, leaving 18 for the printer name.
    if (before.impressora != after.impressora || before.opcao != after.opcao || before.tipo != after.tipo)
        lines << u"CONFIG IMPRESSAO %1 %2"_s.arg(after.tipo == 1 ? u"80MM"_s : u"58MM"_s, after.impressora)
                     .left(40);
    if (before.contagemCega != after.contagemCega)
        lines << (after.contagemCega ? u"CONFIG CONTAGEM CEGA SIM"_s : u"CONFIG CONTAGEM CEGA NAO"_s);
    return lines;
}

bool blindCashCount(Database &db, int operatorLevel)
{
    // The level is tested first, so other levels never read the database.
    return operatorLevel == kCashOnly && loadBillingConfig(db).contagemCega;
}

} // namespace vellamar
