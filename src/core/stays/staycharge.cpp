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
QString line(const QString &description, double amount)
{
    return AlinhaEsquerda(description, 29) + AlinhaDireita(u"0.00"_s, 9, amount);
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

// Replaces the hourly charge c by the night price when the rule applies to
// the stay and is strictly cheaper for the guest.
void applyOvernight(StayCharge &c, const StayChargeInput &in, double a)
{
    const OvernightRule &rule = in.overnight;
    const double n = roundCents(in.pernoite);
    if (!rule.on || n <= 0 || !inOvernightWindow(rule, in.entry.time()))
        return;
    // The night ends at the first end hour after the entry.
    QDateTime nightEnd = in.entry;
    nightEnd.setTime(rule.end);
    if (nightEnd <= in.entry)
        nightEnd = nightEnd.addDays(1);
    const qint64 extra = hoursAfter(nightEnd, in.exit, in.toleranceMinutes);
    const double x = roundCents(double(extra) * a);
    if (roundCents(n + x) >= c.stayTotal)
        return;

    const QString window = u"Pernoite ("_s + rule.start.toString(u"HH:mm"_s) + u" às "_s
                         + rule.end.toString(u"HH:mm"_s) + u')';
    c.overnight = true;
    c.additional = int(extra);
    c.additionalText = twoDigits(extra);
    c.estadiaValor = n;
    c.excedenteValor = x;
    c.stayLine = line(window, n);
    c.excessLine = line(u"Excedente ("_s + c.additionalText + u"h adicionais)"_s, x);
    c.estadia = upperWhole(AlinhaEsquerda(window, 25));
    c.excedente = upperWhole(AlinhaEsquerda(u"Excedente ("_s + c.additionalText + u"h )"_s, 25));
    c.stayTotal = roundCents(n + x);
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

StayCharge computeStayCharge(const StayChargeInput &in)
{
    StayCharge c;
    const double v = roundCents(in.valor);
    const double a = roundCents(in.adicional);
    c.daily = in.period.trimmed() == u"24"_s;

    if (!c.daily) {
        bool ok = false;
        int p = in.period.trimmed().toInt(&ok);
        if (!ok || p < 1)
            p = 1;
        const qint64 ms = qAbs(in.entry.msecsTo(in.exit));
        c.minutes = ms / 60000;
        qint64 h = c.minutes / 60;
        const qint64 m = c.minutes % 60;
        c.duration = twoDigits(h) + u':' + twoDigits(m);
        if (m > in.toleranceMinutes)
            ++h;
        c.charged = int(h);
        c.minimum = p;
        c.additional = qMax(0, c.charged - p);
        c.chargedText = twoDigits(c.charged);
        c.minimumText = twoDigits(p);
        c.additionalText = twoDigits(c.additional);

        const QString pText = twoDigits(p);
        c.estadiaValor = v;
        c.excedenteValor = roundCents(c.additional * a);
        c.stayLine = line(u"Estadia mínima (até "_s + pText + u"h)"_s, v);
        c.excessLine = line(u"Excedente ("_s + c.additionalText + u"h adicionais)"_s, c.excedenteValor);
        c.estadia = upperWhole(AlinhaEsquerda(u"Estadia mínima (até "_s + pText + u"h)"_s, 25));
        c.excedente = upperWhole(AlinhaEsquerda(u"Excedente ("_s + c.additionalText + u"h )"_s, 25));
        c.entradaText = in.entry.time().toString(u"HH:mm:ss"_s);
        c.saidaText = in.exit.time().toString(u"HH:mm:ss"_s);
    } else {
        // Days are counted between calendar dates; the time of day does
        // not matter and a stay is never less than one day.
        const qint64 d = qMax<qint64>(1, qAbs(in.entry.date().daysTo(in.exit.date())));
        c.charged = int(d);
        c.minimum = 1;
        c.additional = int(d - 1);
        c.chargedText = twoDigits(c.charged);
        c.minimumText = u"1"_s;
        c.additionalText = twoDigits(c.additional);

        c.estadiaValor = v;
        c.excedenteValor = roundCents(c.additional * a);
        c.stayLine = line(u"Estadia mínima (1 diária)"_s, v);
        if (c.excedenteValor > 0)
            c.excessLine = line(u"Excedente ("_s + c.additionalText + u" diária(s) adicionais)"_s,
                                c.excedenteValor);
        else
            c.excessLine = line(u"Excedente (0 diária adicional)"_s, 0.0);
        c.estadia = upperWhole(AlinhaEsquerda(u"Estadia mínima 1 DiÁria"_s, 25));
        c.excedente = upperWhole(AlinhaEsquerda(u"Excedente ("_s + c.additionalText + u" diÁria(s) )"_s, 25));
        // A receipt for days shows the dates: entry and exit with the day.
        c.entradaText = in.entry.toString(u"dd/MM/yyyy HH:mm"_s);
        c.saidaText = in.exit.toString(u"dd/MM/yyyy HH:mm"_s);
    }
    // What the stay and excess lines show is what the stay costs.
    c.stayTotal = roundCents(c.estadiaValor + c.excedenteValor);
    if (!c.daily)
        applyOvernight(c, in, a);
    return c;
}

QString stayText(const QTime &entry, const QTime &exit)
{
    return u"Permanencia : "_s + entry.toString(u"HH:mm:ss"_s).left(5) + u" a "_s
         + exit.toString(u"HH:mm:ss"_s).left(5);
}

} // namespace vellamar::stays
