/*
 * Implements the shared text and number helpers, all reading and writing numbers in a fixed pt_BR
 * locale. Formatting goes through formatNumber, which rounds half away from zero before the locale
 * prints the value; money, AlinhaDireita and quantityText are built on it, and quantityText falls
 * back to plainNumber for huge or non-finite values. The search helpers share upperWhole:
 * searchFolded also strips accents in memory, while likeContaining builds the LIKE pattern that
 * searchColumn's upper-cased, accent-insensitive column is compared with. The functions hold no
 * state beyond the cached locale and compiled regular expressions.
 */
#include "core/app/text.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include "core/app/refusal.h"

namespace vellamar {

const QLocale &ptBR()
{
    // Built once, on first call, by a function-local static, so every caller shares one locale
    // object. The default options keep the thousands group separator, which the callers that copy
    // it switch off.
    static const QLocale locale = [] {
        QLocale l(QLocale::Portuguese, QLocale::Brazil);
        l.setNumberOptions(QLocale::DefaultNumberOptions);
        return l;
    }();
    return locale;
}

QString upperAZ(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // Subtracting 32 maps 'a'..'z' onto 'A'..'Z' in Unicode; every other character is left
        // untouched.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return out;
}

QString upperWhole(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is upper-cased as one code point, because upper-casing each half
        // separately would leave the pair unchanged.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, text.at(i + 1));
            char32_t up = QChar::toUpper(cp);
            // If the capital fell outside the supplementary planes, one unit would replace two and
            // the length would change, so the original code point is kept.
            if (!QChar::requiresSurrogates(up))
                up = cp; // the pair keeps its length
            out += QChar(QChar::highSurrogate(up));
            out += QChar(QChar::lowSurrogate(up));
            ++i;
            continue;
        }
        out += c.toUpper();
    }
    return out;
}

QString trimCtl(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Any code from 0 to 32 counts, so tabs, line breaks and NUL go as well as spaces; other
    // Unicode spaces stay.
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

QString formatNumber(const QString &pattern, double x)
{
    // Supported: an optional thousands group ("#,##0"), then "." and the
    // number of decimals given by the zeros after it.
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    int decimals = 0;
    // Every '0' or '#' after the point counts as a decimal, whatever else the pattern holds:
    // "#,##0.00" gives 2 decimals, and a pattern with no point gives 0.
    if (dot >= 0) {
        for (qsizetype i = dot + 1; i < pattern.size(); ++i) {
            if (pattern.at(i) == QLatin1Char('0') || pattern.at(i) == QLatin1Char('#'))
                ++decimals;
        }
    }
    // Only a comma before the point asks for grouping; with no point the whole pattern is
    // searched.
    const bool grouped = pattern.left(dot < 0 ? pattern.size() : dot).contains(QLatin1Char(','));
    QLocale l = ptBR();
    if (!grouped)
        l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Round half away from zero, as amounts are rounded on a receipt (2,345 -> 2,35).
    const double scale = std::pow(10.0, decimals);
    // The nudge pushes values that should end in 5 but sit just below it in binary across the
    // boundary: 2.345 * 100 is 234.49999999999997, plus 1e-9 rounds to 235, giving "2,35".
    double r = std::round(x * scale + (x >= 0 ? 1e-9 : -1e-9)) / scale;
    // A negative value that rounds to zero yields -0.0, which compares equal to 0.0 and is
    // replaced by a plain zero.
    if (r == 0.0)
        r = 0.0; // no "-0,00"
    return l.toString(r, 'f', decimals);
}

QDate parseShortDate(const QString &text, const QDate &today)
{
    // One or two digits for day and month and two or four for the year; anything else, three-digit
    // years included, gives an invalid QDate.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // Two-digit years: with today in 2024, "80" becomes 2080, which is more than 2074, so 1980;
    // "74" becomes 2074 and stays.
    if (m.captured(3).size() == 2) {
        // Within 50 years of the current year.
        const int century = today.year() - today.year() % 100;
        year += century;
        if (year > today.year() + 50)
            year -= 100;
        else if (year <= today.year() - 50)
            year += 100;
    }
    // An impossible day or month, such as 31/02, still returns an invalid QDate, because QDate
    // rejects it.
    return QDate(year, month, day);
}

QString AlinhaDireita(const QString &formato, int largura, double x)
{
    const QString s = formatNumber(formato, x);
    // The padding is the width minus the formatted length, capped at 19; a text already as wide as
    // largura or wider comes back uncut.
    const qsizetype pad = qMin<qsizetype>(19, largura - s.size());
    return pad > 0 ? QString(pad, QLatin1Char(' ')) + s : s;
}

QString AlinhaEsquerda(const QString &texto, int largura)
{
    // At most 150 spaces are appended before cutting, so a width larger than texto's length plus
    // 150 yields a shorter string; a negative width gives an empty string.
    return (texto + QString(150, QLatin1Char(' '))).left(qMax(0, largura));
}

QString Replica(const QString &texto, int n)
{
    return n > 0 ? texto.repeated(n) : QString();
}

QString money(double x)
{
    return formatNumber(QStringLiteral("0.00"), x);
}

QString quantityText(double x)
{
    // Past 1e12 a double carries too few fractional digits for thousandths, so plainNumber prints
    // what it can without an exponent.
    if (!std::isfinite(x) || std::fabs(x) >= 1e12)
        return plainNumber(x); // no thousandths to round there
    QString s = formatNumber(QStringLiteral("0.000"), x);
    const QChar comma = ptBR().decimalPoint().at(0);
    // Trailing zeros are removed only while a decimal comma is present: 1.5 gives "1,500" and then
    // "1,5"; 2 gives "2,000", then "2,", then "2"; 10 keeps its zero.
    while (s.endsWith(QLatin1Char('0')) && s.contains(comma))
        s.chop(1);
    if (s.endsWith(comma))
        s.chop(1);
    return s;
}

QString plainNumber(double x, int significant)
{
    if (!std::isfinite(x))
        return {};
    if (x == 0.0)
        return QStringLiteral("0");
    // As many decimals as the significant digits leave after the integer
    // part, in fixed notation.
    const int magnitude = int(std::floor(std::log10(std::fabs(x))));
    const int decimals = qBound(0, qMax(1, significant) - 1 - magnitude, 30);
    QLocale l = ptBR();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = l.toString(x, 'f', decimals);
    const QChar comma = l.decimalPoint().at(0);
    if (s.contains(comma)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(comma))
            s.chop(1);
    }
    // A tiny negative value, such as -1e-40 printed with 30 decimals, trims down to "-0", which
    // becomes "0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

double roundCents(double x)
{
    // Same half-away-from-zero nudge as formatNumber, expressed in hundredths, so a value meant to
    // end in half a cent rounds up in magnitude.
    return std::round(x * 100.0 + (x >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

QString fourDigits(qint64 n)
{
    // The sign is added after padding, so -5 gives "-0005" rather than "00-5".
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString sqlQuote(const QString &text)
{
    QString t = text;
    // Example: O'Brien becomes 'O''Brien'. Only the quote is escaped.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

double parseDecimalComma(const QString &text, bool *ok)
{
    // Digits, with an optional leading minus, an optional comma and optional decimals; a lone "-"
    // passes this test but then fails the conversion.
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d*(,\\d*)?\\s*$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String(",") || !re.match(t).hasMatch()) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    // ",5" becomes ".5" and then "0.5", so a number typed without its integer part is accepted.
    if (c.startsWith(QLatin1Char('.')))
        c.prepend(QLatin1Char('0'));
    bool good = false;
    double v = c.toDouble(&good);
    if (!good) {
        // More integer digits than any double holds: infinitely large, so
        // the bounds (numberbounds.h) refuse it instead of it passing as 0.
        static const QRegularExpression huge(QStringLiteral("^-?0*[1-9]\\d{308,}"));
        if (huge.match(c).hasMatch()) {
            good = true;
            v = c.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                               : std::numeric_limits<double>::infinity();
        }
    }
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

QString searchFolded(const QString &text)
{
    // Canonical decomposition splits each accented letter into its base letter plus combining
    // marks, which the loop drops: "ação" becomes "AÇÃO", then "ACAO".
    const QString decomposed = upperWhole(text).normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out;
}

QString searchColumn(const QString &column)
{
    // UPPER keeps the comparison in line with upperWhole on the typed text; the collation also
    // ignores accents, matching searchFolded's folding.
    return QStringLiteral("UPPER(%1) COLLATE UNICODE_CI_AI").arg(column);
}

QString likeContaining(const QString &typed)
{
    const QString text = upperWhole(typed);
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('%');
    // Each wildcard and the escape character itself get a backslash, matching the escape '\'
    // clause: "50%" becomes "%50\%%".
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('%');
    return out;
}

} // namespace vellamar
