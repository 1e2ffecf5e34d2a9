// An amount of money in whole cents. Stay charges, cash figures and
// financial records are added and compared as integers, so two amounts that
// print alike are equal and no tolerance is needed. The stored columns stay
// NUMERIC(15,2); amounts cross into and out of them here.
#pragma once

#include <QString>
#include <QVariant>

#include <compare>

namespace vellamar {

class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    // The one rounding rule: to the nearest cent, a half cent away from
    // zero (0,005 is 0,01; -0,005 is -0,01), as the closing and the coupon
    // have always rounded. Not finite reads as zero.
    static Money fromReais(double reais);
    // A stored NUMERIC as read; null or not a number reads as zero.
    static Money fromVariant(const QVariant &v);

    constexpr qint64 cents() const { return m_cents; }
    double reais() const { return double(m_cents) / 100.0; }
    // For binding to a NUMERIC(15,2) column.
    QVariant toVariant() const { return QVariant(reais()); }
    // "1234,56", "-0,50": a decimal comma whatever the locale, as money()
    // writes amounts on screens and coupons.
    QString text() const;

    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }

    constexpr Money operator-() const { return fromCents(-m_cents); }
    constexpr Money &operator+=(Money o)
    {
        m_cents += o.m_cents;
        return *this;
    }
    constexpr Money &operator-=(Money o)
    {
        m_cents -= o.m_cents;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    // A count of periods or units times a price.
    friend constexpr Money operator*(Money a, qint64 n) { return fromCents(a.m_cents * n); }
    friend constexpr Money operator*(qint64 n, Money a) { return a * n; }
    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

private:
    qint64 m_cents = 0;
};

// 12.5_reais, 63_reais: amounts written in code (tests, fixed prices),
// rounded to the cent as fromReais rounds.
inline Money operator""_reais(long double reais)
{
    return Money::fromReais(double(reais));
}
constexpr Money operator""_reais(unsigned long long reais)
{
    return Money::fromCents(qint64(reais) * 100);
}

} // namespace vellamar
