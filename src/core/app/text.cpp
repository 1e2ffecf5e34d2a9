#include "core/app/text.h"

#include <QRegularExpression>
#include <cmath>
#include "core/app/refusal.h"

namespace vellamar {

const QLocale &ptBR()
{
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
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return out;
}

QString trimCtl(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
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
    if (dot >= 0) {
        for (qsizetype i = dot + 1; i < pattern.size(); ++i) {
            if (pattern.at(i) == QLatin1Char('0') || pattern.at(i) == QLatin1Char('#'))
                ++decimals;
        }
    }
    const bool grouped = pattern.left(dot < 0 ? pattern.size() : dot).contains(QLatin1Char(','));
    QLocale l = ptBR();
    if (!grouped)
        l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Round half away from zero, as amounts are rounded on a receipt (2,345 -> 2,35).
    const double scale = std::pow(10.0, decimals);
    double r = std::round(x * scale + (x >= 0 ? 1e-9 : -1e-9)) / scale;
    if (r == 0.0)
        r = 0.0; // no "-0,00"
    return l.toString(r, 'f', decimals);
}

QString ValorSQL(double x)
{
    const QString s = formatNumber(QStringLiteral("0.000"), x);
    return s.left(s.size() - 4) + QLatin1Char('.') + s.right(3);
}

QDate parseShortDate(const QString &text, const QDate &today)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // Within 50 years of the current year.
        const int century = today.year() - today.year() % 100;
        year += century;
        if (year > today.year() + 50)
            year -= 100;
        else if (year <= today.year() - 50)
            year += 100;
    }
    return QDate(year, month, day);
}

QString DataSQL(const QString &ddmmyy)
{
    const QDate d = parseShortDate(ddmmyy);
    if (!d.isValid())
        throw Refusal(QStringLiteral("\"%1\" não é uma data válida (dd/mm/aa).").arg(ddmmyy));
    return QStringLiteral("'%1/%2/%3'")
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString AlinhaDireita(const QString &formato, int largura, double x)
{
    const QString s = formatNumber(formato, x);
    const qsizetype pad = qMin<qsizetype>(19, largura - s.size());
    return pad > 0 ? QString(pad, QLatin1Char(' ')) + s : s;
}

QString AlinhaEsquerda(const QString &texto, int largura)
{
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

double roundCents(double x)
{
    return std::round(x * 100.0 + (x >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

QString fourDigits(qint64 n)
{
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString sqlQuote(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

double parseDecimalComma(const QString &text, bool *ok)
{
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d*(,\\d*)?\\s*$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String(",") || !re.match(t).hasMatch()) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    if (c.startsWith(QLatin1Char('.')))
        c.prepend(QLatin1Char('0'));
    bool good = false;
    const double v = c.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

QString likeContaining(const QString &typed)
{
    const QString text = upperAZ(typed);
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('%');
    return out;
}

} // namespace vellamar
