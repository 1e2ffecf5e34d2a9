#include "core/stays/staycharge.h"

#include "core/app/text.h"

#include <QtGlobal>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stays {

namespace {

QString twoDigits(qint64 n)
{
    return u"%1"_s.arg(n, 2, 10, QLatin1Char('0'));
}

// A screen line: the description left-justified to 29, the amount
// right-justified to 9.
QString line(const QString &description, Money amount)
{
    return AlinhaEsquerda(description, 29) + AlinhaDireita(u"0.00"_s, 9, amount.reais());
}

// The time of day of a stored TIME to the minute, or the fallback when it
// is null or not a time.
QTime storedTime(const QVariant &v, const QTime &fallback)
{
    if (v.isNull() || !v.isValid())
        return fallback;
    const QTime t = v.toTime();
    return t.isValid() ? QTime(t.hour(), t.minute()) : fallback;
}

// Whole hours from one moment to a later one, a started hour beyond the
// tolerance counting as a full one, like the hourly charge; 0 when "to" is
// not later.
qint64 hoursAfter(const QDateTime &from, const QDateTime &to, int toleranceMinutes)
{
    const qint64 ms = from.msecsTo(to);
    if (ms <= 0)
        return 0;
    const qint64 minutes = ms / 60000;
    qint64 h = minutes / 60;
    if (minutes % 60 > toleranceMinutes)
        ++h;
    return h;
}

// The end of the night a stay's entry opens under the rule, or an invalid
// moment when the rule does not apply to the stay.
QDateTime nightEnd(const StayChargeInput &in)
{
    const OvernightRule &rule = in.rules.overnight;
    if (!rule.on || in.pernoite <= Money() || !inOvernightWindow(rule, in.entry.time()))
        return {};
    // The night ends at the first end hour after the entry.
    QDateTime end = in.entry;
    end.setTime(rule.end);
    if (end <= in.entry)
        end = end.addDays(1);
    return end;
}

// The texts of an hourly stay's two lines and record descriptions.
void hourlyTexts(StayCharge &c, const QString &description)
{
    c.stayLine = line(description, c.estadiaValor);
    c.excessLine = line(u"Excedente ("_s + c.additionalText + u"h adicionais)"_s, c.excedenteValor);
    c.estadia = upperWhole(AlinhaEsquerda(description, 25));
    c.excedente = upperWhole(AlinhaEsquerda(u"Excedente ("_s + c.additionalText + u"h )"_s, 25));
}

} // namespace

OvernightRule overnightRule(const QVariant &pernoite, const QVariant &inicio, const QVariant &fim)
{
    OvernightRule r;
    bool ok = false;
    r.on = !pernoite.isNull() && pernoite.isValid() && pernoite.toInt(&ok) == 1 && ok;
    r.start = storedTime(inicio, r.start);
    r.end = storedTime(fim, r.end);
    return r;
}

bool inOvernightWindow(const OvernightRule &rule, const QTime &t)
{
    if (!t.isValid() || rule.start == rule.end)
        return false;
    if (rule.start > rule.end)
        return t >= rule.start || t < rule.end;
    return t >= rule.start && t < rule.end;
}

int toleranceMinutes(int toleranca)
{
    switch (toleranca) {
    case 1: return 15;
    case 2: return 30;
    default: return 0;
    }
}

BillingRules billingRules(const QVariant &tipotaxa, const QVariant &toleranca, const QVariant &pernoite,
                          const QVariant &pernoiteInicio, const QVariant &pernoiteFim)
{
    static constexpr int periods[] = {1, 2, 3, 4, 6, BillingRules::DailyPeriod};
    BillingRules r;
    const int choice = tipotaxa.isNull() ? 0 : variantInt(tipotaxa);
    r.periodHours = choice >= 0 && choice < 6 ? periods[choice] : 1;
    r.toleranceMinutes = toleranceMinutes(toleranca.isNull() ? 0 : variantInt(toleranca));
    r.overnight = overnightRule(pernoite, pernoiteInicio, pernoiteFim);
    return r;
}

BillingRules billingRules(const ResultSet &e)
{
    if (e.isEmpty())
        return {};
    return billingRules(e.value(0, u"TIPOTAXA"_s), e.value(0, u"TOLERANCA"_s), e.value(0, u"PERNOITE"_s),
                        e.value(0, u"PERNOITEINICIO"_s), e.value(0, u"PERNOITEFIM"_s));
}

StayAmounts stayAmounts(const StayChargeInput &in)
{
    StayAmounts c;
    // Rates are whole cents: a count of hours or days times a rate is exact.
    const Money v = in.valor;
    const Money a = in.adicional;
    c.daily = in.rules.daily();

    if (!c.daily) {
        const int p = qMax(1, in.rules.periodHours);
        const qint64 ms = qAbs(in.entry.msecsTo(in.exit));
        c.minutes = ms / 60000;
        qint64 h = c.minutes / 60;
        if (c.minutes % 60 > in.rules.toleranceMinutes)
            ++h;
        c.charged = int(h);
        c.minimum = p;
        c.additional = qMax(0, c.charged - p);
        c.estadiaValor = v;
        c.excedenteValor = a * c.additional;
        c.stayTotal = c.estadiaValor + c.excedenteValor;
        // The night price instead, when the rule applies to the stay and it
        // is strictly cheaper for the guest.
        const QDateTime end = nightEnd(in);
        if (end.isValid()) {
            const Money n = in.pernoite;
            const qint64 extra = hoursAfter(end, in.exit, in.rules.toleranceMinutes);
            const Money x = a * extra;
            if (n + x < c.stayTotal) {
                c.overnight = true;
                c.additional = int(extra);
                c.estadiaValor = n;
                c.excedenteValor = x;
                c.stayTotal = n + x;
            }
        }
    } else {
        // Days are counted between calendar dates; the time of day does
        // not matter and a stay is never less than one day.
        const qint64 d = qMax<qint64>(1, qAbs(in.entry.date().daysTo(in.exit.date())));
        c.charged = int(d);
        c.minimum = 1;
        c.additional = int(d - 1);
        c.estadiaValor = v;
        c.excedenteValor = a * c.additional;
        // What the stay and excess lines show is what the stay costs.
        c.stayTotal = c.estadiaValor + c.excedenteValor;
    }
    return c;
}

StayCharge computeStayCharge(const StayChargeInput &in)
{
    const StayAmounts n = stayAmounts(in);
    StayCharge c;
    c.daily = n.daily;
    c.minutes = n.minutes;
    c.charged = n.charged;
    c.minimum = n.minimum;
    c.additional = n.additional;
    c.estadiaValor = n.estadiaValor;
    c.excedenteValor = n.excedenteValor;
    c.stayTotal = n.stayTotal;
    c.overnight = n.overnight;
    c.chargedText = twoDigits(c.charged);
    c.additionalText = twoDigits(c.additional);

    if (!c.daily) {
        c.duration = twoDigits(c.minutes / 60) + u':' + twoDigits(c.minutes % 60);
        c.minimumText = twoDigits(c.minimum);
        if (c.overnight)
            hourlyTexts(c, u"Pernoite ("_s + in.rules.overnight.start.toString(u"HH:mm"_s) + u" às "_s
                               + in.rules.overnight.end.toString(u"HH:mm"_s) + u')');
        else
            hourlyTexts(c, u"Estadia mínima (até "_s + c.minimumText + u"h)"_s);
        c.entradaText = in.entry.time().toString(u"HH:mm:ss"_s);
        c.saidaText = in.exit.time().toString(u"HH:mm:ss"_s);
    } else {
        c.minimumText = u"1"_s;
        c.stayLine = line(u"Estadia mínima (1 diária)"_s, c.estadiaValor);
        if (c.excedenteValor > Money())
            // Short enough for the line's 29 characters.
            c.excessLine = line(u"Excedente ("_s + c.additionalText + u" diária(s))"_s, c.excedenteValor);
        else
            c.excessLine = line(u"Excedente (0 diária adicional)"_s, Money());
        c.estadia = upperWhole(AlinhaEsquerda(u"Estadia mínima 1 DiÁria"_s, 25));
        c.excedente = upperWhole(AlinhaEsquerda(u"Excedente ("_s + c.additionalText + u" diÁria(s) )"_s, 25));
        // A receipt for days shows the dates: entry and exit with the day.
        c.entradaText = in.entry.toString(u"dd/MM/yyyy HH:mm"_s);
        c.saidaText = in.exit.toString(u"dd/MM/yyyy HH:mm"_s);
    }
    return c;
}

QString agreementFeeLine(Money fee)
{
    return line(u"Taxa do convênio"_s, fee);
}

QString stayText(const QTime &entry, const QTime &exit)
{
    return u"Permanencia : "_s + entry.toString(u"HH:mm:ss"_s).left(5) + u" a "_s
         + exit.toString(u"HH:mm:ss"_s).left(5);
}

} // namespace vellamar::stays
