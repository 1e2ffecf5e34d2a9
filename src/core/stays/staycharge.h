// The stay charge: how many periods a stay used and what they cost. A pure
// computation (no database, no clock): the check-out window, the coupon and
// the benchmarks all call it with the moments and rates they read.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "core/app/money.h"
#include "core/app/resultset.h"

namespace vellamar::stays {

// The overnight rate ("pernoite"): a stay whose entry falls in the window
// from start to end (across midnight when start is later than end) may be
// charged the category's night price until the end hour that follows the
// entry, plus the additional price for each hour past it.
struct OvernightRule
{
    bool on = false;
    QTime start{20, 0};
    QTime end{12, 0};
};

// The rule as stored in EMPRESA: PERNOITE 1 turns it on (null or any other
// value: off); a null PERNOITEINICIO reads 20:00, a null PERNOITEFIM 12:00.
// Seconds are dropped. Every reader of the company row builds it here.
OvernightRule overnightRule(const QVariant &pernoite, const QVariant &inicio, const QVariant &fim);

// True when the time of day t opens a night under the rule's window:
// start > end: t >= start or t < end; start < end: start <= t < end;
// start == end: never. Ignores whether the rule is on.
bool inOvernightWindow(const OvernightRule &rule, const QTime &t);

// The house's billing rules as the company row keeps them (EMPRESA's
// TIPOTAXA, TOLERANCA, PERNOITE, PERNOITEINICIO and PERNOITEFIM).
struct BillingRules
{
    int periodHours = 1;      // the minimum period: 1, 2, 3, 4 or 6 hours; DailyPeriod bills by the day
    int toleranceMinutes = 0; // hourly mode only: 0, 15 or 30
    OvernightRule overnight;  // hourly mode only; off unless the house turned it on
    static constexpr int DailyPeriod = 24;
    bool daily() const { return periodHours == DailyPeriod; }
};

// The one reading of the stored rules. TIPOTAXA 0..5 is 1, 2, 3, 4, 6 hours
// or by the day; null or another value bills one hour. TOLERANCA 1 is 15
// minutes, 2 is 30, anything else none. The overnight rule as
// overnightRule() reads it.
BillingRules billingRules(const QVariant &tipotaxa, const QVariant &toleranca, const QVariant &pernoite = {},
                          const QVariant &pernoiteInicio = {}, const QVariant &pernoiteFim = {});
// The same from a read of the company row (row 0; no row: the defaults).
BillingRules billingRules(const ResultSet &empresa);

struct StayChargeInput
{
    QDateTime entry;          // moment of entry (whole seconds)
    QDateTime exit;           // moment of exit (whole seconds)
    BillingRules rules;
    Money valor;              // V: minimum stay (hourly) or one day (daily)
    Money adicional;          // A: each further hour or day
    Money pernoite;           // the category's night price; <= 0: it sells no night
};

struct StayCharge
{
    bool daily = false;
    qint64 minutes = 0;      // whole minutes between entry and exit (hourly)
    QString duration;        // "HH:MM" (hourly), empty in daily mode
    int charged = 0;         // hours (after the tolerance) or days
    int minimum = 0;         // P hours, or 1 day
    int additional = 0;      // E = max(0, charged - minimum)
    QString chargedText;     // at least two digits
    QString minimumText;     // "02" in hourly mode, "1" in daily mode
    QString additionalText;  // at least two digits
    QString stayLine;        // description (29) + amount (9)
    QString excessLine;      // description (29) + amount (9)
    QString estadia;         // account record texts, upper-cased whole, 25 wide
    QString excedente;
    Money estadiaValor;          // V
    Money excedenteValor;        // X = E x A
    Money stayTotal;             // V + X, in both modes
    bool overnight = false;      // the night price was charged (estadiaValor is it)
    QString entradaText;     // account record: entry and exit "HH:mm:ss" (hourly), "dd/MM/yyyy HH:mm" (daily)
    QString saidaText;
};

// The numbers of a stay's charge without its texts: what a tile, the
// house's balance or any sum needs. computeStayCharge works them out here
// and only adds the texts, so both always agree.
struct StayAmounts
{
    bool daily = false;
    qint64 minutes = 0;          // whole minutes between entry and exit (hourly)
    int charged = 0;             // hours (after the tolerance) or days
    int minimum = 0;             // P hours, or 1 day
    int additional = 0;          // hours or days beyond the minimum (beyond the night, overnight)
    Money estadiaValor;          // V, or the night price
    Money excedenteValor;        // additional x A
    Money stayTotal;
    bool overnight = false;      // the night price was charged
};

// Minutes of tolerance for EMPRESA.TOLERANCA: 1 -> 15, 2 -> 30, else 0.
int toleranceMinutes(int toleranca);

StayAmounts stayAmounts(const StayChargeInput &in);
StayCharge computeStayCharge(const StayChargeInput &in);

// The check-out's line of an agreement's fee, as wide as the stay's lines.
QString agreementFeeLine(Money fee);

// "Permanencia : 14:05 a 16:20", the stay text of the payment.
QString stayText(const QTime &entry, const QTime &exit);

} // namespace vellamar::stays
