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

} // namespace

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
    return c;
}

QString stayText(const QTime &entry, const QTime &exit)
{
    return u"Permanencia : "_s + entry.toString(u"HH:mm:ss"_s).left(5) + u" a "_s
         + exit.toString(u"HH:mm:ss"_s).left(5);
}

} // namespace vellamar::stays
