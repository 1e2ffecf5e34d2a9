#include "core/app/money.h"

#include "core/app/text.h"

#include <cmath>
#include <limits>

namespace vellamar {

Money Money::fromReais(double reais)
{
    if (!std::isfinite(reais))
        return {};
    // The nudge carries a binary fraction just under a half cent (0,285 is
    // 28,4999… cents as a double) to the half it was typed as.
    const double cents = reais * 100.0 + (reais >= 0 ? 1e-7 : -1e-7);
    // Beyond what whole cents hold, the amount stays at the far end (a
    // bounds check then refuses it) instead of wrapping into a small one.
    constexpr double Limit = 9.2e18; // just under 2^63
    if (cents >= Limit)
        return fromCents(std::numeric_limits<qint64>::max());
    if (cents <= -Limit)
        return fromCents(std::numeric_limits<qint64>::min());
    return fromCents(qint64(std::round(cents)));
}

Money Money::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? fromReais(d) : Money();
}

QString Money::text() const
{
    return money(reais());
}

} // namespace vellamar
