/*
 * Turns a report value into display text. formatValue sorts the value by type: null values print
 * nothing unless a number format asks for zero, and dates and times go through a translated date
 * pattern. Booleans print Sim or Não. Anything readable as a number is formatted either by a
 * printf-like spec or by a number pattern handed to formatNumber. toNumber accepts both dot and
 * comma decimals in text, so numbers from queries and typed numbers format alike.
 */
#include "report/format.h"

#include "core/app/text.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::report {

namespace {

// Only numeric QVariant types count here; a number held as a QString is read by toNumber instead.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A number held as text ("12.5" from a query, "12,5" typed) read back.
bool toNumber(const QVariant &v, double *out)
{
    if (isNumber(v)) {
        *out = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok)
            d = parseDecimalComma(s, &ok);
        if (ok)
            *out = d;
        return ok;
    }
    return false;
}

QString general(double x)
{
    // NaN and infinity print as empty text rather than as a word.
    if (std::isnan(x) || std::isinf(x))
        return {};
    return plainNumber(x); // 15 significant digits, never an exponent
}

QString padLeft(const QString &s, int width)
{
    return s.size() < width ? QString(width - s.size(), QLatin1Char(' ')) + s : s;
}

// A template's date pattern ("dd/mm/yyyy hh:nn") to Qt's: "nn" is always
// minutes, and "mm" is minutes right after an hour, otherwise months.
QString qtDatePattern(const QString &pattern)
{
    QString out;
    const QString p = pattern;
    bool afterHour = false;
    // Reads the pattern in runs of one repeated letter, ignoring case. For example, "dd/mm/yyyy
    // hh:nn" becomes "dd/MM/yyyy HH:mm": the mm run comes before any hour and becomes months, and
    // nn always becomes minutes.
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p.at(i).toLower();
        qsizetype run = 1;
        while (i + run < p.size() && p.at(i + run).toLower() == c)
            ++run;
        if (c == QLatin1Char('m')) {
            out += QString(run, afterHour ? QLatin1Char('m') : QLatin1Char('M'));
        } else if (c == QLatin1Char('n')) {
            out += QString(run, QLatin1Char('m'));
        } else if (c == QLatin1Char('h')) {
            out += QString(run, QLatin1Char('H'));
            // Once an h run has been seen, every later m run in the pattern is taken as minutes,
            // so "hh:mm" gives "HH:mm".
            afterHour = true;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('s')) {
            out += QString(run, c);
        } else {
            const QString lit = p.mid(i, run);
            // Literal runs that hold letters are quoted so Qt does not read them as pattern
            // letters. Separators such as "/" or ":" pass through unquoted.
            if (lit.contains(QRegularExpression(u"[A-Za-z]"_s)))
                out += u"'"_s + lit + u"'"_s;
            else
                out += lit;
        }
        i += run;
    }
    return out;
}

} // namespace

QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull()) {
        // A missing amount under a number format prints as zero (an empty
        // movement still totals 0,00); anything else prints nothing.
        static const QRegularExpression numberFormat(u"^(%-?\\d*(\\.\\d+)?[fngdFNGD]|[#0,]+(\\.[0#]+)?)$"_s);
        // The pattern accepts printf specs ending in f, n, g or d and number patterns like
        // "#,##0.00". An empty amount under "%.2n" therefore formats as 0.0 would, while under a
        // date pattern it gives empty text.
        if (!format.isEmpty() && numberFormat.match(format.trimmed()).hasMatch())
            return formatValue(0.0, format);
        return {};
    }
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime) {
        // A date pattern must not start with "%" and must hold at least one of d, m, y, h, n or s.
        // So a date under "%d" falls back to dd/MM/yy.
        const bool datePattern = !format.isEmpty() && !format.startsWith(QLatin1Char('%'))
                                 && format.contains(QRegularExpression(u"[dmyhns]"_s,
                                                                       QRegularExpression::CaseInsensitiveOption));
        if (type == QMetaType::QDate)
            return value.toDate().toString(datePattern ? qtDatePattern(format) : u"dd/MM/yy"_s);
        if (type == QMetaType::QTime)
            return value.toTime().toString(datePattern ? qtDatePattern(format) : u"HH:mm:ss"_s);
        return value.toDateTime().toString(datePattern ? qtDatePattern(format) : u"dd/MM/yy HH:mm:ss"_s);
    }
    if (type == QMetaType::Bool)
        return value.toBool() ? u"Sim"_s : u"Não"_s;

    double x = 0;
    const bool numeric = toNumber(value, &x);
    // Without a format, or when the value is not a number, doubles print in their shortest form
    // and integers and text go through toString. The string "12.5" therefore prints unchanged, not
    // as 12,5.
    if (format.isEmpty() || !numeric) {
        if (isNumber(value)) {
            if (type == QMetaType::Double || type == QMetaType::Float)
                return general(x);
            return value.toString();
        }
        return value.toString();
    }

    static const QRegularExpression printfRe(u"^%(-?)(\\d*)(?:\\.(\\d+))?([fngdeFNGDE])$"_s);
    const auto m = printfRe.match(format.trimmed());
    if (m.hasMatch()) {
        const int width = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        // A missing precision means 2 decimals. For example, "%10n" with 1234.5 builds the pattern
        // "#,##0.00" and then pads the result on the left to 10 characters; a "-" flag pads on the
        // right instead.
        const int prec = m.captured(3).isEmpty() ? 2 : m.captured(3).toInt();
        const QChar conv = m.captured(4).at(0).toLower();
        QString s;
        if (conv == QLatin1Char('f'))
            s = formatNumber(u"0."_s + QString(prec, QLatin1Char('0')), x);
        else if (conv == QLatin1Char('n'))
            s = formatNumber(u"#,##0."_s + QString(prec, QLatin1Char('0')), x);
        else if (conv == QLatin1Char('d'))
            s = QString::number(qint64(std::llround(x)));
        else if (conv == QLatin1Char('e')) {
            QLocale l = ptBR();
            l.setNumberOptions(QLocale::OmitGroupSeparator);
            // The exponent form uses 6 digits when no precision is given, instead of the 2 used by
            // the other conversions.
            s = l.toString(x, 'e', m.captured(3).isEmpty() ? 6 : prec);
        } else
            s = general(x);
        // A precision of zero replaces the result with a whole-number pattern, so "%.0f" uses the
        // pattern "0" and "%.0e" prints no exponent.
        if (prec == 0 && conv != QLatin1Char('g') && conv != QLatin1Char('d'))
            s = formatNumber(conv == QLatin1Char('n') ? u"#,##0"_s : u"0"_s, x);
        if (!m.captured(1).isEmpty())
            return s.size() < width ? s + QString(width - s.size(), QLatin1Char(' ')) : s;
        return padLeft(s, width);
    }
    // Any format that does not match the printf form is passed to formatNumber as a number
    // pattern, such as "0.0".
    return formatNumber(format, x);
}

} // namespace vellamar::report
