/*
 * Checks operator-typed quantities and amounts against the bounds, giving a Portuguese message
 * that names the field, or empty text when the value fits; checkQuantity and checkAmount throw any
 * such message as a Refusal.
 */
#include "core/app/numberbounds.h"

#include "core/app/refusal.h"
#include "core/app/text.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

QString maxQuantityText()
{
    return formatNumber(u"#,##0"_s, MaxQuantity);
}

QString maxAmountText()
{
    return formatNumber(u"#,##0.00"_s, MaxAmount);
}

QString quantityProblem(double x, const QString &caption, ZeroQuantity zero)
{
    // NaN is tested first because every comparison with it is false, so it would otherwise slip
    // past all the later tests and read as valid.
    if (std::isnan(x))
        return u"\"%1\" precisa ser um número. Nada foi gravado."_s.arg(caption);
    if (x > MaxQuantity)
        return u"\"%1\" aceita no máximo %2. Nada foi gravado."_s.arg(caption, maxQuantityText());
    // With zero refused, 0 and negatives both get this message (-3 reads "maior que zero"), so the
    // negative-number message below is reached only when zero is allowed.
    if (zero == ZeroQuantity::Refused && x <= 0.0)
        return u"\"%1\" precisa ser maior que zero. Nada foi gravado."_s.arg(caption);
    if (x < 0.0)
        return u"\"%1\" não aceita número negativo. Nada foi gravado."_s.arg(caption);
    return {};
}

QString amountProblem(double x, const QString &caption)
{
    if (std::isnan(x))
        return u"\"%1\" precisa ser um número. Nada foi gravado."_s.arg(caption);
    if (x > MaxAmount)
        return u"\"%1\" aceita no máximo %2. Nada foi gravado."_s.arg(caption, maxAmountText());
    if (x < 0.0)
        return u"\"%1\" não aceita número negativo. Nada foi gravado."_s.arg(caption);
    return {};
}

void checkQuantity(double x, const QString &caption, ZeroQuantity zero)
{
    const QString problem = quantityProblem(x, caption, zero);
    if (!problem.isEmpty())
        throw Refusal(problem);
}

void checkAmount(double x, const QString &caption)
{
    const QString problem = amountProblem(x, caption);
    if (!problem.isEmpty())
        throw Refusal(problem);
}

} // namespace vellamar
