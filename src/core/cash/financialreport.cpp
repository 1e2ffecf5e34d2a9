/*
 * Reads the FINANCEIRO records of a date range in one statement. It then walks them once, grouping
 * consecutive rows of the same date into days, each with its first row, row count and total, and
 * also keeps the period total.
 */
#include "core/cash/financialreport.h"

#include "core/app/database.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::cash {

QPair<QDate, QDate> currentMonth(const QDate &today)
{
    // Adding a month to the first day and taking one day off gives the true last day of any month,
    // such as the 29th for February of a leap year.
    const QDate first(today.year(), today.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

FinancialMovement financialMovement(Database &db, const QDate &from, const QDate &to)
{
    FinancialMovement m;
    m.from = from;
    m.to = to;
    // The ID keeps records of one day with the same history in the order
    // they were written.
    m.records = db.select(u"select * from FINANCEIRO where DATA between :de and :ate "
                          "order by DATA, HISTORICO, ID"_s,
                          {{"de", from}, {"ate", to}});
    double dayTotal = 0;
    double total = 0;
    for (int r = 0; r < m.records.rowCount(); ++r) {
        const QDate day = m.records.value(r, u"DATA"_s).toDate();
        const double valor = m.records.number(r, u"VALOR"_s);
        // The rows come ordered by date, so a new day starts whenever the date differs from the
        // last day's, and dayTotal restarts there.
        if (m.days.isEmpty() || m.days.last().data != day) {
            m.days.append(FinancialDay{day, r, 0, Money()});
            dayTotal = 0;
        }
        FinancialDay &d = m.days.last();
        ++d.count;
        dayTotal += valor;
        // Each row re-rounds the unrounded running sum, so the day's final total is its stored
        // values added up and then rounded once.
        d.total = Money::fromReais(dayTotal);
        total += valor;
    }
    m.total = Money::fromReais(total);
    return m;
}

} // namespace vellamar::cash
