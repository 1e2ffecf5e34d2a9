// Small text and number helpers shared by every part of the program:
// SQL literals, receipt-line padding, a-z folding and trimming, pt_BR formats.
#pragma once

#include "core/app/clock.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace vellamar {

// The locale every number and date is shown and read in, whatever the
// machine's own settings are (decimal comma, dd/mm/yy).
const QLocale &ptBR();

// Upper-cases the letters a to z only; accented letters keep their case.
// Kept for the matching rules on stored data that fold only a to z (the
// login's user name and password).
QString upperAZ(const QString &text);

// Upper-cases the whole text, accented letters included ("água" ->
// "ÁGUA", "mínima" -> "MÍNIMA"): what upper-case entries show, what the
// program prints and displays in capitals, and what a search looks for.
// Each character maps to one capital (simple case mapping, as Firebird's
// UPPER() does on a UTF8 database), so the length never changes ("ß" stays).
QString upperWhole(const QString &text);

// The text a search compares: upper-cased whole and without accents
// ("Água" -> "AGUA", "ação" -> "ACAO"), so "agua" finds ÁGUA MINERAL.
QString searchFolded(const QString &text);

// A column compared in a search, for `… <this> like :p escape '\'`:
// upper-cased and compared without regard to accents (the UTF8 database's
// UNICODE_CI_AI collation).
QString searchColumn(const QString &column);

// The pattern for `… upper(COLUMN) like :p escape '\'` that matches every
// text containing `typed`, both upper-cased whole; "%", "_" and "\" typed
// stand for themselves.
QString likeContaining(const QString &typed);

// Removes leading and trailing characters of code 32 or below.
QString trimCtl(const QString &text);

// Parses "dd/mm/yy" (two-digit year within 50 years of today) or
// "dd/mm/yyyy"; an invalid QDate when the text is not a date.
QDate parseShortDate(const QString &text, const QDate &today = clock::today());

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

// A quantity on screen: up to three decimals, trailing zeros dropped, no
// thousands separator and never an exponent (2 -> "2", 1.5 -> "1,5",
// 99999999999 -> "99999999999").
QString quantityText(double x);

// A number in pt_BR with at most `significant` significant digits, trailing
// zeros dropped, no thousands separator and never an exponent (1e20 ->
// "100000000000000000000", 0.00001 -> "0,00001"); empty for NaN and
// infinity.
QString plainNumber(double x, int significant = 15);

// Rounds to cents (half away from zero), the way amounts are compared.
double roundCents(double x);

// A number with at least four digits, zero-padded: 12 -> "0012" (room
// codes, note and cash numbers).
QString fourDigits(qint64 n);

// Quotes a value as an SQL string literal, inner quotes doubled.
QString sqlQuote(const QString &text);

// Reads a number typed with a decimal comma ("12,5"); ok is false when the
// text is not such a number. A point is not accepted as a separator. A
// number with more integer digits than a double holds reads as infinity
// (for the bounds to refuse).
double parseDecimalComma(const QString &text, bool *ok);

} // namespace vellamar
