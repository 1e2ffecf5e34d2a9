/*
 * Reads the house's EMPRESA row; openCashNumber returns 0 when the table is empty instead of
 * failing on a missing row.
 */
#include "core/app/companyrow.h"

#include "core/app/database.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

ResultSet companyRow(Database &db)
{
    return db.select(u"select * from EMPRESA"_s);
}

int openCashNumber(Database &db)
{
    const ResultSet e = db.select(u"select CAIXA from EMPRESA"_s);
    return e.isEmpty() ? 0 : e.integer(0, u"CAIXA"_s);
}

} // namespace vellamar
