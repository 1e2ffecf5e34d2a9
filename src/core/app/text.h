// Small text and number helpers shared by every part of the program:
// SQL literals, receipt-line padding, a-z folding and trimming, pt_BR formats.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace vellamar {

// The locale every number and date is shown and read in, whatever the
// machine's own settings are (decimal comma, dd/mm/yy).
const QLocale &ptBR();

// Upper-cases the letters a to z only; accented letters keep their case.
QString upperAZ(const QString &text);

// The pattern for `… like :p escape '\'` that matches every text containing
// `typed` with its letters a to z raised; "%", "_" and "\" typed stand for
// themselves.
QString likeContaining(const QString &typed);

// Removes leading and trailing characters of code 32 or below.
QString trimCtl(const QString &text);

// The number with exactly three decimals and a point: 2 -> "2.000".
QString ValorSQL(double x);

// "dd/mm/yy" text -> "'mm/dd/yyyy'". Throws Refusal when the text is not a
// date.
QString DataSQL(const QString &ddmmyy);

// Parses "dd/mm/yy" (two-digit year within 50 years of today) or
// "dd/mm/yyyy"; an invalid QDate when the text is not a date.
QDate parseShortDate(const QString &text, const QDate &today = QDate::currentDate());

// Formats a number with a picture pattern ("0.00", "0.000", "#,##0.00": digits
// after the point, a comma for thousands)
// using the pt_BR separators.
QString formatNumber(const QString &pattern, double x);

// formatNumber() padded on the left with spaces up to largura, never more
// than 19 spaces.
QString AlinhaDireita(const QString &formato, int largura, double x);

// texto padded on the right with spaces and cut to largura characters.
QString AlinhaEsquerda(const QString &texto, int largura);

// texto repeated n times; empty for n <= 0.
QString Replica(const QString &texto, int n);

// Money on screen: "0.00" in pt_BR (1234.5 -> "1234,50").
QString money(double x);

// Rounds to cents (half away from zero), the way amounts are compared.
double roundCents(double x);

// A number with at least four digits, zero-padded: 12 -> "0012" (room
// codes, note and cash numbers).
QString fourDigits(qint64 n);

// Quotes a value as an SQL string literal, inner quotes doubled.
QString sqlQuote(const QString &text);

// Reads a number typed with a decimal comma ("12,5"); ok is false when the
// text is not such a number. A point is not accepted as a separator.
double parseDecimalComma(const QString &text, bool *ok);

} // namespace vellamar
