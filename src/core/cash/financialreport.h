// The financial movement by date: every FINANCEIRO record of a range of
// days, ordered by date and then history, with the total of each day and of
// the period. The totals are the stored VALOR added up as stored (older
// records may hold fractions of a cent), then rounded to the cent once, as
// the report prints them.
#pragma once

#include "core/app/clock.h"
#include "core/app/money.h"
#include "core/app/resultset.h"

#include <QDate>
#include <QList>
#include <QPair>

namespace vellamar {
class Database;
}

namespace vellamar::cash {

// The first and last day of the month of today.
QPair<QDate, QDate> currentMonth(const QDate &today = clock::today());

struct FinancialDay
{
    QDate data;
    int first = 0;  // the day's first row in records
    int count = 0;  // how many rows the day has
    Money total;
};

struct FinancialMovement
{
    QDate from;
    QDate to;
    // Every column of the records, in report order (the data source the
    // templates read as frxDBFinanceiro).
    ResultSet records;
    QList<FinancialDay> days;
    Money total; // "TOTAL PERIODO"
};

// The records dated from..to, both days included, by date, history and
// number, in one statement. A range whose last day comes before its first
// holds nothing. Throws DbError.
FinancialMovement financialMovement(Database &db, const QDate &from, const QDate &to);

} // namespace vellamar::cash
